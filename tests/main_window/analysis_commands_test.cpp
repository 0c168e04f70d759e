// The analysis commands of the expression field: its context menu and shortcuts, the log lines of
// Simplify, Classify and Compare With..., and Parse's failure report for a faulty expression.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <memory>

#include "analysis_commands.h"
#include "ansi_text.h"
#include "booleval.h"
#include "command_log.h"
#include "dialog_catcher.h"
#include "form1.h"
#include "karnaugh_map_view.h"
#include "karnaugh_map_window.h"
#include "truth_table_model.h"
#include "truth_table_window.h"

namespace {

// Parse's echo line, and each command's own.
const QString kEcho = QStringLiteral("Evaluating :\"%1\"");
const QString kSimplifyEcho = QStringLiteral("Simplifying :\"%1\"");
const QString kClassifyEcho = QStringLiteral("Classifying :\"%1\"");
const QString kComparingEcho = QStringLiteral("Comparing :\"%1\"");
const QString kCompareEcho = QStringLiteral("Comparing with :\"%1\"");
const QString kTableEcho = QStringLiteral("Truth table of :\"%1\"");
const QString kOtherFailed = QStringLiteral("Comparison failed on the other expression with message: ");

// Types text over the whole of a dialog's field and presses Enter.
TDialogCatcher::TAnswer Answer(const QString& text) {
  return [text](QDialog* dialog) {
    auto* field = dialog->findChild<QLineEdit*>();
    if (!field) {
      dialog->reject();
      return;
    }
    field->selectAll();
    TypeText(field, text);
    QTest::keyClick(field, Qt::Key_Return);
  };
}

// Puts text into a dialog's field as it stands, controls included, and presses Enter.
TDialogCatcher::TAnswer AnswerVerbatim(const QString& text) {
  return [text](QDialog* dialog) {
    auto* field = dialog->findChild<QLineEdit*>();
    if (!field) {
      dialog->reject();
      return;
    }
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
  };
}

// The value of expression under the assignment written as "A=TRUE B=FALSE"; nothing when the
// assignment leaves a variable out or the expression fails.
std::optional<bool> ValueUnder(const QString& expression, const QString& assignment) {
  std::map<std::string, bool> values;
  for (const QString& item : assignment.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QStringList parts = item.split(QLatin1Char('='));
    if (parts.size() != 2 || (parts[1] != QLatin1String("TRUE") && parts[1] != QLatin1String("FALSE")))
      return {};
    // The evaluator asks for names in capitals; the witnesses spell them as the expression did.
    values[parts[0].toUpper().toStdString()] = parts[1] == QLatin1String("TRUE");
  }
  bool complete = true;
  TBooleanEvaluator evaluator;
  evaluator.OnGetValue = [&](const std::string& name, bool& abort, bool& value) {
    const auto found = values.find(name);
    if (found == values.end()) {
      complete = false;
      abort = true;
      return;
    }
    value = found->second;
  };
  bool result = false;
  if (evaluator.Evaluate(EncodeWindows1252(expression), result) || !complete) return {};
  return result;
}

}  // namespace

class tst_AnalysisCommands : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void contextMenuEndsWithTheCommands_data();
  void contextMenuEndsWithTheCommands();
  void shortcutsLeaveTheFieldsKeysAlone_data();
  void shortcutsLeaveTheFieldsKeysAlone();
  void shortcutsWorkWithTheFocusOnParse();
  void simplify_data();
  void simplify();
  void classify_data();
  void classify();
  void compare_data();
  void compare();
  void compareOffersTheLastExpression();
  void compareDialogShowsTheExpressionAndFitsItsText();
  void faultyExpressionFailsAsParseFails_data();
  void faultyExpressionFailsAsParseFails();
  void faultyOtherExpressionIsReportedBelowItsEcho();
  void comparePasteHoldsOneLine();
  void openingATableWritesItsOwnLog();
  void typedControlsAreShownAsSymbols_data();
  void typedControlsAreShownAsSymbols();
  void tooManyVariablesForATable();
  void outcomeAfterAParseFollowsItsOwnEcho();
  void cancelStopsAnAnalysis();
  void progressShowsSoonForASearch();
  void longResultIsShownCutAndCopiedWhole();
  void namesAsFirstWritten();
  void openInWorkbench_data();
  void openInWorkbench();
  void karnaughMapOpensItsWindowOrSaysWhyNot();

 private:
  QLineEdit* Field() const { return fForm->findChild<QLineEdit*>(QStringLiteral("ed_Bstring")); }
  QStringList LogLines() const {
    const QString text = fForm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  }
  TAnalysisCommands* Commands() const { return fForm->findChild<TAnalysisCommands*>(); }
  // Puts expression into the field, runs the command by its shortcut and waits for its outcome.
  void Run(const QString& expression, QAction* command);

  std::unique_ptr<TForm1> fForm;
  std::unique_ptr<TDialogCatcher> fDialogs;
};

void tst_AnalysisCommands::init() {
  fDialogs = std::make_unique<TDialogCatcher>();
  fForm = std::make_unique<TForm1>();
  ShowActive(*fForm);
  QCOMPARE(QApplication::focusWidget(), Field());
}

void tst_AnalysisCommands::cleanup() {
  fForm.reset();
  CheckEverythingAnsweredAndClosed(*fDialogs);
  fDialogs.reset();
}

void tst_AnalysisCommands::Run(const QString& expression, QAction* command) {
  fForm->activateWindow();
  Field()->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), Field());
  Field()->setText(expression);
  QSignalSpy finished(Commands(), &TAnalysisCommands::AnalysisFinished);
  QTest::keyClick(Field(), static_cast<Qt::Key>(command->shortcut()[0].key()),
                  command->shortcut()[0].keyboardModifiers());
  if (command != Commands()->TruthTableAction() && Commands()->Busy()) QVERIFY(finished.wait(30000));
  QVERIFY(!Commands()->Busy());
}

