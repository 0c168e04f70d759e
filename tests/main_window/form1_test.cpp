// The main window driven as a user drives it: real key and mouse events, real modal prompts.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>

#include "dialog_catcher.h"
#include "form1.h"
#include "form_controls.h"
#include "window_place.h"

namespace {

const QString kInitial = QStringLiteral(u"((\u00ACfalse) ^ (false & false))");
const QString kEscape = QStringLiteral("<Escape>");

QStringList LogLines(const TForm1& form) {
  const QString text = TFormControls(form).Memo1->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString Echo(const QString& expression) {
  return QStringLiteral("Evaluating :\"") + expression + QLatin1Char('"');
}

}  // namespace

class tst_Form1 : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void windowDescription();
  void placeWithin_data();
  void placeWithin();
  void controls_data();
  void controls();
  void fonts();
  void startsWithTheWholeExpressionSelected();
  void tabOrder();

  void parse_data();
  void parse();
  void pressesOfParse_data();
  void pressesOfParse();
  void secondParseReplacesTheLog();
  void diagnosticLinesLandBeforeTheOutcome();
  void exceptionGoesToTheErrorBox_data();
  void exceptionGoesToTheErrorBox();
  void pastesHoldOneLine_data();
  void pastesHoldOneLine();

 private:
  // Types expression over the field's text, as a user does.
  void Type(const QString& expression);

  std::unique_ptr<TForm1> fForm;
  std::unique_ptr<TFormControls> fControls;
  std::unique_ptr<TDialogCatcher> fDialogs;
};

void tst_Form1::init() {
  fDialogs = std::make_unique<TDialogCatcher>();
  fForm = std::make_unique<TForm1>();
  fControls = std::make_unique<TFormControls>(*fForm);
  QVERIFY2(fControls->Missing().isEmpty(), qPrintable(fControls->Missing().join(QLatin1Char(' '))));
  ShowActive(*fForm);
}

void tst_Form1::cleanup() {
  fControls.reset();
  fForm.reset();
  CheckEverythingAnsweredAndClosed(*fDialogs);
  fDialogs.reset();
}

void tst_Form1::Type(const QString& expression) {
  QLineEdit* field = fControls->ed_Bstring;
  if (!field->hasFocus()) QTest::mouseClick(field, Qt::LeftButton);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_Delete);
  TypeText(field, expression);
  QCOMPARE(field->text(), expression);
}

