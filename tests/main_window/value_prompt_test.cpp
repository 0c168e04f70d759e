// The variable prompt: the dialog itself, and the window's handler that asks until it gets an answer.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dialog_catcher.h"
#include "form1.h"
#include "value_prompt.h"

namespace {

const QString kTitle = QStringLiteral("Set Value for DOOR");
const QString kPrompt = QStringLiteral("Set a value (TRUE/FALSE) for variable \"DOOR\"");

// Answers written as text: a word is typed over the selection and Enter pressed; the words in
// angle brackets are other ways of closing the dialog.
TDialogCatcher::TAnswer Answer(const QString& answer) {
  if (answer == QLatin1String("<Enter>")) return TDialogCatcher::Press(Qt::Key_Return);
  if (answer == QLatin1String("<Escape>")) return TDialogCatcher::Press(Qt::Key_Escape);
  if (answer == QLatin1String("<Close>")) return TDialogCatcher::Close();
  if (answer == QLatin1String("<OK>")) return TDialogCatcher::Click(QStringLiteral("OK"));
  if (answer == QLatin1String("<Cancel>")) return TDialogCatcher::Click(QStringLiteral("Cancel"));
  if (answer == QLatin1String("<Empty>")) {
    return [](QDialog* dialog) {
      QTest::keyClick(dialog->focusWidget(), Qt::Key_Delete);
      QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
    };
  }
  return TDialogCatcher::Type(answer);
}

}  // namespace

class tst_ValuePrompt : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void looks();
  void closing_data();
  void closing();
  void fieldTakes255Characters();
  void newDialogPerQuestion();
  void longNameStaysVisible();
  void asksUntilAnswered_data();
  void asksUntilAnswered();

 private:
  std::unique_ptr<TDialogCatcher> fDialogs;
};

void tst_ValuePrompt::init() { fDialogs = std::make_unique<TDialogCatcher>(); }

void tst_ValuePrompt::cleanup() {
  CheckEverythingAnsweredAndClosed(*fDialogs);
  fDialogs.reset();
}

void tst_ValuePrompt::looks() {
  QRect prompt, field, ok, cancel;
  fDialogs->Then([&](QDialog* dialog) {
    auto where = [dialog](const char* name) {
      auto* child = dialog->findChild<QWidget*>(QLatin1String(name));
      return child ? QRect(child->mapTo(dialog, QPoint()), child->size()) : QRect();
    };
    prompt = where("Prompt");
    field = where("Value");
    ok = where("OK");
    cancel = where("Cancel");
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
  });
  QString value = QStringLiteral("FALSE");
  QVERIFY(InputQuery(nullptr, kTitle, kPrompt, value));

  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  const TShownDialog& shown = fDialogs->Shown()[0];
  QCOMPARE(shown.title, kTitle);
  QCOMPARE(shown.text, kPrompt);
  QCOMPARE(shown.fieldText, QStringLiteral("FALSE"));
  QCOMPARE(shown.fieldSelection, QStringLiteral("FALSE"));
  QVERIFY(shown.fieldHasFocus);
  QCOMPARE(shown.fieldMaxLength, 255);
  QCOMPARE(shown.buttons, QStringList({QStringLiteral("OK"), QStringLiteral("Cancel")}));
  QCOMPARE(shown.defaultButton, QStringLiteral("OK"));
  QVERIFY(shown.modal);
  QVERIFY(shown.fixedSize);
  QVERIFY2((shown.frame.center() - shown.screen.center()).manhattanLength() <= 2,
           qPrintable(QStringLiteral("frame %1,%2 %3x%4 on screen %5x%6")
                          .arg(shown.frame.x())
                          .arg(shown.frame.y())
                          .arg(shown.frame.width())
                          .arg(shown.frame.height())
                          .arg(shown.screen.width())
                          .arg(shown.screen.height())));

  // The prompt on top, the field below it at its width, the buttons side by side below that.
  QVERIFY(prompt.bottom() < field.top());
  QCOMPARE(field.left(), prompt.left());
  QCOMPARE(field.width(), prompt.width());
  QVERIFY(field.bottom() < ok.top());
  QCOMPARE(ok.top(), cancel.top());
  QVERIFY(ok.right() < cancel.left());
}

void tst_ValuePrompt::closing_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("close");
  QTest::addColumn<bool>("confirmed");
  QTest::addColumn<QString>("value");
  QTest::newRow("Enter takes the pre-filled text") << ""
                                                   << "<Enter>" << true << "FALSE";
  QTest::newRow("typed over the selection, Enter") << "tRuE"
                                                   << "<Enter>" << true << "tRuE";
  QTest::newRow("typed, OK clicked") << "tRuE"
                                     << "<OK>" << true << "tRuE";
  QTest::newRow("typed, Escape") << "tRuE"
                                 << "<Escape>" << false << "FALSE";
  QTest::newRow("typed, Cancel clicked") << "tRuE"
                                         << "<Cancel>" << false << "FALSE";
  QTest::newRow("typed, window closed") << "tRuE"
                                        << "<Close>" << false << "FALSE";
}