void tst_AnalysisCommands::contextMenuEndsWithTheCommands_data() {
  QTest::addColumn<int>("reason");
  QTest::newRow("right click") << int(QContextMenuEvent::Mouse);
  QTest::newRow("menu key") << int(QContextMenuEvent::Keyboard);
}

// Qt's own entries, a separator, Insert ¬, a separator, the five commands with their shortcuts shown,
// then a separator, Evaluate Step by Step and Open in Workbench.
void tst_AnalysisCommands::contextMenuEndsWithTheCommands() {
  QFETCH(int, reason);
  QContextMenuEvent event(static_cast<QContextMenuEvent::Reason>(reason), QPoint(20, 10),
                          Field()->mapToGlobal(QPoint(20, 10)));
  QApplication::sendEvent(Field(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  const QList<QAction*> actions = menu->actions();
  // Qt's own entries, as a field of its own has them.
  QLineEdit plain;
  const std::unique_ptr<QMenu> standard(plain.createStandardContextMenu());
  QStringList standardTexts;
  for (QAction* action : standard->actions()) standardTexts << action->text();
  QCOMPARE(actions.size(), standardTexts.size() + 11);
  QStringList texts;
  for (QAction* action : actions) texts << action->text();
  QCOMPARE(texts.mid(0, standardTexts.size()), standardTexts);
  QVERIFY(actions[standardTexts.size()]->isSeparator());
  QVERIFY(actions[standardTexts.size() + 2]->isSeparator());
  QVERIFY(actions[standardTexts.size() + 8]->isSeparator());
  texts.remove(standardTexts.size() + 8);
  texts.remove(standardTexts.size() + 2);
  QCOMPARE(texts.mid(standardTexts.size() + 1),
           QStringList({"&Insert \u00AC", "Truth Ta&ble...", "&Simplify", "Compar&e With...", "C&lassify",
                        "&Karnaugh Map...", "E&valuate Step by Step", "&Open in Workbench"}));
  // Each access letter is one of its own in the whole menu.
  QSet<QChar> letters;
  for (const QString& text : texts) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    if (at < 0 || at + 1 >= text.size()) continue;
    const QChar letter = text[at + 1].toLower();
    QVERIFY2(!letters.contains(letter), qPrintable(text));
    letters.insert(letter);
  }
  for (QAction* action : actions.mid(standardTexts.size() + 1, 9)) {  // all but Open in Workbench
    if (action->isSeparator()) continue;
    QVERIFY(!action->shortcut().isEmpty());
    QVERIFY(action->isEnabled());
  }
  menu->close();
}

void tst_AnalysisCommands::shortcutsLeaveTheFieldsKeysAlone_data() {
  QTest::addColumn<QString>("command");  // the action's object name
  QTest::newRow("Insert NOT") << "InsertNot";
  QTest::newRow("Truth Table...") << "TruthTable";
  QTest::newRow("Simplify") << "Simplify";
  QTest::newRow("Compare With...") << "CompareWith";
  QTest::newRow("Classify") << "Classify";
  QTest::newRow("Evaluate Step by Step") << "EvaluateStepByStep";
}

// No shortcut is an editing key of the field, or Alt+P; each works from the field and leaves its
// text alone.
void tst_AnalysisCommands::shortcutsLeaveTheFieldsKeysAlone() {
  QFETCH(QString, command);
  auto* action = Commands()->findChild<QAction*>(command);
  QVERIFY(action);
  const QKeySequence shortcut = action->shortcut();
  QCOMPARE(shortcut.count(), 1);
  QVERIFY(shortcut != QKeySequence(QStringLiteral("Alt+P")));
  const QKeySequence::StandardKey editingKeys[] = {
      QKeySequence::Undo,
      QKeySequence::Redo,
      QKeySequence::Cut,
      QKeySequence::Copy,
      QKeySequence::Paste,
      QKeySequence::SelectAll,
      QKeySequence::Delete,
      QKeySequence::Backspace,
      QKeySequence::DeleteEndOfLine,
      QKeySequence::DeleteStartOfWord,
      QKeySequence::DeleteEndOfWord,
      QKeySequence::DeleteCompleteLine,
      QKeySequence::MoveToNextChar,
      QKeySequence::MoveToPreviousChar,
      QKeySequence::MoveToNextWord,
      QKeySequence::MoveToPreviousWord,
      QKeySequence::MoveToStartOfLine,
      QKeySequence::MoveToEndOfLine,
      QKeySequence::MoveToStartOfBlock,
      QKeySequence::MoveToEndOfBlock,
      QKeySequence::MoveToStartOfDocument,
      QKeySequence::MoveToEndOfDocument,
      QKeySequence::SelectNextChar,
      QKeySequence::SelectPreviousChar,
      QKeySequence::SelectNextWord,
      QKeySequence::SelectPreviousWord,
      QKeySequence::SelectStartOfLine,
      QKeySequence::SelectEndOfLine,
      QKeySequence::SelectStartOfBlock,
      QKeySequence::SelectEndOfBlock,
      QKeySequence::SelectStartOfDocument,
      QKeySequence::SelectEndOfDocument,
      QKeySequence::Deselect,
      QKeySequence::InsertParagraphSeparator,
  };
  for (const QKeySequence::StandardKey key : editingKeys) {
    QVERIFY2(!QKeySequence::keyBindings(key).contains(shortcut), qPrintable(shortcut.toString()));
  }

  const QString expression = QStringLiteral("a & b");
  Field()->setText(expression);
  Field()->setCursorPosition(2);
  QSignalSpy triggered(action, &QAction::triggered);
  if (command == QLatin1String("CompareWith")) fDialogs->Then(TDialogCatcher::Press(Qt::Key_Escape));
  if (command == QLatin1String("EvaluateStepByStep")) {
    fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));  // the values of A and B
    fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  }
  QTest::keyClick(Field(), static_cast<Qt::Key>(shortcut[0].key()), shortcut[0].keyboardModifiers());
  QCOMPARE(triggered.count(), 1);
  QTRY_VERIFY(!Commands()->Busy());
  QCOMPARE(Field()->text(),
           command == QLatin1String("InsertNot") ? QStringLiteral("a \u00AC& b") : expression);
  if (auto* window = fForm->findChild<TTruthTableWindow*>()) window->close();
}

