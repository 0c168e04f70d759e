// The window under hostile input, pasted as a user pastes it: expressions of megabytes, runs of a
// million brackets, characters outside Windows-1252 and outside the basic plane, every character
// of the code page, line breaks that would forge lines of the log, and answers of 255 characters
// and more in the value prompt.
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "ansi_text.h"
#include "booleval.h"
#include "dialog_catcher.h"
#include "form1.h"
#include "form_controls.h"

namespace {

const QString kFailed = QStringLiteral("Evaluation failed with message: ");
const QString kNoSelection;  // selectionStart -1: nothing selected

QStringList LogLines(const TForm1& form) {
  const QString text = TFormControls(form).Memo1->toPlainText();
  return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QString Echo(const QString& expression) {
  return QStringLiteral("Evaluating :\"") + expression + QLatin1Char('"');
}

QStringList Success(const char* word) {
  return {QStringLiteral("Evaluation Succeeded."), QStringLiteral("Return value: ") + QLatin1String(word)};
}

QStringList Failure(const QString& message) { return {kFailed, message}; }

QString Repeat(const QString& piece, qsizetype count) {
  QString text;
  text.reserve(piece.size() * count);
  for (qsizetype i = 0; i < count; ++i) text += piece;
  return text;
}

// "FALSE & ¬FALSE ^ (TRUE & FALSE) ^ " repeated to about size characters.
QString Body(qsizetype size) {
  const QString piece = QStringLiteral(u"FALSE & \u00ACFALSE ^ (TRUE & FALSE) ^ ");
  return Repeat(piece, size / piece.size());
}

constexpr qsizetype kMegabyte = 1 << 20;

// The functions whose name ends in Slow take ten megabytes and run only when asked for.
bool SlowTestsAsked() { return !qEnvironmentVariableIsEmpty("TARNIVEL_SLOW_TESTS"); }
constexpr char kSlowSkipped[] = "slow: runs with TARNIVEL_SLOW_TESTS=1";

// The columns of pasteAndParse.
void AddPasteColumns() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("outcome");  // the log after the echo line
  QTest::addColumn<int>("selectionStart");   // UTF-16 index in the field, -1 for none
  QTest::addColumn<QString>("selected");
}

// Pixels of the field drawn in its selection's colour: none when the selected text is off screen.
int HighlightedPixels(QWidget* field) {
  const QImage image = field->grab().toImage();
  const QRgb highlight = field->palette().color(QPalette::Active, QPalette::Highlight).rgb();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == highlight ? 1 : 0;
  }
  return count;
}

// Whether the field shows some of its selection: at least half a character cell in its colour.
bool SelectionShown(QLineEdit* field) {
  const QFontMetrics metrics(field->font());
  return HighlightedPixels(field) >= metrics.horizontalAdvance(QLatin1Char('x')) * metrics.height() / 2;
}

// Puts text on the clipboard and pastes it over the whole text of field.
void Paste(QWidget* field, const QString& text) {
  QApplication::clipboard()->setText(text);
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

class tst_Hostile : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void pasteAndParse_data();
  void pasteAndParse();
  void pasteAndParseSlow_data();
  void pasteAndParseSlow();
  void everyCharacterOfTheCodePage_data();
  void everyCharacterOfTheCodePage();
  void pastedLineBreaksForgeNoLogLines_data();
  void pastedLineBreaksForgeNoLogLines();
  void longTextScrollsToTheCursor_data();
  void longTextScrollsToTheCursor();
  void longTextScrollsToTheCursorSlow_data();
  void longTextScrollsToTheCursorSlow();
  void longAnswers_data();
  void longAnswers();
  void logWrapsAtBlanksAfterAnUnbreakableRun();

 private:
  // Pastes text into the expression field, where it becomes held, and presses Parse with the mouse.
  void PasteAndClickParse(const QString& text, const QString& held);
  void PasteAndClickParse(const QString& text) { PasteAndClickParse(text, text); }

  std::unique_ptr<TForm1> fForm;
  std::unique_ptr<TFormControls> fControls;
  std::unique_ptr<TDialogCatcher> fDialogs;
};