// OK hands back what the field holds; every other way out leaves the caller's text alone.
void tst_ValuePrompt::closing() {
  QFETCH(QString, typed);
  QFETCH(QString, close);
  QFETCH(bool, confirmed);
  QFETCH(QString, value);
  const TDialogCatcher::TAnswer closeIt = Answer(close);
  fDialogs->Then([typed, closeIt](QDialog* dialog) {
    TypeText(dialog->focusWidget(), typed);
    closeIt(dialog);
  });
  QWidget parent;
  QString text = QStringLiteral("FALSE");
  QCOMPARE(InputQuery(&parent, kTitle, kPrompt, text), confirmed);
  QCOMPARE(text, value);
}

void tst_ValuePrompt::fieldTakes255Characters() {
  fDialogs->Then(TDialogCatcher::Type(QString(300, QLatin1Char('x'))));
  QString value = QStringLiteral("FALSE");
  QVERIFY(InputQuery(nullptr, kTitle, kPrompt, value));
  QCOMPARE(value, QString(255, QLatin1Char('x')));
}

void tst_ValuePrompt::newDialogPerQuestion() {
  QPointer<QDialog> first;
  fDialogs->Then([&first](QDialog* dialog) {
    first = dialog;
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
  });
  QString value = QStringLiteral("FALSE");
  QVERIFY(InputQuery(nullptr, kTitle, kPrompt, value));
  QVERIFY(!first);  // freed when it closed
}

// A name too long for the prompt's usual width widens the dialog instead of being cut off.
void tst_ValuePrompt::longNameStaysVisible() {
  const QString name(60, QLatin1Char('W'));
  const QString prompt = QStringLiteral("Set a value (TRUE/FALSE) for variable \"") + name + QLatin1Char('"');
  int labelWidth = 0, neededWidth = 0;
  fDialogs->Then([&](QDialog* dialog) {
    auto* label = dialog->findChild<QLabel*>(QStringLiteral("Prompt"));
    labelWidth = label->contentsRect().width();
    neededWidth = label->fontMetrics().horizontalAdvance(QLatin1Char('"') + name + QLatin1Char('"'));
    QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
  });
  QString value = QStringLiteral("FALSE");
  QVERIFY(!InputQuery(nullptr, QStringLiteral("Set Value for ") + name, prompt, value));
  QVERIFY2(labelWidth >= neededWidth, qPrintable(QStringLiteral("%1 < %2").arg(labelWidth).arg(neededWidth)));
}

void tst_ValuePrompt::asksUntilAnswered_data() {
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<bool>("abort");
  QTest::addColumn<bool>("value");
  using L = QStringList;
  QTest::newRow("Enter: the pre-filled FALSE") << L{"<Enter>"} << false << false;
  QTest::newRow("true") << L{"true"} << false << true;
  QTest::newRow("True") << L{"True"} << false << true;
  QTest::newRow("tRuE") << L{"tRuE"} << false << true;
  QTest::newRow("false") << L{"false"} << false << false;
  QTest::newRow("False") << L{"False"} << false << false;
  QTest::newRow("blank after the word, asked again") << L{"TRUE ", "true"} << false << true;
  QTest::newRow("blank before the word, asked again") << L{" false", "false"} << false << false;
  QTest::newRow("anything else, asked again") << L{"1", "0", "yes", "T", "<Empty>", "TRUE"} << false << true;
  QTest::newRow("only a to z are upper-cased")
      << L{QStringLiteral(u"FAL\u017FE"), "<Enter>"} << false << false;
  QTest::newRow("Escape") << L{"<Escape>"} << true << true;
  QTest::newRow("Cancel after wrong answers") << L{"x", "y", "<Cancel>"} << true << true;
  QTest::newRow("window closed") << L{"<Close>"} << true << true;
}

// Each question shows the same title and prompt with FALSE pre-filled and wholly selected; only
// TRUE or FALSE in any letter case, or a cancel, ends the questions.
void tst_ValuePrompt::asksUntilAnswered() {
  QFETCH(QStringList, answers);
  QFETCH(bool, abort);
  QFETCH(bool, value);

  TForm1 form;
  form.show();
  form.activateWindow();  // as a window manager does; an X server without one does not
  QVERIFY(QTest::qWaitForWindowActive(&form));
  for (const QString& answer : answers) fDialogs->Then(Answer(answer));
  bool gotAbort = false;
  bool gotValue = true;
  form.EvaluatorGetValue("DOOR", gotAbort, gotValue);

  QCOMPARE(gotAbort, abort);
  QCOMPARE(gotValue, value);
  QCOMPARE(fDialogs->Shown().size(), std::size_t(answers.size()));
  for (const TShownDialog& shown : fDialogs->Shown()) {
    QCOMPARE(shown.className, QStringLiteral("TValuePrompt"));
    QCOMPARE(shown.title, kTitle);
    QCOMPARE(shown.text, kPrompt);
    QCOMPARE(shown.fieldText, QStringLiteral("FALSE"));
    QCOMPARE(shown.fieldSelection, QStringLiteral("FALSE"));
  }
}

QTEST_MAIN(tst_ValuePrompt)
#include "value_prompt_test.moc"
