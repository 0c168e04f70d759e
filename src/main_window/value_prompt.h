// The modal question for a variable's value.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// A fixed-size dialog centred on the screen: the prompt wrapped at the top, below it a field of
// the same width holding value wholly selected (at most 255 characters), and below that "OK" and
// "Cancel" side by side. Enter presses OK; Escape and closing the window cancel.
class TValuePrompt : public QDialog {
  Q_OBJECT

 public:
  TValuePrompt(QWidget* parent, const QString& caption, const QString& prompt, const QString& value);

  // The text of the field.
  QString Value() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CentreOnScreen();

  QLabel* fPrompt = nullptr;
  QLineEdit* fValue = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

// Asks in a new modal TValuePrompt. Returns true after OK and puts the field's text in value;
// returns false otherwise and leaves value alone.
bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString& value);
