// Answers the modal dialogs that code under test opens, from inside their own event loops.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class QDialog;

// What a dialog looked like once its event loop was running.
struct TShownDialog {
  QString className;
  QString title;
  QString text;            // a prompt's label, or a message box's text
  QString fieldText;       // a prompt's field
  QString fieldSelection;  // the selected part of the field
  bool fieldHasFocus = false;
  int fieldMaxLength = -1;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;  // button texts, left to right
  QString defaultButton;
  bool modal = false;
  bool fixedSize = false;
  QRect frame;   // frame geometry
  QRect screen;  // geometry of the screen it is on
};

// An application-wide filter sees each dialog being shown and queues the next scripted answer,
// which then runs inside the dialog's own exec() loop: no timers, no polling. A dialog with no
// answer left is rejected and counted as unexpected, so that a test fails instead of hanging; a
// progress dialog with none is left alone and not counted among those shown.
class TDialogCatcher : public QObject {
  Q_OBJECT

 public:
  using TAnswer = std::function<void(QDialog*)>;

  TDialogCatcher();
  ~TDialogCatcher() override;

  // Queues an answer for the next dialog shown.
  void Then(TAnswer answer);
  // Dialogs seen so far, in order.
  const std::vector<TShownDialog>& Shown() const { return fShown; }
  // Answers still queued, and dialogs that found none.
  int Pending() const { return static_cast<int>(fAnswers.size()); }
  int Unexpected() const { return fUnexpected; }

  // Answers: type text over the selection, then press Enter; press a key; close the window.
  static TAnswer Type(const QString& text);
  static TAnswer Press(int key);
  static TAnswer Close();
  static TAnswer Click(const QString& buttonText);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Answer(QDialog* dialog);

  std::deque<TAnswer> fAnswers;
  std::vector<TShownDialog> fShown;
  int fUnexpected = 0;
};

// Sends text to widget as a user types it: one key event per character, surrogate pairs whole.
void TypeText(QWidget* widget, const QString& text);

// Shows window and makes it the active window, as a window manager does (an X server without one
// does not), and waits until it is.
void ShowActive(QWidget& window);

// The end of a test function whose windows are all closed: fails when a dialog found no answer, an
// answer was left over, or a window is still visible.
void CheckEverythingAnsweredAndClosed(const TDialogCatcher& dialogs);