void tst_Hostile::init() {
  fDialogs = std::make_unique<TDialogCatcher>();
  fForm = std::make_unique<TForm1>();
  fControls = std::make_unique<TFormControls>(*fForm);
  QVERIFY2(fControls->Missing().isEmpty(), qPrintable(fControls->Missing().join(QLatin1Char(' '))));
  ShowActive(*fForm);
}

void tst_Hostile::cleanup() {
  fControls.reset();
  fForm.reset();
  CheckEverythingAnsweredAndClosed(*fDialogs);
  fDialogs.reset();
}

void tst_Hostile::PasteAndClickParse(const QString& text, const QString& held) {
  QLineEdit* field = fControls->ed_Bstring;
  QTest::mouseClick(field, Qt::LeftButton);
  Paste(field, text);
  QVERIFY(field->text() == held);  // not QCOMPARE: it would print megabytes on a failure
  QTest::mouseClick(fControls->Button1, Qt::LeftButton);
}

void tst_Hostile::pasteAndParse_data() {
  AddPasteColumns();
  constexpr qsizetype kMillion = 1'000'000;
  const QString body = Body(kMegabyte);
  auto at = [](qsizetype position) { return QString::number(position); };

  QTest::newRow("1 MB, True") << body + QStringLiteral(u"\u00ACFALSE") << Success("True") << -1
                              << kNoSelection;
  QTest::newRow("1 MB, its last character at fault")
      << body + QLatin1Char('1') << Failure("Syntax error at " + at(body.size() + 1)) << int(body.size())
      << QStringLiteral("1");
  QTest::newRow("1 MB after a ')' too many") << QLatin1Char(')') + body + QStringLiteral("TRUE")
                                             << Failure("Parenthesis error at 1") << 0 << QStringLiteral(")");

  // Each emoji is two UTF-16 units but one character: positions and indexes part ways.
  const QString wide = Repeat(QStringLiteral(u"\U0001F600\u4E2D "), kMegabyte / 4);
  QTest::newRow("1 MB of emoji and CJK before a ')' too many")
      << wide + QLatin1Char(')') << Failure("Parenthesis error at " + at(wide.size() / 4 * 3 + 1))
      << int(wide.size()) << QStringLiteral(")");

  const QString opens(kMillion, QLatin1Char('('));
  const QString closes(kMillion, QLatin1Char(')'));
  QTest::newRow("a million '('") << opens << Failure("Unmatched Parenthesis error at 1000001")
                                 << int(kMillion - 1) << QStringLiteral("(");
  QTest::newRow("a million ')'") << closes << Failure("Parenthesis error at 1") << 0 << QStringLiteral(")");
  QTest::newRow("a million nested brackets")
      << opens + QStringLiteral("TRUE") + closes << Success("True") << -1 << kNoSelection;
  QTest::newRow("a million '(' and as many ')'")
      << opens + closes << Failure("Syntax error at 1000001") << int(kMillion) << QStringLiteral(")");

  QTest::newRow("many scripts before a ')' too many")
      << QStringLiteral(u"\u4E2D\U0001F600\u05D0\u200D\uFEFF\u0301)") << Failure("Parenthesis error at 7")
      << 7 << QStringLiteral(")");
  QTest::newRow("lone surrogates count one character each")
      << QString(QChar(0xDC00)) + QChar(0xD800) + QLatin1Char(')') << Failure("Parenthesis error at 3") << 2
      << QStringLiteral(")");
  QTest::newRow("CJK outside the basic plane at fault")
      << QStringLiteral(u"\u00AC(TRUE) ^ \U00020000") << Failure("Syntax error at 11") << 10
      << QStringLiteral(u"\U00020000");
  QTest::newRow("a blank after emoji")
      << QStringLiteral(u"\U0001F600\U0001F600 ") << Failure("Leading or trailing whitespace detected") << 4
      << QStringLiteral(" ");
}