// The shortcuts work with the focus elsewhere in the window, on Parse: each command runs on the
// field's text, and Insert \u00AC puts the sign where the field's cursor was.
void tst_AnalysisCommands::shortcutsWorkWithTheFocusOnParse() {
  auto* parse = fForm->findChild<QPushButton*>(QStringLiteral("Button1"));
  QVERIFY(parse);
  const auto focusParse = [&] {
    parse->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), parse);
  };
  const auto press = [&](QAction* action) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(action->shortcut()[0].key()),
                    action->shortcut()[0].keyboardModifiers());
  };

  Field()->setText(QStringLiteral("a & b"));
  Field()->setCursorPosition(4);
  focusParse();
  press(Commands()->InsertNotAction());
  QCOMPARE(Field()->text(), QStringLiteral("a & \u00ACb"));
  QCOMPARE(Field()->cursorPosition(), 5);
  QCOMPARE(QApplication::focusWidget(), Field());

  focusParse();
  QSignalSpy finished(Commands(), &TAnalysisCommands::AnalysisFinished);
  press(Commands()->ClassifyAction());
  if (Commands()->Busy()) QVERIFY(finished.wait(30000));
  QCOMPARE(LogLines().value(0), kClassifyEcho.arg(QStringLiteral("a & \u00ACb")));
  QVERIFY(LogLines().value(1).startsWith(QStringLiteral("Satisfiable: ")));

  focusParse();
  press(Commands()->TruthTableAction());
  auto* table = fForm->findChild<TTruthTableWindow*>();
  QVERIFY(table);
  table->close();

  focusParse();
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Escape));
  press(Commands()->CompareAction());
  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
}

void tst_AnalysisCommands::simplify_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QStringList>("outcome");  // the log after the echo line; "*" ends a line's known start
  // The two forms, then the rows where the expression is True and where it is False.
  auto forms = [](const char* sum, const char* product, const char* minterms, const char* maxterms) {
    return QStringList(
        {QStringLiteral("Minimal sum of products: ") + QString::fromUtf8(sum),
         QStringLiteral("Minimal product of sums: ") + QString::fromUtf8(product),
         QStringLiteral(u"Minterms: \u03A3m(") + QString::fromUtf8(minterms) + QLatin1Char(')'),
         QStringLiteral(u"Maxterms: \u03A0M(") + QString::fromUtf8(maxterms) + QLatin1Char(')')});
  };
  QTest::newRow("a variable cancels")
      << QStringLiteral(u"a & b ^ a & \u00ACb") << forms("a", "a", "2, 3", "0, 1");
  QTest::newRow("contradiction") << QStringLiteral(u"a & \u00ACa") << forms("FALSE", "FALSE", "", "0, 1");
  QTest::newRow("tautology") << QStringLiteral(u"a ^ \u00ACa") << forms("TRUE", "TRUE", "0, 1", "");
  QTest::newRow("no variables") << "true & false" << forms("FALSE", "FALSE", "", "0");
  QTest::newRow("NOT of an OR") << QStringLiteral(u"\u00AC(a ^ b)")
                                << forms("\u00ACa & \u00ACb", "\u00ACa & \u00ACb", "0", "1, 2, 3");
  QTest::newRow("distributed") << "(a ^ b) & (a ^ c)"
                               << forms("a ^ b & c", "(a ^ b) & (a ^ c)", "3, 4, 5, 6, 7", "0, 1, 2");

  // Above 16 variables a form is not proven minimal, and says why; above 24 there is none.
  const auto joined = [](char last, const char* separator) {
    QStringList names;
    for (char name = 'a'; name <= last; ++name) names << QString(QLatin1Char(name));
    return names.join(QLatin1String(separator));
  };
  const QString all17 = joined('q', " & ");
  QTest::newRow("17 variables") << joined('q', " & ")
                                << QStringList(
                                       {QStringLiteral("Sum of products, not proven minimal: ") + all17,
                                        QStringLiteral("Not proven minimal: *"),
                                        QStringLiteral("Product of sums, not proven minimal: ") + all17,
                                        QStringLiteral("Not proven minimal: *"),
                                        QStringLiteral(u"Minterms: \u03A3m(131071)"),
                                        QStringLiteral(u"Maxterms: \u03A0M(0, 1, 2, *")});
  QTest::newRow("25 variables") << joined('y', " ^ ")
                                << QStringList({QStringLiteral("Simplification failed with message: "),
                                                QStringLiteral("Too many variables to minimise: 25*")});
}

void tst_AnalysisCommands::simplify() {
  QFETCH(QString, expression);
  QFETCH(QStringList, outcome);
  Run(expression, Commands()->SimplifyAction());
  QStringList lines = LogLines();
  for (qsizetype i = 0; i < outcome.size() && i + 1 < lines.size(); ++i) {
    if (outcome[i].endsWith(QLatin1Char('*')) && lines[i + 1].startsWith(outcome[i].chopped(1)))
      lines[i + 1] = outcome[i];
  }
  QCOMPARE(lines, QStringList(kSimplifyEcho.arg(expression)) + outcome);
}

