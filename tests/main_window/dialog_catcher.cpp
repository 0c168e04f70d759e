/*
 * Answers the dialogs that open while a test runs, through an event filter on the whole
 * application, and keeps a record of what they showed. A test queues its answers with Then before
 * the action that opens a dialog, because a modal call does not return until the dialog is closed.
 * The Show event posts a call to Answer, which records the dialog and then runs the answer at the
 * front of the queue. A dialog that finds the queue empty is rejected and counted, except for
 * progress dialogs. CheckEverythingAnsweredAndClosed verifies the outcome at the end.
 */
#include "dialog_catcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <algorithm>

// The QApplication must exist before the catcher and outlive it, since the destructor uses qApp
// too.
TDialogCatcher::TDialogCatcher() { qApp->installEventFilter(this); }

TDialogCatcher::~TDialogCatcher() { qApp->removeEventFilter(this); }

void TDialogCatcher::Then(TAnswer answer) { fAnswers.push_back(std::move(answer)); }

bool TDialogCatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog && dialog->isWindow()) {
      // The filter sees Show before the dialog does, so the answer waits for the event loop, which
      // for exec() is the dialog's own. The QPointer covers a dialog destroyed in the meantime.
      QMetaObject::invokeMethod(
          this,
          [this, guarded = QPointer<QDialog>(dialog)] {
            if (guarded) Answer(guarded);
          },
          Qt::QueuedConnection);
    }
  }
  return QObject::eventFilter(watched, event);
}

void TDialogCatcher::Answer(QDialog* dialog) {
  // A progress dialog asks nothing: work that takes longer than a moment on a busy machine shows one,
  // and it is left to run unless the test has an answer waiting for it.
  if (qobject_cast<QProgressDialog*>(dialog) && fAnswers.empty()) return;
  // Values are copied before the answer runs, since the answer may close or destroy the dialog.
  TShownDialog seen;
  seen.className = QString::fromLatin1(dialog->metaObject()->className());
  seen.title = dialog->windowTitle();
  seen.modal = dialog->isModal();
  seen.fixedSize = dialog->minimumSize() == dialog->maximumSize();
  seen.frame = dialog->frameGeometry();
  if (const QScreen* screen = dialog->screen()) seen.screen = screen->geometry();
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    seen.text = box->text();
    seen.icon = box->icon();
    if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text();
  } else if (auto* label = dialog->findChild<QLabel*>()) {
    seen.text = label->text();
  }
  if (auto* field = dialog->findChild<QLineEdit*>()) {
    seen.fieldText = field->text();
    seen.fieldSelection = field->selectedText();
    seen.fieldHasFocus = dialog->focusWidget() == field;
    seen.fieldMaxLength = field->maxLength();
  }
  auto buttons = dialog->findChildren<QPushButton*>();
  // findChildren follows the object tree, not the screen. Mapping to the dialog makes buttons in
  // different containers comparable: x 10 inside a container at 200 counts as 210.
  std::sort(buttons.begin(), buttons.end(), [dialog](QPushButton* a, QPushButton* b) {
    return a->mapTo(dialog, QPoint()).x() < b->mapTo(dialog, QPoint()).x();
  });
  for (QPushButton* button : buttons) {
    if (!button->isVisible()) continue;
    seen.buttons << button->text();
    if (button->isDefault()) seen.defaultButton = button->text();
  }
  fShown.push_back(seen);

  if (fAnswers.empty()) {
    ++fUnexpected;
    // Without this a modal dialog would keep the test waiting in its event loop.
    dialog->reject();
    return;
  }
  // The answer leaves the queue before it runs, because it may open a further dialog whose nested
  // Answer must find the next entry at the front.
  const TAnswer answer = std::move(fAnswers.front());
  fAnswers.pop_front();
  answer(dialog);
}

TDialogCatcher::TAnswer TDialogCatcher::Type(const QString& text) {
  return [text](QDialog* dialog) {
    QWidget* field = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    TypeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  };
}

TDialogCatcher::TAnswer TDialogCatcher::Press(int key) {
  return [key](QDialog* dialog) {
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    QTest::keyClick(target, static_cast<Qt::Key>(key));
  };
}

TDialogCatcher::TAnswer TDialogCatcher::Close() {
  // Unlike reject(), close() goes through the close event, so a dialog may refuse it.
  return [](QDialog* dialog) { dialog->close(); };
}

TDialogCatcher::TAnswer TDialogCatcher::Click(const QString& buttonText) {
  return [buttonText](QDialog* dialog) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
      // The text must match exactly, including any mnemonic ampersand. Without a match the dialog
      // is rejected, which does not raise fUnexpected.
      if (button->text() == buttonText) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    dialog->reject();
  };
}

void TypeText(QWidget* widget, const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    // A surrogate pair goes out as one key click: a letter and an emoji, three units, make two
    // clicks.
    const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, width);
    const QChar first = character[0];
    // Qt's key codes for ASCII letters are those of the capitals, so 'a' (0x61) becomes Key_A
    // (0x41). Other characters rely on the text carried by the event.
    const Qt::Key key = first.isLetterOrNumber() && first.unicode() < 128
                            ? static_cast<Qt::Key>(first.toUpper().unicode())
                            : (first == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_unknown);
    QTest::sendKeyEvent(QTest::Click, widget, key, character, Qt::NoModifier);
    i += width;
  }
}

void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  // A failing QVERIFY returns from this helper alone; the calling test carries on.
  QVERIFY(QTest::qWaitForWindowActive(&window));
}

void CheckEverythingAnsweredAndClosed(const TDialogCatcher& dialogs) {
  QCOMPARE(dialogs.Unexpected(), 0);
  // An answer left over means that an expected dialog did not appear.
  QCOMPARE(dialogs.Pending(), 0);
  // The list includes hidden windows, hence the visibility check; a test must hide its own windows
  // first.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(QStringLiteral("left open: ") + window->windowTitle()));
  }
}