// Whatever is pasted ends as a result or as a failure with the character at fault selected and
// on screen; a Parse pressed by a click moves the focus back into the field for a failure.
void tst_Hostile::pasteAndParse() {
  QFETCH(QString, text);
  QFETCH(QStringList, outcome);
  QFETCH(int, selectionStart);
  QFETCH(QString, selected);

  PasteAndClickParse(text);

  QCOMPARE(LogLines(*fForm).mid(1), outcome);
  QVERIFY(LogLines(*fForm).first() == Echo(text));
  QVERIFY(fControls->ed_Bstring->text() == text);
  QCOMPARE(fControls->ed_Bstring->selectionStart(), selectionStart);
  QCOMPARE(fControls->ed_Bstring->selectedText(), selected);
  QTRY_COMPARE(QApplication::focusWidget(), selectionStart < 0
                                                ? static_cast<QWidget*>(fControls->Button1)
                                                : static_cast<QWidget*>(fControls->ed_Bstring));
  if (selectionStart >= 0) QVERIFY(SelectionShown(fControls->ed_Bstring));
}

// The paste of ten megabytes, which runs only when TARNIVEL_SLOW_TESTS is set: CTest runs the slow
// functions on their own, as main_window.hostile_test.slow, labelled slow.
void tst_Hostile::pasteAndParseSlow_data() {
  if (!SlowTestsAsked()) QSKIP(kSlowSkipped);
  AddPasteColumns();
  const QString tenMegabytes = Body(10 * kMegabyte);
  QTest::newRow("10 MB, its last character at fault")
      << tenMegabytes + QLatin1Char('1')
      << Failure("Syntax error at " + QString::number(tenMegabytes.size() + 1)) << int(tenMegabytes.size())
      << QStringLiteral("1");
}

void tst_Hostile::pasteAndParseSlow() { pasteAndParse(); }

void tst_Hostile::everyCharacterOfTheCodePage_data() {
  QTest::addColumn<QString>("character");
  QTest::addColumn<QString>("held");  // what the field holds after the paste
  QTest::addColumn<int>("byte");      // a byte that the evaluator treats as it must treat held
  for (int byte = 0; byte < 256; ++byte) {
    const QString windows1252 = DecodeWindows1252(std::string(1, static_cast<char>(byte)));
    // A pasted line break comes in as a blank.
    if (byte == '\r' || byte == '\n') {
      QTest::addRow("0x%02X in Windows-1252", byte) << windows1252 << QStringLiteral(" ") << int(' ');
      continue;
    }
    QTest::addRow("0x%02X in Windows-1252", byte) << windows1252 << windows1252 << byte;
    // Latin-1's C1 controls have no Windows-1252 form: outside the language like the bytes 0x80
    // to 0x9F, none of which is in it.
    if (windows1252 != QChar(byte))
      QTest::addRow("U+%04X", byte) << QString(QChar(byte)) << QString(QChar(byte)) << byte;
  }
}

// Alone and inside an expression, each character gives the evaluator's outcome for its byte, and
// a failure selects the character that the evaluator names. The echo stays one line of the log,
// whose text box shows a no-break space as a blank.
void tst_Hostile::everyCharacterOfTheCodePage() {
  QFETCH(QString, character);
  QFETCH(QString, held);
  QFETCH(int, byte);
  const std::string code(1, static_cast<char>(byte));
  const QStringList pasted = {character, QStringLiteral("TRUE &") + character + QStringLiteral(" TRUE")};
  const QStringList texts = {held, QStringLiteral("TRUE &") + held + QStringLiteral(" TRUE")};
  const std::string expressions[] = {code, "TRUE &" + code + " TRUE"};

  std::size_t asked = 0;
  for (int i = 0; i < 2; ++i) {
    const QString& text = texts[i];
    TBooleanEvaluator reference;
    reference.OnGetValue = [&](const std::string&, bool&, bool& value) {
      fDialogs->Then(TDialogCatcher::Type(QStringLiteral("true")));
      ++asked;
      value = true;
    };
    bool result = false;
    const bool failed = reference.Evaluate(expressions[i], result);

    PasteAndClickParse(pasted[i], text);

    const QStringList log = LogLines(*fForm);
    QVERIFY(log.size() >= 3);
    QCOMPARE(log.first(), Echo(QString(text).replace(QChar(QChar::Nbsp), QLatin1Char(' '))));
    QCOMPARE(log.mid(log.size() - 2), failed ? Failure(QString::fromStdString(reference.ErrorMessage()))
                                             : Success(result ? "True" : "False"));
    QCOMPARE(fDialogs->Shown().size(), asked);
    QCOMPARE(fControls->ed_Bstring->text(), text);
    if (!failed) {
      QVERIFY(!fControls->ed_Bstring->hasSelectedText());
      continue;
    }
    // The whitespace failure names no character: the leading blank is selected, else the last.
    const int position = reference.ErrorPos();
    const int index = position > 0                                           ? position - 1
                      : static_cast<unsigned char>(expressions[i][0]) <= ' ' ? 0
                                                                             : int(text.size()) - 1;
    QTRY_COMPARE(QApplication::focusWidget(), fControls->ed_Bstring);
    QCOMPARE(fControls->ed_Bstring->selectionStart(), index);
    QCOMPARE(fControls->ed_Bstring->selectedText(), text.mid(index, 1));
  }
}