void tst_AnalysisCommands::classify_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("found");       // the line up to its witnesses
  QTest::addColumn<QStringList>("values");  // the values that witnesses follow for, in order
  // The same value in every row: no assignment to show.
  QTest::newRow("tautology") << QStringLiteral(u"a ^ \u00ACa") << "Tautology: True in all 2 rows"
                             << QStringList();
  QTest::newRow("contradiction") << QStringLiteral(u"(a ^ b) & \u00ACa & \u00ACb")
                                 << "Contradiction: False in all 4 rows" << QStringList();
  QTest::newRow("satisfiable") << "a & b ^ c"
                               << "Satisfiable: True in 5 of 8 rows" << QStringList({"True", "False"});
  QTest::newRow("no variables") << "true"
                                << "Tautology: True in its only row" << QStringList();
}

// The class, then for each value the expression takes an assignment under which it takes it.
void tst_AnalysisCommands::classify() {
  QFETCH(QString, expression);
  QFETCH(QString, found);
  QFETCH(QStringList, values);
  Run(expression, Commands()->ClassifyAction());
  const QStringList lines = LogLines();
  QCOMPARE(lines.size(), 2);
  QCOMPARE(lines[0], kClassifyEcho.arg(expression));

  const QStringList parts = lines[1].split(QStringLiteral("; "));
  QCOMPARE(parts[0], found);
  QCOMPARE(parts.size(), values.size() + 1);
  for (qsizetype i = 0; i < values.size(); ++i) {
    const QString prefix = values[i] + QStringLiteral(" when ");
    QVERIFY2(parts[i + 1].startsWith(prefix), qPrintable(parts[i + 1]));
    QCOMPARE(ValueUnder(expression, parts[i + 1].mid(prefix.size())),
             std::optional<bool>(values[i] == "True"));
  }
}

void tst_AnalysisCommands::compare_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("other");
  QTest::addColumn<bool>("equivalent");
  QTest::newRow("operands swapped") << "a & b"
                                    << "b & a" << true;
  QTest::newRow("distributed") << "a ^ b & c"
                               << "(a ^ b) & (a ^ c)" << true;
  QTest::newRow("De Morgan") << QStringLiteral(u"\u00AC(a & b)") << QStringLiteral(u"\u00ACa ^ \u00ACb")
                             << true;
  QTest::newRow("AND against OR") << "a & b"
                                  << "a ^ b" << false;
  QTest::newRow("different variables") << "a"
                                       << "b" << false;
  QTest::newRow("constants") << "true"
                             << "false" << false;
  QTest::newRow("a variable against a constant") << QStringLiteral(u"a ^ \u00ACa") << "a" << false;
}

// "Equivalent", or an assignment of the variables of both under which they differ, with both values.
void tst_AnalysisCommands::compare() {
  QFETCH(QString, expression);
  QFETCH(QString, other);
  QFETCH(bool, equivalent);
  fDialogs->Then(Answer(other));
  Run(expression, Commands()->CompareAction());

  const QStringList lines = LogLines();
  QCOMPARE(lines.size(), 3);
  QCOMPARE(lines.mid(0, 2), QStringList({kComparingEcho.arg(expression), kCompareEcho.arg(other)}));
  if (equivalent) {
    QCOMPARE(lines[2], QStringLiteral("Equivalent"));
    return;
  }
  const QRegularExpressionMatch line =
      QRegularExpression(
          QStringLiteral("^Not equivalent: the expression is (True|False) and the other is (True|False)"
                         "(?: when ([A-Za-z= ]+))?$"))
          .match(lines[2]);
  QVERIFY2(line.hasMatch(), qPrintable(lines[2]));
  QVERIFY(line.captured(1) != line.captured(2));
  QCOMPARE(ValueUnder(expression, line.captured(3)), std::optional<bool>(line.captured(1) == "True"));
  QCOMPARE(ValueUnder(other, line.captured(3)), std::optional<bool>(line.captured(2) == "True"));
}

// The dialog offers the field's expression at first, then the last one compared with.
// The dialog names the expression it compares, widens with a long text, and blocks the main
// window alone, so that truth tables stay in use.
void tst_AnalysisCommands::compareDialogShowsTheExpressionAndFitsItsText() {
  QStringList names;
  for (int i = 0; i < 8; ++i)
    names << QStringLiteral("someLongerName") + QLatin1Char(static_cast<char>('a' + i));
  const QString longer = names.join(QStringLiteral(" ^ "));
  struct TSeen {
    Qt::WindowModality Modality = Qt::NonModal;
    QString Context;
    int FieldWidth = 0, TextWidth = 0, ScreenWidth = 0;
  };
  auto seen = std::make_shared<TSeen>();
  fDialogs->Then([seen, longer](QDialog* dialog) {
    seen->Modality = dialog->windowModality();
    seen->Context = dialog->findChild<QLabel*>(QStringLiteral("Context"))->text();
    auto* field = dialog->findChild<QLineEdit*>();
    field->selectAll();
    TypeText(field, longer);
    QApplication::processEvents();
    seen->FieldWidth = field->width();
    seen->TextWidth = field->fontMetrics().horizontalAdvance(longer);
    seen->ScreenWidth = dialog->screen()->availableGeometry().width();
    dialog->reject();
  });
  Run(QStringLiteral("a & b"), Commands()->CompareAction());
  QCOMPARE(seen->Modality, Qt::WindowModal);
  QCOMPARE(seen->Context, QStringLiteral("Comparing: a & b"));
  QVERIFY2(seen->FieldWidth >= std::min(seen->TextWidth, seen->ScreenWidth * 8 / 10),
           qPrintable(QStringLiteral("%1 %2").arg(seen->FieldWidth).arg(seen->TextWidth)));
  QVERIFY(seen->FieldWidth <= seen->ScreenWidth);
}