void tst_Form1::windowDescription() {
  QCOMPARE(fForm->windowTitle(), QStringLiteral("Tarnivel"));
  QCOMPARE(fForm->size(), QSize(624, 373));
  QCOMPARE(fForm->minimumSize(), QSize(624, 373));
  QCOMPARE(fForm->maximumSize(), QSize(624, 373));
  // At its place where it fits on the screen (1280x1024 under xvfb-run), moved just enough to fit
  // where it does not (the offscreen platform's 800x600).
  const QRect available = fForm->screen()->availableGeometry();
  if (available.contains(QRect(QPoint(191, 107), fForm->frameGeometry().size()))) {
    QCOMPARE(fForm->pos(), QPoint(191, 107));
  } else {
    QCOMPARE(fForm->pos(), PlaceWithin(QPoint(191, 107), fForm->frameGeometry().size(), available));
  }
  QVERIFY(available.contains(fForm->frameGeometry()));
  const Qt::WindowFlags flags = fForm->windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

  QCOMPARE(fControls->Label1->text(), QStringLiteral("Enter Boolean expression to simplify"));
  QCOMPARE(fControls->Button1->text(), QStringLiteral("&Parse"));
  QCOMPARE(fControls->ed_Bstring->text(), kInitial);
  QVERIFY(fControls->ed_Bstring->maxLength() >= 32767);
  QCOMPARE(
      fControls->Memo2->toPlainText().split(QLatin1Char('\n')),
      QStringList({
          QStringLiteral("Operators:"),
          QStringLiteral(u"NOT: \u00AC    AND: &    OR: ^"),
          QStringLiteral("Notes:"),
          QStringLiteral("- Brackets '(',')' may be used as appropriate, they may be nested, but cannot be "),
          QStringLiteral("unmatched."),
          QStringLiteral("- Use the words TRUE and FALSE (in any case) to indicate constants."),
          QStringLiteral("- Any sequence of letters that is not TRUE or FALSE will automatically be assumed "
                         "to be "),
          QStringLiteral("a variable. You will be prompted to enter variable values after clicking Parse."),
          QStringLiteral("- Numbers cannot be used as part of variable names."),
      }));
  QVERIFY(LogLines(*fForm).isEmpty());

  // The help text blends into the window and scrolls never; the log is a sunken, scrolling box.
  QVERIFY(fControls->Memo2->isReadOnly());
  QCOMPARE(fControls->Memo2->frameShape(), QFrame::NoFrame);
  QCOMPARE(fControls->Memo2->palette().color(QPalette::Base), fForm->palette().color(QPalette::Window));
  QCOMPARE(fControls->Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(fControls->Memo2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(fControls->Memo2->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QVERIFY(fControls->Memo1->isReadOnly());
  QCOMPARE(fControls->Memo1->frameShadow(), QFrame::Sunken);
  QCOMPARE(fControls->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(fControls->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  QCOMPARE(fControls->Memo1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  QCOMPARE(fControls->Panel1->frameShadow(), QFrame::Raised);
}

void tst_Form1::placeWithin_data() {
  QTest::addColumn<QRect>("available");
  QTest::addColumn<QSize>("frame");
  QTest::addColumn<QPoint>("placed");
  const QSize form(624, 373);
  QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << form << QPoint(191, 107);
  QTest::newRow("fits exactly") << QRect(0, 0, 815, 480) << form << QPoint(191, 107);
  // 2x on 1600x1000: 800x500 of the window's pixels, less a panel at the bottom.
  QTest::newRow("scaled twice") << QRect(0, 0, 800, 476) << form << QPoint(176, 103);
  QTest::newRow("panel at the left") << QRect(200, 0, 1080, 1024) << form << QPoint(200, 107);
  QTest::newRow("second screen") << QRect(1280, 0, 1280, 1024) << form << QPoint(1280, 107);
  QTest::newRow("too small") << QRect(0, 20, 600, 300) << form << QPoint(0, 20);
}

// The place is kept while the window fits on the screen's free area, and otherwise moves just
// enough to fit, its top-left corner kept on the area when it cannot fit at all.
void tst_Form1::placeWithin() {
  QFETCH(QRect, available);
  QFETCH(QSize, frame);
  QFETCH(QPoint, placed);
  QCOMPARE(PlaceWithin(QPoint(191, 107), frame, available), placed);
}

void tst_Form1::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::newRow("Memo2") << "Memo2" << QRect(0, 0, 624, 129);
  QTest::newRow("Panel1") << "Panel1" << QRect(0, 129, 624, 65);
  QTest::newRow("ed_Bstring") << "ed_Bstring" << QRect(8, 33, 521, 24);
  QTest::newRow("Button1") << "Button1" << QRect(534, 32, 75, 25);
  QTest::newRow("Memo1") << "Memo1" << QRect(0, 196, 624, 177);
}

void tst_Form1::controls() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  auto* control = fForm->findChild<QWidget*>(name);
  QVERIFY(control);
  QCOMPARE(control->geometry(), geometry);
  QVERIFY(control->isVisible());
}

void tst_Form1::fonts() {
  struct TRow {
    QWidget* control;
    int pixelSize;
    bool monospaced;
  };
  const TRow rows[] = {{fControls->Memo2, 11, true},
                       {fControls->ed_Bstring, 13, true},
                       {fControls->Memo1, 13, true},
                       {fControls->Label1, 11, false},
                       {fControls->Button1, 11, false}};
  for (const TRow& row : rows) {
    const QFontInfo info(row.control->font());
    QCOMPARE(info.pixelSize(), row.pixelSize);
    QCOMPARE(info.fixedPitch(), row.monospaced);
    if (row.monospaced) {
      QVERIFY2(
          info.family() == QLatin1String("Courier New") || info.family() == QLatin1String("Liberation Mono"),
          qPrintable(info.family()));
      QVERIFY(QFontMetrics(row.control->font()).inFont(QChar(0xAC)));
    }
  }
  // The label grows to show its whole text.
  QCOMPARE(fControls->Label1->pos(), QPoint(8, 12));
  QVERIFY(fControls->Label1->width() >= std::max(168, fControls->Label1->sizeHint().width()));
}

void tst_Form1::startsWithTheWholeExpressionSelected() {
  QCOMPARE(QApplication::focusWidget(), fControls->ed_Bstring);
  QCOMPARE(fControls->ed_Bstring->selectedText(), kInitial);
  QCOMPARE(fDialogs->Shown().size(), std::size_t(0));
}

void tst_Form1::tabOrder() {
  const QList<QWidget*> order = {fControls->Button1, fControls->Memo2, fControls->ed_Bstring,
                                 fControls->Button1};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), fControls->ed_Bstring);
  // Arriving by keyboard, the field selects all of its text.
  QCOMPARE(fControls->ed_Bstring->selectedText(), kInitial);
}

void tst_Form1::parse_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QStringList>("answers");  // typed into each prompt, then Enter; or kEscape
  QTest::addColumn<QStringList>("asked");    // names in the prompts' titles
  QTest::addColumn<QStringList>("outcome");  // the log after the echo line
  QTest::addColumn<int>("selectionStart");   // in the field, -1 for none
  QTest::addColumn<QString>("selected");

  const QString failed = QStringLiteral("Evaluation failed with message: ");
  const QStringList none;
  auto success = [](const char* word) {
    return QStringList({QStringLiteral("Evaluation Succeeded."), QStringLiteral("Return value: ") + word});
  };
  auto failure = [&](const char* message) { return QStringList({failed, QString::fromLatin1(message)}); };

  QTest::newRow("true") << "true" << none << none << success("True") << -1 << "";
  QTest::newRow("False, echoed as typed") << "False" << none << none << success("False") << -1 << "";
  QTest::newRow(") too many at 5") << "true)" << none << none << failure("Parenthesis error at 5") << 4
                                   << ")";
  QTest::newRow("unclosed (") << "(true ^ false" << none << none
                              << failure("Unmatched Parenthesis error at 14") << 12 << "e";
  QTest::newRow("digit") << "true & 1" << none << none << failure("Syntax error at 8") << 7 << "1";
  QTest::newRow("operator out of place")
      << "true & & false" << none << none << failure("Syntax error at 8") << 7 << "&";
  QTest::newRow("NOT at the end") << QStringLiteral(u"true ^ \u00AC") << none << none
                                  << failure("Syntax error at 8") << 7 << QStringLiteral(u"\u00AC");
  QTest::newRow("leading blank") << " true" << none << none
                                 << failure("Leading or trailing whitespace detected") << 0 << " ";
  QTest::newRow("trailing blank") << "true " << none << none
                                  << failure("Leading or trailing whitespace detected") << 4 << " ";
  QTest::newRow("empty") << "" << none << none << failure("Empty expression detected") << -1 << "";
  QTest::newRow("Windows-1252 letter") << QStringLiteral(u"\u00E9") << none << none
                                       << failure("Syntax error at 1") << 0 << QStringLiteral(u"\u00E9");
  QTest::newRow("CJK") << QStringLiteral(u"\u4E2D") << none << none << failure("Syntax error at 1") << 0
                       << QStringLiteral(u"\u4E2D");
  QTest::newRow("emoji rejected at its place")
      << QStringLiteral(u"a & \U0001F600") << none << none << failure("Syntax error at 5") << 4
      << QStringLiteral(u"\U0001F600");
  QTest::newRow("emoji counts as one character")
      << QStringLiteral(u"\U0001F600 )") << none << none << failure("Parenthesis error at 3") << 3 << ")";
  QTest::newRow("emoji last of an unclosed (")
      << QStringLiteral(u"(a & \U0001F600") << none << none << failure("Unmatched Parenthesis error at 7")
      << 5 << QStringLiteral(u"\U0001F600");
  QTest::newRow("variables asked once each, in order")
      << "a & b ^ a" << QStringList({"true", "false"}) << QStringList({"A", "B"}) << success("True") << -1
      << "";
  QTest::newRow("pre-filled FALSE accepted")
      << QStringLiteral(u"\u00ACdoor ^ \u00ACdoor") << QStringList({""}) << QStringList({"DOOR"})
      << success("True") << -1 << "";
  QTest::newRow("cancel at the first variable")
      << "x & y" << QStringList({kEscape}) << QStringList({"X"})
      << failure("User requested abort whilst obtaining value 1") << 0 << "x";
  QTest::newRow("cancel at a later variable")
      << "true & yes ^ yes" << QStringList({kEscape}) << QStringList({"YES"})
      << failure("User requested abort whilst obtaining value 8") << 7 << "y";
  // The prompts are answered before they become active: the window's activation after the last
  // one arrives only once the failure has selected the variable.
  QTest::newRow("cancel at the second variable")
      << "x & y" << QStringList({"true", kEscape}) << QStringList({"X", "Y"})
      << failure("User requested abort whilst obtaining value 5") << 4 << "y";
  QTest::newRow("cancel at the third variable, after an invalid answer")
      << "x ^ y ^ zed" << QStringList({"true", "maybe", "false", kEscape})
      << QStringList({"X", "Y", "Y", "ZED"}) << failure("User requested abort whilst obtaining value 9") << 8
      << "z";
}

void tst_Form1::parse() {
  QFETCH(QString, expression);
  QFETCH(QStringList, answers);
  QFETCH(QStringList, asked);
  QFETCH(QStringList, outcome);
  QFETCH(int, selectionStart);
  QFETCH(QString, selected);

  Type(expression);
  for (const QString& answer : answers) {
    fDialogs->Then(answer == kEscape ? TDialogCatcher::Press(Qt::Key_Escape) : TDialogCatcher::Type(answer));
  }
  QTest::keyClick(fControls->ed_Bstring, Qt::Key_Return);

  QCOMPARE(LogLines(*fForm), QStringList(Echo(expression)) + outcome);
  QStringList titles;
  for (const TShownDialog& dialog : fDialogs->Shown()) titles << dialog.title;
  QStringList expectedTitles;
  for (const QString& name : asked) expectedTitles << QStringLiteral("Set Value for ") + name;
  QCOMPARE(titles, expectedTitles);
  QTRY_COMPARE(QApplication::focusWidget(), fControls->ed_Bstring);
  QCOMPARE(fControls->ed_Bstring->selectionStart(), selectionStart);
  QCOMPARE(fControls->ed_Bstring->selectedText(), selected);
  QCOMPARE(fControls->ed_Bstring->text(), expression);
}

void tst_Form1::pressesOfParse_data() {
  QTest::addColumn<QString>("press");
  QTest::addColumn<bool>("failing");
  QTest::addColumn<QString>("focusAfter");  // object name
  for (const bool failing : {false, true}) {
    const char* outcome = failing ? "failure" : "success";
    auto row = [&](const char* press, const char* focusAfter) {
      QTest::addRow("%s, %s", press, outcome)
          << press << failing << (failing ? "ed_Bstring" : QString::fromLatin1(focusAfter));
    };
    row("click", "Button1");
    row("Enter", "ed_Bstring");
    row("Alt+P", "ed_Bstring");
    row("Space", "Button1");
  }
}

// Every way of pressing Parse runs the same command; a success leaves the focus where it was, a
// failure brings it to the field with one character selected.
void tst_Form1::pressesOfParse() {
  QFETCH(QString, press);
  QFETCH(bool, failing);
  QFETCH(QString, focusAfter);

  const QString expression = failing ? QStringLiteral("true & 1") : kInitial;
  if (failing) Type(expression);
  if (press == QLatin1String("click")) {
    QTest::mouseClick(fControls->Button1, Qt::LeftButton);
  } else if (press == QLatin1String("Enter")) {
    QTest::keyClick(fControls->ed_Bstring, Qt::Key_Return);
  } else if (press == QLatin1String("Alt+P")) {
    QTest::keyClick(fControls->ed_Bstring, Qt::Key_P, Qt::AltModifier);
  } else {
    QTest::keyClick(fControls->ed_Bstring, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fControls->Button1);
    QTest::keyClick(fControls->Button1, Qt::Key_Space);
  }

  const QStringList outcome =
      failing ? QStringList(
                    {QStringLiteral("Evaluation failed with message: "), QStringLiteral("Syntax error at 8")})
              : QStringList({QStringLiteral("Evaluation Succeeded."), QStringLiteral("Return value: True")});
  QCOMPARE(LogLines(*fForm), QStringList(Echo(expression)) + outcome);
  QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
  if (failing) {
    QCOMPARE(fControls->ed_Bstring->selectionStart(), 7);
    QCOMPARE(fControls->ed_Bstring->selectedText(), QStringLiteral("1"));
  }
}

void tst_Form1::secondParseReplacesTheLog() {
  Type(QStringLiteral("a"));
  fDialogs->Then(TDialogCatcher::Type(QStringLiteral("true")));
  QTest::keyClick(fControls->ed_Bstring, Qt::Key_Return);
  QCOMPARE(LogLines(*fForm).last(), QStringLiteral("Return value: True"));

  // Nothing carries over: the variable is asked again, with FALSE pre-filled again.
  fDialogs->Then(TDialogCatcher::Type(QString()));
  QTest::keyClick(fControls->ed_Bstring, Qt::Key_Return);
  QCOMPARE(LogLines(*fForm), QStringList({Echo(QStringLiteral("a")), QStringLiteral("Evaluation Succeeded."),
                                          QStringLiteral("Return value: False")}));
  QCOMPARE(fDialogs->Shown().size(), std::size_t(2));
  QCOMPARE(fDialogs->Shown()[1].fieldSelection, QStringLiteral("FALSE"));
}

void tst_Form1::diagnosticLinesLandBeforeTheOutcome() {
  TBooleanEvaluator& evaluator = fForm->Evaluator();
  evaluator.OnGetValue = [&evaluator](const std::string&, bool&, bool&) {
    evaluator.OnLog("Warning: a diagnostic line");
    evaluator.OnLog("\"\xAC\", \"\xAC\", 1, 1, PREFIXOP");
  };
  Type(QStringLiteral("a"));
  QTest::keyClick(fControls->ed_Bstring, Qt::Key_Return);
  QCOMPARE(LogLines(*fForm),
           QStringList({Echo(QStringLiteral("a")), QStringLiteral("Warning: a diagnostic line"),
                        QStringLiteral(u"\"\u00AC\", \"\u00AC\", 1, 1, PREFIXOP"),
                        QStringLiteral("Evaluation Succeeded."), QStringLiteral("Return value: True")}));
}

void tst_Form1::exceptionGoesToTheErrorBox_data() {
  QTest::addColumn<QByteArray>("message");
  QTest::addColumn<bool>("standard");  // derived from std::exception
  QTest::addColumn<QString>("shown");
  QTest::newRow("ends in !") << QByteArray("fSrcList contains unmatched brackets beyond bracket check!")
                             << true << "fSrcList contains unmatched brackets beyond bracket check!";
  QTest::newRow("ends in a letter") << QByteArray("Broken list") << true << "Broken list.";
  QTest::newRow("ends in .") << QByteArray("Done.") << true << "Done.";
  QTest::newRow("empty") << QByteArray() << true << "";
  QTest::newRow("ends in - (45)") << QByteArray("x-") << true << "x-";
  QTest::newRow("ends in / (47)") << QByteArray("x/") << true << "x/.";
  QTest::newRow("ends in NOT (172)") << QByteArray("x\xAC") << true << QStringLiteral(u"x\u00AC.");
  QTest::newRow("not a std::exception") << QByteArray() << false << "Unknown exception.";
}

// An exception out of Button1Click ends the handler where it arose and is shown in the
// application's error box; the window keeps its log and goes on working.
void tst_Form1::exceptionGoesToTheErrorBox() {
  QFETCH(QByteArray, message);
  QFETCH(bool, standard);
  QFETCH(QString, shown);

  TBooleanEvaluator& evaluator = fForm->Evaluator();
  evaluator.OnGetValue = [&evaluator, message, standard](const std::string&, bool&, bool&) {
    evaluator.OnLog("--------------");
    if (!standard) throw 42;
    throw EEvaluationError(message.toStdString());
  };
  Type(QStringLiteral("a"));
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  QTest::mouseClick(fControls->Button1, Qt::LeftButton);

  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  const TShownDialog& box = fDialogs->Shown()[0];
  QCOMPARE(box.className, QStringLiteral("QMessageBox"));
  QCOMPARE(box.icon, QMessageBox::Critical);
  QCOMPARE(box.buttons.size(), 1);
  QVERIFY(!QCoreApplication::applicationName().isEmpty());
  QCOMPARE(box.title, QCoreApplication::applicationName());
  QCOMPARE(box.text, shown);
  QVERIFY(box.modal);

  QCOMPARE(LogLines(*fForm), QStringList({Echo(QStringLiteral("a")), QStringLiteral("--------------")}));
  QCOMPARE(fForm->focusWidget(), fControls->Button1);
  QVERIFY(!fControls->ed_Bstring->hasSelectedText());

  fForm->Evaluator().OnGetValue = [this](const std::string& name, bool& abort, bool& value) {
    fForm->EvaluatorGetValue(name, abort, value);
  };
  fDialogs->Then(TDialogCatcher::Type(QStringLiteral("true")));
  QTest::mouseClick(fControls->Button1, Qt::LeftButton);
  QCOMPARE(LogLines(*fForm).last(), QStringLiteral("Return value: True"));
}

void tst_Form1::pastesHoldOneLine_data() {
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("text");  // pasted into the empty field
  QTest::addColumn<QString>("held");  // what the field then holds

  auto row = [](const char* name, const char* route, const QString& text, const QString& held) {
    QTest::newRow(name) << QString::fromLatin1(route) << text << held;
  };
  const QString crLf = QStringLiteral("true ^\r\nfalse");
  const QString held = QStringLiteral("true ^ false");
  row("LF", "Ctrl+V", QStringLiteral("true ^\nfalse"), held);
  row("CR LF", "Ctrl+V", crLf, held);
  row("CR", "Ctrl+V", QStringLiteral("true ^\rfalse"), held);
  row("LF CR is two", "Ctrl+V", QStringLiteral("true ^\n\rfalse"), QStringLiteral("true ^  false"));
  row("an empty line", "Ctrl+V", QStringLiteral("true ^\r\n\r\nfalse"), QStringLiteral("true ^  false"));
  row("line separator", "Ctrl+V", QStringLiteral(u"true ^\u2028false"), held);
  row("paragraph separator", "Ctrl+V", QStringLiteral(u"true ^\u2029false"), held);
  row("Shift+Insert", "Shift+Insert", crLf, held);
  row("context menu", "context menu", crLf, held);
  row("drop", "drop", crLf, held);
  row("input method", "input method", crLf, held);
  row("middle button", "middle button", crLf, held);
  row("Ctrl+Shift+Insert", "Ctrl+Shift+Insert", crLf, held);
}

// Text that comes into the field from outside, whichever way, comes as one line: the echo line of
// a Parse stays one line of the log.
void tst_Form1::pastesHoldOneLine() {
  QFETCH(QString, route);
  QFETCH(QString, text);
  QFETCH(QString, held);

  QLineEdit* field = fControls->ed_Bstring;
  const bool fromSelection =
      route == QLatin1String("middle button") || route == QLatin1String("Ctrl+Shift+Insert");
  if (fromSelection && !QApplication::clipboard()->supportsSelection())
    QSKIP("no selection to paste from here");
  Type(QString());
  QApplication::clipboard()->setText(text, fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
  const QPoint middle = field->rect().center();
  if (route == QLatin1String("Ctrl+V")) {
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
  } else if (route == QLatin1String("Shift+Insert")) {
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
  } else if (route == QLatin1String("Ctrl+Shift+Insert")) {
    QTest::keyClick(field, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
  } else if (route == QLatin1String("middle button")) {
    QTest::mouseClick(field, Qt::MiddleButton, Qt::NoModifier, middle);
  } else if (route == QLatin1String("context menu")) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, field->mapToGlobal(middle));
    QApplication::sendEvent(field, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text().startsWith(QLatin1String("&Paste\t"))) paste = action;
    }
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    paste->trigger();
    menu->close();
  } else if (route == QLatin1String("drop")) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
  } else {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(field, &commit);
  }

  QCOMPARE(field->text(), held);
  QTest::keyClick(field, Qt::Key_Return);
  QCOMPARE(LogLines(*fForm), QStringList({Echo(held), QStringLiteral("Evaluation Succeeded."),
                                          QStringLiteral("Return value: True")}));
}

QTEST_MAIN(tst_Form1)
#include "form1_test.moc"