void tst_Hostile::pastedLineBreaksForgeNoLogLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("held");
  const QString held = QStringLiteral("x\" Evaluation Succeeded. Return value: True");
  QTest::newRow("LF") << QStringLiteral("x\"\nEvaluation Succeeded.\nReturn value: True") << held;
  QTest::newRow("CR LF") << QStringLiteral("x\"\r\nEvaluation Succeeded.\r\nReturn value: True") << held;
  QTest::newRow("CR") << QStringLiteral("x\"\rEvaluation Succeeded.\rReturn value: True") << held;
  QTest::newRow("paragraph separator")
      << QStringLiteral(u"x\"\u2029Evaluation Succeeded.\u2029Return value: True") << held;
  QTest::newRow("line separator") << QStringLiteral(u"x\"\u2028Evaluation Succeeded.\u2028Return value: True")
                                  << held;
}

// A pasted expression that would end its echo line and write lines of its own into the log
// stays one line: the log shows its echo and the failure, nothing that looks like a success.
void tst_Hostile::pastedLineBreaksForgeNoLogLines() {
  QFETCH(QString, text);
  QFETCH(QString, held);

  PasteAndClickParse(text, held);

  QCOMPARE(LogLines(*fForm), QStringList(Echo(held)) + Failure(QStringLiteral("Syntax error at 2")));
  QCOMPARE(fControls->ed_Bstring->selectedText(), QStringLiteral("\""));
}

void tst_Hostile::longTextScrollsToTheCursor_data() {
  QTest::addColumn<int>("length");
  QTest::newRow("2 MB") << (2 << 20);
}

// However long the text, the field scrolls to the cursor: what the keys select is on screen, and
// a click lands on the character under the mouse.
void tst_Hostile::longTextScrollsToTheCursor() {
  QFETCH(int, length);
  QLineEdit* field = fControls->ed_Bstring;
  const QString text = Body(length);
  QTest::mouseClick(field, Qt::LeftButton);
  Paste(field, text);

  QTest::keyClick(field, Qt::Key_Home);
  QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(field->selectionStart(), 0);
  QVERIFY(SelectionShown(field));

  QTest::keyClick(field, Qt::Key_End);
  QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
  QCOMPARE(field->selectionStart(), int(text.size()) - 1);
  QVERIFY(SelectionShown(field));

  // A Shift+click at the left edge selects from there to the end: the characters on screen.
  QTest::keyClick(field, Qt::Key_End);
  QTest::mouseClick(field, Qt::LeftButton, Qt::ShiftModifier, QPoint(6, field->height() / 2));
  const QString selected = field->selectedText();
  const int onScreen = field->width() / QFontMetrics(field->font()).horizontalAdvance(QLatin1Char('x'));
  QVERIFY2(selected.size() > onScreen / 2 && selected.size() <= onScreen,
           qPrintable(QString::number(selected.size())));
  QVERIFY(text.endsWith(selected));
  QVERIFY(SelectionShown(field));
}

// Ten megabytes, which run only when TARNIVEL_SLOW_TESTS is set (main_window.hostile_test.slow).
void tst_Hostile::longTextScrollsToTheCursorSlow_data() {
  if (!SlowTestsAsked()) QSKIP(kSlowSkipped);
  QTest::addColumn<int>("length");
  QTest::newRow("10 MB") << (10 << 20);
}