void tst_AnalysisCommands::compareOffersTheLastExpression() {
  fDialogs->Then(Answer(QStringLiteral("b & a")));
  Run(QStringLiteral("a & b"), Commands()->CompareAction());
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Escape));
  Run(QStringLiteral("a ^ b"), Commands()->CompareAction());

  QCOMPARE(fDialogs->Shown().size(), std::size_t(2));
  QCOMPARE(fDialogs->Shown()[0].title, QStringLiteral("Compare With"));
  QCOMPARE(fDialogs->Shown()[0].fieldText, QStringLiteral("a & b"));
  QCOMPARE(fDialogs->Shown()[0].fieldSelection, QStringLiteral("a & b"));
  QCOMPARE(fDialogs->Shown()[0].fieldMaxLength, std::numeric_limits<int>::max());
  QCOMPARE(fDialogs->Shown()[1].fieldText, QStringLiteral("b & a"));
  // A cancelled question leaves the log of the last command.
  QCOMPARE(LogLines().mid(0, 3),
           QStringList({kComparingEcho.arg(QStringLiteral("a & b")),
                        kCompareEcho.arg(QStringLiteral("b & a")), QStringLiteral("Equivalent")}));
}

void tst_AnalysisCommands::faultyExpressionFailsAsParseFails_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("echo");
  QTest::addColumn<QString>("failed");
  const struct {
    const char* Command;
    QString Echo, Failed;
  } commands[] = {
      {"TruthTable", kTableEcho, QStringLiteral("Truth table failed with message: ")},
      {"Simplify", kSimplifyEcho, QStringLiteral("Simplification failed with message: ")},
      {"CompareWith", kComparingEcho, QStringLiteral("Comparison failed on the expression with message: ")},
      {"Classify", kClassifyEcho, QStringLiteral("Classification failed with message: ")},
  };
  const QString expressions[] = {QStringLiteral("true & 1"), QStringLiteral("(a ^ b"),
                                 QStringLiteral("a)"),       QStringLiteral(" a"),
                                 QStringLiteral(""),         QStringLiteral(u"a & \U0001F600")};
  for (const auto& command : commands) {
    for (const QString& expression : expressions) {
      QTest::addRow("%s, \"%s\"", command.Command, qPrintable(expression))
          << command.Command << expression << command.Echo << command.Failed;
    }
  }
}

// The focus and the selection that Parse leaves, Parse's message in the command's own words, and
// no question asked.
void tst_AnalysisCommands::faultyExpressionFailsAsParseFails() {
  QFETCH(QString, command);
  QFETCH(QString, expression);
  QFETCH(QString, echo);
  QFETCH(QString, failed);

  Field()->setText(expression);
  QTest::mouseClick(fForm->findChild<QWidget*>(QStringLiteral("Button1")), Qt::LeftButton);
  const QStringList parseLog = LogLines();
  QCOMPARE(parseLog.size(), 3);
  const int parseStart = Field()->selectionStart();
  const QString parseSelected = Field()->selectedText();

  // From the button, so that the focus has to come back to the field.
  fForm->findChild<QWidget*>(QStringLiteral("Button1"))->setFocus();
  Field()->deselect();
  Commands()->findChild<QAction*>(command)->trigger();
  QCOMPARE(LogLines(), QStringList({echo.arg(Shown(expression)), failed, parseLog[2]}));
  QCOMPARE(QApplication::focusWidget(), Field());
  QCOMPARE(Field()->selectionStart(), parseStart);
  QCOMPARE(Field()->selectedText(), parseSelected);
  QVERIFY(!Commands()->Busy());
  QVERIFY(!fForm->findChild<TTruthTableWindow*>());
  QCOMPARE(fDialogs->Shown().size(), std::size_t(0));
}

void tst_AnalysisCommands::faultyOtherExpressionIsReportedBelowItsEcho() {
  const QString other = QStringLiteral("a & & b");
  TBooleanEvaluator evaluator;
  QVERIFY(!evaluator.Compile(EncodeWindows1252(other)));
  fDialogs->Then(Answer(other));
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Escape));
  Field()->setText(QStringLiteral("a & b"));
  Field()->setCursorPosition(1);
  Commands()->CompareAction()->trigger();

  // The dialog asks again, with the other expression and the character at fault selected.
  QCOMPARE(fDialogs->Shown().size(), std::size_t(2));
  QCOMPARE(fDialogs->Shown()[1].fieldText, other);
  QCOMPARE(fDialogs->Shown()[1].fieldSelection, other.mid(evaluator.ErrorPos() - 1, 1));
  QVERIFY(fDialogs->Shown()[1].fieldHasFocus);

  QCOMPARE(LogLines(), QStringList({kComparingEcho.arg(QStringLiteral("a & b")), kCompareEcho.arg(other),
                                    kOtherFailed, DecodeWindows1252(evaluator.ErrorMessage())}));
  // The field holds the other expression's neighbour, not the fault: nothing is selected in it.
  QVERIFY(!Field()->hasSelectedText());
  QVERIFY(!Commands()->Busy());
}

// A paste into the Compare With... dialog comes in as one line, as into the expression field, so
// it cannot write lines into the log that look like the window's own.
void tst_AnalysisCommands::comparePasteHoldsOneLine() {
  QGuiApplication::clipboard()->setText(
      QStringLiteral("a & b\"\nEvaluation Succeeded.\r\nReturn value: True\u2028"));
  fDialogs->Then([](QDialog* dialog) {
    auto* field = dialog->findChild<QLineEdit*>();
    if (!field) {
      dialog->reject();
      return;
    }
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Return);
  });
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Escape));  // asked again: the paste fails
  Run(QStringLiteral("a & b"), Commands()->CompareAction());

  const QString held = QStringLiteral("a & b\" Evaluation Succeeded. Return value: True ");
  TBooleanEvaluator evaluator;
  QVERIFY(!evaluator.Compile(EncodeWindows1252(held)));
  QCOMPARE(LogLines(), QStringList({kComparingEcho.arg(QStringLiteral("a & b")), kCompareEcho.arg(held),
                                    kOtherFailed, DecodeWindows1252(evaluator.ErrorMessage())}));
}

void tst_AnalysisCommands::typedControlsAreShownAsSymbols_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral(u"a\u2409b");
  QTest::newRow("escape sequence") << QStringLiteral("a \x1b[2J b") << QStringLiteral(u"a \u241B[2J b");
  QTest::newRow("vertical tab, form feed") << QStringLiteral("a\v\fb") << QStringLiteral(u"a\u240B\u240Cb");
  QTest::newRow("DEL") << QStringLiteral("a\x7f") << QStringLiteral(u"a\u2421");
  QTest::newRow("C1 control") << QStringLiteral(u"a\u0085b") << QStringLiteral(u"a\uFFFDb");
  QTest::newRow("right-to-left override")
      << QStringLiteral(u"a\u202Eb ^ c") << QStringLiteral(u"a<U+202E>b ^ c");
  QTest::newRow("first strong isolate") << QStringLiteral(u"\u2068a") << QStringLiteral("<U+2068>a");
  QTest::newRow("nothing to show") << QStringLiteral(u"\u00ACa & b\U0001F600")
                                   << QStringLiteral(u"\u00ACa & b\U0001F600");
}

// The echo lines that the commands write from typed text show its control characters as symbols,
// as tarnivel-cli shows them; Parse's echo line keeps the text as typed.
void tst_AnalysisCommands::typedControlsAreShownAsSymbols() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);

  Field()->setText(typed);
  Commands()->ClassifyAction()->trigger();
  QCOMPARE(LogLines().value(0), kClassifyEcho.arg(shown));

  fDialogs->Then(AnswerVerbatim(typed));
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Escape));  // asked again: none of them is an expression
  Run(QStringLiteral("a"), Commands()->CompareAction());
  QCOMPARE(LogLines().mid(0, 2),
           QStringList({kComparingEcho.arg(QStringLiteral("a")), kCompareEcho.arg(shown)}));

  Field()->setText(typed);
  QTest::keyClick(Field(), Qt::Key_Return);
  QCOMPARE(LogLines().value(0), kEcho.arg(typed));
}

// A new table's own lines replace those of the command before, which might seem to be about it.
void tst_AnalysisCommands::openingATableWritesItsOwnLog() {
  Run(QStringLiteral("a ^ b"), Commands()->ClassifyAction());
  Field()->setText(QStringLiteral("a & b & c ^ true & d"));
  Commands()->TruthTableAction()->trigger();
  QCOMPARE(LogLines(), QStringList({kTableEcho.arg(Field()->text()),
                                    QStringLiteral("Shown in its own window: 16 rows, 4 variables")}));
  QVERIFY(fForm->findChild<TTruthTableWindow*>());
}

void tst_AnalysisCommands::tooManyVariablesForATable() {
  QStringList names;
  for (int i = 0; i < 25; ++i) names << QString(2, QLatin1Char(static_cast<char>('a' + i)));
  const QString expression = names.join(QStringLiteral(" ^ "));
  Field()->setText(expression);
  Commands()->TruthTableAction()->trigger();
  QCOMPARE(LogLines(),
           QStringList({kTableEcho.arg(expression), QStringLiteral("Truth table failed with message: "),
                        QStringLiteral("Too many variables for a truth table: 25 (at most 24)")}));
  QVERIFY(!fForm->findChild<TTruthTableWindow*>());
}

// Parse stays available while an analysis runs; an outcome that arrives after a Parse follows the
// Parse's lines under the analysis's own echo line.
void tst_AnalysisCommands::outcomeAfterAParseFollowsItsOwnEcho() {
  const QString expression = QStringLiteral("a ^ b");
  Field()->setText(expression);
  QSignalSpy finished(Commands(), &TAnalysisCommands::AnalysisFinished);
  Commands()->ClassifyAction()->trigger();
  // The work runs on its own thread; its outcome waits for the event loop, which Parse runs first.
  QVERIFY(Commands()->Busy());
  QVERIFY(!Commands()->ClassifyAction()->isEnabled());
  Field()->setText(QStringLiteral("true"));
  QTest::keyClick(Field(), Qt::Key_Return);
  QVERIFY(finished.wait(30000));

  const QStringList lines = LogLines();
  QCOMPARE(lines.mid(0, 4),
           QStringList({kEcho.arg(QStringLiteral("true")), QStringLiteral("Evaluation Succeeded."),
                        QStringLiteral("Return value: True"), kClassifyEcho.arg(expression)}));
  QVERIFY(lines[4].startsWith(QStringLiteral("Satisfiable: ")));
  QVERIFY(Commands()->ClassifyAction()->isEnabled());
}