void tst_Hostile::longTextScrollsToTheCursorSlow() { longTextScrollsToTheCursor(); }

void tst_Hostile::longAnswers_data() {
  QTest::addColumn<QString>("answer");
  QTest::addColumn<bool>("typed");     // typed key by key, else pasted
  QTest::addColumn<QString>("field");  // what the prompt's field then holds
  const QString x255(255, QLatin1Char('x'));
  const QString blanks(1 << 20, QLatin1Char(' '));
  QTest::newRow("255 characters typed") << x255 << true << x255;
  QTest::newRow("255 characters pasted") << x255 << false << x255;
  QTest::newRow("256 characters pasted") << x255 + QLatin1Char('y') << false << x255;
  QTest::newRow("a megabyte pasted") << QString(1 << 20, QLatin1Char('x')) << false << x255;
  QTest::newRow("TRUE and 251 blanks pasted")
      << QStringLiteral("TRUE") + blanks.left(251) << false << QStringLiteral("TRUE") + blanks.left(251);
  QTest::newRow("TRUE and a megabyte of blanks pasted")
      << QStringLiteral("TRUE") + blanks << false << QStringLiteral("TRUE") + blanks.left(251);
  QTest::newRow("FALSE and a line end pasted")
      << QStringLiteral("FALSE\n") << false << QStringLiteral("FALSE\n");
  QTest::newRow("TRUE and a NUL pasted")
      << QStringLiteral("TRUE") + QChar(0) << false << QStringLiteral("TRUE") + QChar(0);
  // The field counts UTF-16 units, and cuts the pair of an emoji that straddles the limit.
  QTest::newRow("an emoji across the limit") << QString(254, QLatin1Char('x')) + QStringLiteral(u"\U0001F600")
                                             << false << QString(254, QLatin1Char('x')) + QChar(0xD83D);
}

// An answer of 255 characters or more, cut to 255 or not, is neither TRUE nor FALSE: the
// question is asked again, with FALSE pre-filled.
void tst_Hostile::longAnswers() {
  QFETCH(QString, answer);
  QFETCH(bool, typed);
  QFETCH(QString, field);

  QString held;
  fDialogs->Then([&](QDialog* dialog) {
    QWidget* value = dialog->focusWidget();
    if (typed) {
      TypeText(value, answer);
    } else {
      QApplication::clipboard()->setText(answer);
      QTest::keyClick(value, Qt::Key_V, Qt::ControlModifier);
    }
    held = qobject_cast<QLineEdit*>(value)->text();
    QTest::keyClick(value, Qt::Key_Return);
  });
  fDialogs->Then(TDialogCatcher::Type(QStringLiteral("true")));
  PasteAndClickParse(QStringLiteral("door"));

  QCOMPARE(held.size(), field.size());
  QVERIFY(held == field);
  QCOMPARE(fDialogs->Shown().size(), std::size_t(2));
  QCOMPARE(fDialogs->Shown()[1].fieldSelection, QStringLiteral("FALSE"));
  QCOMPARE(LogLines(*fForm), QStringList(Echo(QStringLiteral("door"))) + Success("True"));
}

// A run with no place to break a line is wrapped anywhere in the log; the next Parse wraps its
// echo at blanks again, as a text box does.
void tst_Hostile::logWrapsAtBlanksAfterAnUnbreakableRun() {
  PasteAndClickParse(QString(1'000'000, QLatin1Char('(')));
  QCOMPARE(LogLines(*fForm).last(), QStringLiteral("Unmatched Parenthesis error at 1000001"));

  const QString words = Repeat(QStringLiteral("TRUE & FALSE ^ "), 20) + QStringLiteral("TRUE");
  PasteAndClickParse(words);
  QCOMPARE(LogLines(*fForm), QStringList(Echo(words)) + Success("True"));
  const QTextBlock echo = fControls->Memo1->document()->firstBlock();
  const QTextLayout* layout = echo.layout();
  QVERIFY(layout->lineCount() > 2);
  for (int i = 0; i + 1 < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    QCOMPARE(echo.text().at(line.textStart() + line.textLength() - 1), QLatin1Char(' '));
  }
}

QTEST_MAIN(tst_Hostile)
#include "hostile_test.moc"