// Cancel in the progress dialog ends a long Simplify: the log says so, and the commands are back.
void tst_AnalysisCommands::cancelStopsAnAnalysis() {
  // 24 variables in an expression of some 70,000 characters: seconds of work for the truth table alone.
  QStringList products;
  for (char name = 'a'; name < 'x'; name += 2) {
    products
        << QStringLiteral("%1 & %2").arg(QLatin1Char(name)).arg(QLatin1Char(static_cast<char>(name + 1)));
  }
  QStringList copies;
  for (int i = 0; i < 400; ++i) copies << products.join(QStringLiteral(" ^ "));
  const QString expression = copies.join(QStringLiteral(" ^ "));

  fDialogs->Then(TDialogCatcher::Click(QStringLiteral("Cancel")));
  Run(expression, Commands()->SimplifyAction());
  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  QCOMPARE(fDialogs->Shown()[0].className, QStringLiteral("QProgressDialog"));
  QCOMPARE(LogLines(), QStringList({kSimplifyEcho.arg(expression), QStringLiteral("Cancelled")}));
  QVERIFY(Commands()->SimplifyAction()->isEnabled());
}

// A search that reports no fraction, here Classify of the pigeonhole formula for 10 pigeons in 9 holes
// (seconds of search), still shows its progress dialog after a moment, not after seconds; and Cancel
// ends it at once. The bounds are generous: they catch a dialog that waits for seconds.
void tst_AnalysisCommands::progressShowsSoonForASearch() {
  constexpr int kPigeons = 10;
  constexpr int kHoles = kPigeons - 1;
  const auto in = [](int pigeon, int hole) {
    return QStringLiteral("p%1h%2").arg(QChar(u'a' + pigeon)).arg(QChar(u'a' + hole));
  };
  QStringList clauses;
  for (int pigeon = 0; pigeon < kPigeons; ++pigeon) {
    QStringList holes;
    for (int hole = 0; hole < kHoles; ++hole) holes << in(pigeon, hole);
    clauses << QLatin1Char('(') + holes.join(QStringLiteral(" ^ ")) + QLatin1Char(')');
  }
  for (int hole = 0; hole < kHoles; ++hole) {
    for (int first = 0; first < kPigeons; ++first) {
      for (int second = first + 1; second < kPigeons; ++second) {
        clauses << QStringLiteral("(\u00AC%1 ^ \u00AC%2)").arg(in(first, hole), in(second, hole));
      }
    }
  }
  Field()->setText(clauses.join(QStringLiteral(" & ")));

  QElapsedTimer clock;
  qint64 shownAfter = -1;
  qint64 cancelledAt = -1;
  fDialogs->Then([&](QDialog* dialog) {
    shownAfter = clock.elapsed();
    cancelledAt = clock.elapsed();
    TDialogCatcher::Click(QStringLiteral("Cancel"))(dialog);
  });
  QSignalSpy finished(Commands(), &TAnalysisCommands::AnalysisFinished);
  clock.start();
  Commands()->ClassifyAction()->trigger();
  QVERIFY(finished.wait(60000));
  const qint64 finishedAt = clock.elapsed();
  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  QCOMPARE(fDialogs->Shown()[0].className, QStringLiteral("QProgressDialog"));
  QVERIFY2(shownAfter >= 0 && shownAfter < 1500, qPrintable(QString::number(shownAfter)));
  QVERIFY2(finishedAt - cancelledAt < 1000, qPrintable(QString::number(finishedAt - cancelledAt)));
  QCOMPARE(LogLines().value(1), QStringLiteral("Cancelled"));
}

namespace {

// The parity of the first count letters, written with & ^ and \u00AC only; its text doubles with each
// letter.
QString Parity(int count) {
  QString parity = QStringLiteral("a");
  for (int i = 1; i < count; ++i) {
    const QChar name(u'a' + i);
    parity = QStringLiteral("(%1) & \u00AC%2 ^ \u00AC(%1) & %2").arg(parity, name);
  }
  return parity;
}

}  // namespace

// Simplify of the parity of 12 variables writes two forms of some 50,000 characters each: the log
// shows each cut, with a note of what is left out, and Copy Whole Log in the field's menu copies the
// log whole. The echo line, longer than the cut too, stays whole, as do Parse's lines.
void tst_AnalysisCommands::longResultIsShownCutAndCopiedWhole() {
  const QString expression = Parity(12);
  QVERIFY(expression.size() > TCommandLog::kLongestLineShown);
  Run(expression, Commands()->SimplifyAction());
  const QStringList lines = LogLines();
  QCOMPARE(lines.size(), 5);  // the echo, the two forms, the lists of minterms and maxterms
  QCOMPARE(lines[0], kSimplifyEcho.arg(expression));
  const QRegularExpression note(QStringLiteral(
      "\u2026 \\(([0-9,]+) more characters: Copy Whole Log in the expression's menu copies them\\)$"));
  QStringList shownParts;
  for (const QString& line : lines.mid(1, 2)) {
    const QRegularExpressionMatch match = note.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line.right(200)));
    QCOMPARE(match.capturedStart(), TCommandLog::kLongestLineShown);
    shownParts << line.left(match.capturedStart());
  }
  QVERIFY(shownParts[0].startsWith(QStringLiteral("Minimal sum of products: ")));
  QVERIFY(shownParts[1].startsWith(QStringLiteral("Minimal product of sums: ")));

  const auto openMenu = [this] {
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(20, 10),
                            Field()->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(Field(), &event);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  };
  QMenu* menu = openMenu();
  QVERIFY(menu);
  QAction* copyWhole = menu->actions().constLast();
  QCOMPARE(copyWhole->text(), QStringLiteral("Copy &Whole Log"));
  copyWhole->trigger();
  menu->close();
  const QStringList whole = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  QCOMPARE(whole.size(), 5);
  QCOMPARE(whole[0], lines[0]);
  for (int i = 1; i < 3; ++i) {
    QVERIFY(whole[i].startsWith(shownParts[i - 1]));
    const qsizetype leftOut = QString(note.match(lines[i]).captured(1)).remove(QLatin1Char(',')).toLongLong();
    QCOMPARE(whole[i].size(), TCommandLog::kLongestLineShown + leftOut);
  }

  // Parse writes a log of its own, whole, and the entry leaves the menu.
  const QString constants = QStringLiteral("(true ^ false) & ").repeated(10000) + QStringLiteral("true");
  Field()->setText(constants);
  fForm->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
  QCOMPARE(LogLines(), QStringList({kEcho.arg(constants), QStringLiteral("Evaluation Succeeded."),
                                    QStringLiteral("Return value: True")}));
  menu = openMenu();
  QVERIFY(menu);
  QVERIFY(menu->actions().constLast()->text() != QStringLiteral("Copy &Whole Log"));
  menu->close();
}

// The commands' lines and the table's headers spell the variables as the expression first did.
void tst_AnalysisCommands::namesAsFirstWritten() {
  const QString expression =
      QStringLiteral(u"temperatureHigh & \u00ACpressureLow ^ TEMPERATUREHIGH & PressureLow");
  Run(expression, Commands()->ClassifyAction());
  QStringList lines = LogLines();
  QCOMPARE(lines.size(), 2);
  QVERIFY2(lines[1].contains(QStringLiteral("True when temperatureHigh=TRUE pressureLow=")),
           qPrintable(lines[1]));
  QVERIFY2(lines[1].contains(QStringLiteral("False when temperatureHigh=FALSE pressureLow=")),
           qPrintable(lines[1]));

  Run(expression, Commands()->SimplifyAction());
  QCOMPARE(LogLines().mid(1, 2), QStringList({QStringLiteral("Minimal sum of products: temperatureHigh"),
                                              QStringLiteral("Minimal product of sums: temperatureHigh")}));

  Field()->setText(expression);
  Commands()->TruthTableAction()->trigger();
  const auto* table = fForm->findChild<TTruthTableWindow*>();
  QVERIFY(table);
  QCOMPARE(table->Model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("temperatureHigh"));
  QCOMPARE(table->Model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("pressureLow"));
}

void tst_AnalysisCommands::openInWorkbench_data() {
  QTest::addColumn<QString>("expression");
  QTest::newRow("short") << QStringLiteral("a & \u00ACb");
  QTest::newRow("empty") << QString();
  QTest::newRow("starting with a dash") << QStringLiteral("-a");
  // Longer than a command line takes in one argument: handed over in a file that the workbench removes.
  QTest::newRow("long") << QStringLiteral("a & \u00ACb ^ ").repeated(10000) + QStringLiteral("c");
}

// Open in Workbench starts the program beside this one, with the field's text and no shell between.
void tst_AnalysisCommands::openInWorkbench() {
  QFETCH(QString, expression);
  const QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("arguments"));
  qputenv("TARNIVEL_FAKE_WORKBENCH_OUT", out.toLocal8Bit());
  Field()->setText(expression);
  Commands()->OpenInWorkbenchAction()->trigger();
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
  QFile file(out);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  const QByteArray utf8 = expression.toUtf8();
  if (expression.isEmpty()) {
    QCOMPARE(written, QByteArray());
  } else if (expression.size() < 1000) {
    QCOMPARE(written, QByteArray("--") + '\0' + utf8 + '\0');
  } else {
    const QList<QByteArray> parts = written.split('\0');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(parts[0], QByteArray("--file"));
    QCOMPARE(parts[2], QByteArray("--remove-file"));
    QCOMPARE(parts[3], QByteArray("FILE:") + utf8);
    QVERIFY(!QFile::exists(QString::fromLocal8Bit(parts[1])));
  }
}

// Karnaugh Map... opens the map in a window of its own and says so in the log; beyond six variables
// the log says why not, in the command's own words, and no window opens.
void tst_AnalysisCommands::karnaughMapOpensItsWindowOrSaysWhyNot() {
  const QString expression = QStringLiteral(u"Door & \u00ACb ^ c");
  Run(expression, Commands()->KarnaughMapAction());
  QCOMPARE(LogLines(), QStringList({QStringLiteral("Karnaugh map of :\"%1\"").arg(expression),
                                    QStringLiteral("Shown in its own window: 8 cells, 3 variables")}));
  QTRY_VERIFY(fForm->findChild<TKarnaughMapWindow*>());
  auto* window = fForm->findChild<TKarnaughMapWindow*>();
  QVERIFY(window->isVisible());
  const TKarnaughMap* map = window->View()->Map();
  QVERIFY(map);
  QCOMPARE(map->Variables, (std::vector<std::string>{"Door", "b", "c"}));
  QCOMPARE(map->SumOfProducts.Text, std::string("Door & \xAC"
                                                "b ^ c"));
  window->close();
  QTRY_VERIFY(!fForm->findChild<TKarnaughMapWindow*>());

  const QString seven = QStringLiteral("a ^ b ^ c ^ d ^ e ^ f ^ g");
  Run(seven, Commands()->KarnaughMapAction());
  QCOMPARE(LogLines(), QStringList({QStringLiteral("Karnaugh map of :\"%1\"").arg(seven),
                                    QStringLiteral("Karnaugh map failed with message: "),
                                    QStringLiteral("Too many variables for a Karnaugh map: 7 (at most 6)")}));
  QTest::qWait(50);
  QVERIFY(!fForm->findChild<TKarnaughMapWindow*>());
}

QTEST_MAIN(tst_AnalysisCommands)
#include "analysis_commands_test.moc"
