// The workbench window driven as a user would: typing, switches, the analyses and their panes, the
// history and its file, exports, and long work with progress and Cancel.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ansi_text.h"
#include "booleval_steps.h"
#include "compare_pane.h"
#include "dialog_catcher.h"
#include "evaluation_steps_view.h"
#include "expression_edit.h"
#include "forms_pane.h"
#include "karnaugh_map_panel.h"
#include "karnaugh_map_view.h"
#include "kmap.h"
#include "kmap_pane.h"
#include "live_check.h"
#include "long_text_view.h"
#include "report.h"
#include "session_file.h"
#include "slip_hints.h"
#include "steps_pane.h"
#include "truth_table_model.h"
#include "truth_table_pane.h"
#include "truth_table_view.h"
#include "variables_panel.h"
#include "workbench_window.h"

class tst_Workbench : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void slipsAreHinted_data();
  void slipsAreHinted();
  void typingIsCheckedAndTheFaultMarked();
  void longTextIsCheckedOffTheThread();
  void variablesSwitchTheValue();
  void truthTablePane_data();
  void truthTablePane();
  void minimalForms_data();
  void minimalForms();
  void useAsExpression();
  void longFormIsShownCut();
  void compare_data();
  void compare();
  void classify_data();
  void classify();
  void karnaughMapPane_data();
  void karnaughMapPane();
  void stepsPane_data();
  void stepsPane();
  void stepsFollowTheSwitches();
  void stepsSayWhyNot_data();
  void stepsSayWhyNot();
  void exportShownOrAll();
  void historySaveAndOpen();
  void historyBringsResultsBack();
  void quitAsksAboutUnsavedHistory();
  void progressShowsAndCancelStops();
  void menusHaveAccessKeys();
  void shortcutsWorkInTheFields();
  void toolbarAndEditMenuWorkAtTheCursor();

 private:
  TWorkbenchWindow* Window() const { return fWindow.get(); }
  void Type(const QString& text);
  // Sets the switch of the variable listed as name.
  void Switch(const QString& name, bool value);
  // The steps the library takes for the field's text under the switches the panel shows.
  TEvaluationTrace LibraryTrace() const;
  void WaitForAnalysis(QAction* action);
  QAction* Action(const char* name) const { return fWindow->findChild<QAction*>(QLatin1String(name)); }

  std::unique_ptr<TWorkbenchWindow> fWindow;
  std::unique_ptr<TDialogCatcher> fDialogs;
  QTemporaryDir fDir;
};

void tst_Workbench::initTestCase() {
  // The settings go to a folder of this process's own: the suite runs on two platforms at once.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     fDir.filePath(QStringLiteral("settings")));
  QApplication::setOrganizationName(QStringLiteral("TarnivelTest"));
}

void tst_Workbench::init() {
  QSettings().clear();  // each test starts from the defaults
  fDialogs = std::make_unique<TDialogCatcher>();
  fWindow = std::make_unique<TWorkbenchWindow>();
  fWindow->show();
  fWindow->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(fWindow.get()));
}

void tst_Workbench::cleanup() {
  if (fWindow && fWindow->Busy()) {
    QSignalSpy finished(fWindow.get(), &TWorkbenchWindow::AnalysisFinished);
    QVERIFY(finished.wait(30000));
  }
  fWindow.reset();
  QCOMPARE(fDialogs->Unexpected(), 0);
  fDialogs.reset();
}

void tst_Workbench::Type(const QString& text) {
  Window()->Editor()->setFocus();
  Window()->Editor()->clear();
  QTest::keyClicks(Window()->Editor(), text);
  QSignalSpy checked(Window()->Check(), &TLiveCheck::Checked);
  QVERIFY(checked.wait(2000));
}

void tst_Workbench::Switch(const QString& name, bool value) {
  QListWidget* list = Window()->Variables()->List();
  for (int i = 0; i < list->count(); ++i) {
    if (list->item(i)->text().startsWith(name + QStringLiteral(" = ")))
      return list->item(i)->setCheckState(value ? Qt::Checked : Qt::Unchecked);
  }
  QFAIL(qPrintable(QStringLiteral("no switch for ") + name));
}

TEvaluationTrace tst_Workbench::LibraryTrace() const {
  // The values as the list reads them: "name = TRUE", by upper-case name.
  std::map<std::string, bool> values;
  QListWidget* list = Window()->Variables()->List();
  for (int i = 0; i < list->count(); ++i) {
    const QStringList parts = list->item(i)->text().split(QStringLiteral(" = "));
    values[EncodeWindows1252(parts[0].toUpper())] = parts[1] == QStringLiteral("TRUE");
  }
  return TSteppedEvaluator().Trace(EncodeWindows1252(Window()->Editor()->text()), values);
}

void tst_Workbench::WaitForAnalysis(QAction* action) {
  QSignalSpy finished(Window(), &TWorkbenchWindow::AnalysisFinished);
  action->trigger();
  QVERIFY(finished.wait(30000));
}

// The slips, each with the message and the hint the status bar shows for it.
void tst_Workbench::slipsAreHinted_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("hint");
  const QString notHint = QStringLiteral("NOT is written \u00AC; Ctrl+Shift+N inserts it");
  QTest::newRow("!") << "!a"
                     << "Syntax error at 1" << notHint;
  QTest::newRow("~") << "a & ~b"
                     << "Syntax error at 5" << notHint;
  QTest::newRow("|") << "a | b"
                     << "Syntax error at 3"
                     << "OR is written ^";
  QTest::newRow("||") << "a || b"
                      << "Syntax error at 3"
                      << "OR is written ^";
  QTest::newRow("+") << "a + b"
                     << "Syntax error at 3"
                     << "OR is written ^";
  QTest::newRow("&&") << "a && b"
                      << "Syntax error at 4"
                      << "AND is written &";
  QTest::newRow("*") << "a * b"
                     << "Syntax error at 3"
                     << "AND is written &";
  QTest::newRow("prime") << "a' & b"
                         << "Syntax error at 2"
                         << "names are letters only";
  QTest::newRow("digit in a name") << "x2 & b"
                                   << "Syntax error at 2"
                                   << "names are letters only";
  QTest::newRow("digit before a name") << "2x"
                                       << "Syntax error at 1"
                                       << "names are letters only";
  QTest::newRow("1 for TRUE") << "a & 1"
                              << "Syntax error at 5"
                              << "the constants are written TRUE and FALSE";
  QTest::newRow("word for an operator")
      << "a and b"
      << "Syntax error at 3"
      << "the operators are written \u00AC (NOT), & (AND) and ^ (OR), not as words";
  QTest::newRow("NOT NOT") << "\u00AC\u00ACa"
                           << "Syntax error at 2"
                           << "\u00AC cannot follow \u00AC directly: write \u00AC(\u00ACa)";
  // Faults that are no slip get the message alone.
  QTest::newRow("bracket") << "(a"
                           << "Unmatched Parenthesis error at 3"
                           << "";
  QTest::newRow("blank") << "a & "
                         << "Leading or trailing whitespace detected"
                         << "";
  QTest::newRow("operator after an operator") << "a ^ & b"
                                              << "Syntax error at 5"
                                              << "";
}

void tst_Workbench::slipsAreHinted() {
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(QString, hint);
  Type(text);
  const QString status = Window()->CheckStatus()->text();
  QVERIFY2(status.startsWith(message), qPrintable(status));
  if (hint.isEmpty())
    QCOMPARE(status, message);
  else
    QCOMPARE(status, message + QStringLiteral(" \u2014 hint: ") + hint);
  QVERIFY(!Window()->Editor()->FailureMarks().empty());
  QVERIFY(!Window()->Variables()->Value().has_value());
}

// The character at fault is marked without moving the cursor; the mark goes with the fault, and an
// accepted ^ earns its hint.
void tst_Workbench::typingIsCheckedAndTheFaultMarked() {
  Type(QStringLiteral("a & 1 ^ b"));
  using TRange = std::pair<qsizetype, qsizetype>;
  QCOMPARE(Window()->Editor()->FailureMarks(), std::vector<TRange>({{4, 1}}));
  QCOMPARE(Window()->Editor()->cursorPosition(), 9);
  QVERIFY(!Window()->Editor()->hasSelectedText());
  Window()->Editor()->setSelection(4, 1);
  QTest::keyClicks(Window()->Editor(), QStringLiteral("c"));
  QVERIFY(Window()->Editor()->FailureMarks().empty());  // gone with the change, before the check
  QSignalSpy checked(Window()->Check(), &TLiveCheck::Checked);
  QVERIFY(checked.wait(2000));
  QCOMPARE(Window()->CheckStatus()->text(),
           QStringLiteral("The expression is well formed: 3 variables. Hint: ^ is OR here."));
  QVERIFY(Window()->Editor()->FailureMarks().empty());
  // The whitespace failure marks both ends.
  Type(QStringLiteral(" a "));
  QCOMPARE(Window()->Editor()->FailureMarks(), std::vector<TRange>({{0, 1}, {2, 1}}));
}

// Text longer than the thread's threshold is checked too, and the window repaints meanwhile.
void tst_Workbench::longTextIsCheckedOffTheThread() {
  const QString text = QStringLiteral("a & b ^ ").repeated(20'000) + QStringLiteral("c1");
  QVERIFY(text.size() > TLiveCheck::kThreadAbove);
  QSignalSpy checked(Window()->Check(), &TLiveCheck::Checked);
  Window()->Editor()->setText(text);
  QVERIFY(checked.wait(10000));
  QVERIFY2(Window()->CheckStatus()->text().startsWith(QStringLiteral("Syntax error at 160002")),
           qPrintable(Window()->CheckStatus()->text()));
  QCOMPARE(Window()->Editor()->FailureMarks().size(), std::size_t(1));
}

void tst_Workbench::variablesSwitchTheValue() {
  Type(QStringLiteral("door & \u00ACwindow ^ Alarm"));
  QListWidget* list = Window()->Variables()->List();
  QCOMPARE(list->count(), 3);
  QCOMPARE(list->item(0)->text(), QStringLiteral("door = FALSE"));
  QCOMPARE(list->item(2)->text(), QStringLiteral("Alarm = FALSE"));
  QCOMPARE(Window()->Variables()->ValueLabel()->text(), QStringLiteral("Value: False"));
  list->item(0)->setCheckState(Qt::Checked);
  QCOMPARE(list->item(0)->text(), QStringLiteral("door = TRUE"));
  QCOMPARE(Window()->Variables()->ValueLabel()->text(), QStringLiteral("Value: True"));
  QCOMPARE(Window()->TablePane()->View()->CurrentRow(), 4);  // door=TRUE window=FALSE Alarm=FALSE
  list->item(1)->setCheckState(Qt::Checked);
  QCOMPARE(Window()->Variables()->Value(), std::optional<bool>(false));
  QCOMPARE(Window()->TablePane()->View()->CurrentRow(), 6);
  // Space on the selected variable switches it too.
  list->setFocus();
  list->setCurrentRow(2);
  QTest::keyClick(list, Qt::Key_Space);
  QCOMPARE(Window()->Variables()->Value(), std::optional<bool>(true));
  // The values stay with their names, in any letter case, as the expression changes.
  Type(QStringLiteral("DOOR & WINDOW & x"));
  QCOMPARE(list->item(0)->text(), QStringLiteral("DOOR = TRUE"));
  QCOMPARE(list->item(2)->text(), QStringLiteral("x = FALSE"));
  QCOMPARE(Window()->Variables()->Value(), std::optional<bool>(false));
  Window()->findChild<QPushButton*>(QStringLiteral("AllTrue"))->click();
  QCOMPARE(Window()->Variables()->Value(), std::optional<bool>(true));
}

void tst_Workbench::truthTablePane_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QStringList>("headers");
  QTest::addColumn<QString>("trueRows");  // the row numbers of the True rows
  QTest::newRow("and") << "a & b" << QStringList{"a", "b", "Result"} << "3";
  QTest::newRow("spelling") << "Door ^ \u00ACdoor & Win" << QStringList{"Door", "Win", "Result"} << "1 2 3";
  QTest::newRow("constant") << "TRUE" << QStringList{"Result"} << "0";
  QTest::newRow("three") << "\u00ACa & b ^ c" << QStringList{"a", "b", "c", "Result"} << "1 2 3 5 7";
}

void tst_Workbench::truthTablePane() {
  QFETCH(QString, expression);
  QFETCH(QStringList, headers);
  QFETCH(QString, trueRows);
  Type(expression);
  Action("TruthTable")->trigger();
  QCOMPARE(Window()->CurrentPane(), Window()->TablePane());
  TTruthTableModel* model = Window()->TablePane()->Model();
  QVERIFY(model);
  QStringList names;
  for (int column = 0; column < model->columnCount(); ++column)
    names << model->headerData(column, Qt::Horizontal).toString();
  QCOMPARE(names, headers);
  // The True rows, by the minterm number in the row header.
  QSignalSpy filtered(Window()->TablePane(), &TTruthTablePane::JobFinished);
  Window()->TablePane()->SetFilter(1);
  QVERIFY(filtered.wait(5000));
  QStringList numbers;
  for (int row = 0; row < model->rowCount(); ++row) {
    numbers << model->headerData(row, Qt::Vertical).toString();
    QCOMPARE(model->data(model->index(row, model->columnCount() - 1)).toString(), QStringLiteral("TRUE"));
  }
  QCOMPARE(numbers.join(QLatin1Char(' ')), trueRows);
  // View > 1/0.
  Action("ShowDigits")->trigger();
  QCOMPARE(model->data(model->index(0, model->columnCount() - 1)).toString(), QStringLiteral("1"));
  Window()->TablePane()->View()->SelectAll();
  QSignalSpy copied(Window()->TablePane(), &TTruthTablePane::JobFinished);
  Window()->TablePane()->Copy();
  QVERIFY(copied.wait(5000));
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
  QCOMPARE(lines[0], headers.join(QLatin1Char('\t')));
  QVERIFY(lines[1].endsWith(QLatin1Char('1')));
  QVERIFY(!lines[1].contains(QStringLiteral("TRUE")));
  Action("ShowWords")->trigger();
  QCOMPARE(model->data(model->index(0, model->columnCount() - 1)).toString(), QStringLiteral("TRUE"));
}

void tst_Workbench::minimalForms_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("sum");
  QTest::addColumn<QString>("product");
  QTest::addColumn<QString>("minterms");
  QTest::addColumn<QString>("maxterms");
  QTest::newRow("absorbed") << "a & b ^ a & \u00ACb ^ \u00ACa & c"
                            << "Minimal sum of products: a ^ c"
                            << "Minimal product of sums: a ^ c"
                            << "Minterms: \u03A3m(1, 3, 4, 5, 6, 7)"
                            << "Maxterms: \u03A0M(0, 2)";
  QTest::newRow("spelling") << "Door & b ^ \u00ACdoor & c"
                            << "Minimal sum of products: Door & b ^ \u00ACDoor & c"
                            << "Minimal product of sums: (Door ^ c) & (\u00ACDoor ^ b)"
                            << "Minterms: \u03A3m(1, 3, 6, 7)"
                            << "Maxterms: \u03A0M(0, 2, 4, 5)";
  QTest::newRow("constant") << "a ^ \u00ACa"
                            << "Minimal sum of products: TRUE"
                            << "Minimal product of sums: TRUE"
                            << "Minterms: \u03A3m(0, 1)"
                            << "Maxterms: \u03A0M()";
  // 12 variables, 2050 True rows: the lists are cut with a count.
  QTest::newRow("long lists") << "(a & \u00ACb ^ \u00ACa & b) ^ c & d & e & f & g & h & i & j & k & l"
                              << ""
                              << ""
                              << ""
                              << "";
  // Above 16 variables the forms are not proven minimal, and say why.
  QTest::newRow("not proven") << "a & b & c & d & e & f & g & h & i & j & k & l & m & n & o & p & q"
                              << ""
                              << ""
                              << "Minterms: \u03A3m(131071)"
                              << "";
}

void tst_Workbench::minimalForms() {
  QFETCH(QString, expression);
  QFETCH(QString, sum);
  QFETCH(QString, product);
  QFETCH(QString, minterms);
  QFETCH(QString, maxterms);
  Type(expression);
  WaitForAnalysis(Action("MinimalForms"));
  TFormsPane* pane = Window()->FormsPane();
  QCOMPARE(Window()->CurrentPane(), pane);
  const QString sumText = pane->SumView()->Text();
  if (QTest::currentDataTag() == QLatin1String("not proven")) {
    QVERIFY2(sumText.startsWith(QStringLiteral("Sum of products, not proven minimal: ")),
             qPrintable(sumText));
    QVERIFY(sumText.contains(QLatin1Char('\n')));  // and the reason
  } else if (QTest::currentDataTag() == QLatin1String("long lists")) {
    QVERIFY2(pane->Minterms()->text().endsWith(QStringLiteral(", \u2026 1986 more, 2050 in all)")),
             qPrintable(pane->Minterms()->text().right(80)));
    QVERIFY(pane->Minterms()->text().startsWith(QStringLiteral("Minterms: \u03A3m(1023, 1024, 1025,")));
  } else {
    QCOMPARE(sumText, sum);
    QCOMPARE(pane->ProductView()->Text(), product);
    QCOMPARE(pane->Maxterms()->text(), maxterms);
  }
  if (!minterms.isEmpty()) QCOMPARE(pane->Minterms()->text(), minterms);
  // Copy puts the form alone on the clipboard.
  pane->findChild<QPushButton*>(QStringLiteral("CopySum"))->click();
  QCOMPARE(QApplication::clipboard()->text(), DecodeWindows1252(pane->Forms()->Sum.Text));
  if (!sum.isEmpty())
    QCOMPARE(QStringLiteral("Minimal sum of products: ") + QApplication::clipboard()->text(), sum);
}

// Use as Expression puts the form into the field, where it is checked and its table shown.
void tst_Workbench::useAsExpression() {
  Type(QStringLiteral("a & b ^ \u00ACa & c"));
  WaitForAnalysis(Action("MinimalForms"));
  Window()->FormsPane()->findChild<QPushButton*>(QStringLiteral("UseProduct"))->click();
  QCOMPARE(Window()->Editor()->text(), QStringLiteral("(a ^ c) & (\u00ACa ^ b)"));
  QVERIFY(Window()->CheckStatus()->text().startsWith(
      QStringLiteral("The expression is well formed: 3 variables.")));
  QCOMPARE(Window()->TablePane()->Model()->rowCount(), 8);
}

// The forms of a parity run to many thousands of characters: shown cut with a note, whole in Copy All.
void tst_Workbench::longFormIsShownCut() {
  QString parity = QStringLiteral("a");
  for (int i = 1; i < 11; ++i) {
    const QChar name(u'a' + i);
    parity = QStringLiteral("(%1) & \u00AC%2 ^ \u00AC(%1) & %2").arg(parity, name);
  }
  Window()->SetExpression(parity);
  WaitForAnalysis(Action("MinimalForms"));
  TLongTextView* view = Window()->FormsPane()->SumView();
  QVERIFY(view->Shortened());
  QVERIFY(view->Text().size() > 3 * TLongTextView::kMostShown);
  QCOMPARE(view->Shown()->toPlainText().size(), TLongTextView::kMostShown + 2);
  QVERIFY(view->findChild<QLabel*>(QStringLiteral("Note"))->isVisibleTo(view));
  view->CopyButton()->click();
  QCOMPARE(QApplication::clipboard()->text(), view->Text());
  QVERIFY(view->Text().startsWith(QStringLiteral("Minimal sum of products: ")));
  QVERIFY(Window()->FormsPane()->Minterms()->text().endsWith(QStringLiteral("960 more, 1024 in all)")));
}

void tst_Workbench::compare_data() {
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("right");
  QTest::addColumn<QString>("outcome");
  QTest::addColumn<int>("row");  // of the left's table, -1 for none
  QTest::newRow("de Morgan") << "\u00AC(a & b)"
                             << "\u00ACa ^ \u00ACb"
                             << "Equivalent" << -1;
  QTest::newRow("differ")
      << "a & b"
      << "a ^ b"
      << "Not equivalent: the expression is False and the other is True when a=FALSE b=TRUE" << 1;
  QTest::newRow("spelling and a new variable")
      << "Door"
      << "door & Win"
      << "Not equivalent: the expression is True and the other is False when Door=TRUE Win=FALSE" << 1;
}

void tst_Workbench::compare() {
  QFETCH(QString, left);
  QFETCH(QString, right);
  QFETCH(QString, outcome);
  QFETCH(int, row);
  Type(left);
  Action("CompareWith")->trigger();
  TComparePane* pane = Window()->ComparePane();
  QCOMPARE(Window()->CurrentPane(), pane);
  QTRY_COMPARE(QApplication::focusWidget(), pane->Other());
  // The other expression is checked as it is typed.
  QTest::keyClicks(pane->Other(), QStringLiteral("!"));
  QSignalSpy checked(pane->Check(), &TLiveCheck::Checked);
  QVERIFY(checked.wait(2000));
  QVERIFY2(pane->CheckStatus()->text().contains(QStringLiteral("NOT is written")),
           qPrintable(pane->CheckStatus()->text()));
  pane->Other()->setText(right);
  QSignalSpy finished(Window(), &TWorkbenchWindow::AnalysisFinished);
  QTest::keyClick(pane->Other(), Qt::Key_Return);
  QVERIFY(finished.wait(30000));
  QCOMPARE(pane->Result()->Text(), outcome);
  QCOMPARE(pane->ShowRowButton()->isEnabled(), row >= 0);
  if (row >= 0) {
    pane->ShowRowButton()->click();
    QCOMPARE(Window()->CurrentPane(), Window()->TablePane());
    QCOMPARE(Window()->TablePane()->View()->CurrentRow(), row);
  }
}

void tst_Workbench::classify_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("outcome");
  QTest::newRow("tautology") << "a ^ \u00ACa"
                             << "Tautology: True in all 2 rows";
  QTest::newRow("contradiction") << "Door & \u00ACdoor"
                                 << "Contradiction: False in all 2 rows";
  QTest::newRow("satisfiable")
      << "A & b"
      << "Satisfiable: True in 1 of 4 rows; True when A=TRUE b=TRUE; False when A=FALSE b=FALSE";
}

void tst_Workbench::classify() {
  QFETCH(QString, expression);
  QFETCH(QString, outcome);
  Type(expression);
  WaitForAnalysis(Action("Classify"));
  QCOMPARE(Window()->CurrentPane(), Window()->ClassifyPane());
  QCOMPARE(Window()->ClassifyPane()->Result()->Text(), outcome);
  QVERIFY(Window()->ResultsText().contains(outcome));
}

void tst_Workbench::karnaughMapPane_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QString>("refusal");
  QTest::newRow("two") << "a & b" << QStringList{"a", "b"} << "";
  // The corners' group wraps around both edges; names as first spelled.
  QTest::newRow("four, wrapping") << "A & b & c & D ^ ¬b & ¬d" << QStringList{"A", "b", "c", "D"} << "";
  QTest::newRow("six") << "a & b & c & d & e & f ^ ¬b & ¬d & ¬f ^ a & ¬c & ¬e ^ "
                          "¬a & c & ¬d & f"
                       << QStringList{"a", "b", "c", "d", "e", "f"} << "";
  QTest::newRow("seven") << "a ^ b ^ c ^ d ^ e ^ f ^ g" << QStringList{}
                         << "Too many variables for a Karnaugh map: 7 (at most 6)";
}

// The pane draws the library's map of the expression, its groups those of the library's forms; it
// switches to the zeros, names the cell pointed at, exports, and comes back with its entry of the
// history. Beyond six variables it says why not, in the library's words.
void tst_Workbench::karnaughMapPane() {
  QFETCH(QString, expression);
  QFETCH(QStringList, names);
  QFETCH(QString, refusal);
  Type(expression);
  WaitForAnalysis(Action("KarnaughMap"));
  TKarnaughMapPane* pane = Window()->MapPane();
  QCOMPARE(Window()->CurrentPane(), pane);
  TKarnaughMapPanel* panel = pane->Panel();
  if (!refusal.isEmpty()) {
    QCOMPARE(pane->Note()->text(), refusal);
    QVERIFY(!panel->Map());
    QVERIFY(!panel->findChild<QPushButton*>(QStringLiteral("ExportPng"))->isEnabled());
    QVERIFY(Window()->ResultsText().contains(refusal));
    return;
  }
  const TKarnaughMap* map = panel->Map();
  QVERIFY(map);
  QCOMPARE(map->Status, TAnalysisStatus::DONE);
  QStringList shownNames;
  for (const std::string& name : map->Variables) shownNames << DecodeWindows1252(name);
  QCOMPARE(shownNames, names);
  // The library's own map of the expression, cell for cell and group for group.
  const std::shared_ptr<const TCheckOutcome> checked = CheckExpression(expression);
  const TKarnaughMap expected = MakeKarnaughMap(*checked->Compiled, {}, checked->Names);
  QCOMPARE(map->Values, expected.Values);
  for (const bool zeros : {false, true}) {
    QCOMPARE(map->Groups(zeros).size(), expected.Groups(zeros).size());
    for (std::size_t g = 0; g < expected.Groups(zeros).size(); ++g) {
      QCOMPARE(map->Groups(zeros)[g].Text, expected.Groups(zeros)[g].Text);
      QCOMPARE(map->Groups(zeros)[g].Cells, expected.Groups(zeros)[g].Cells);
    }
  }
  QCOMPARE(map->Maps.size(), expected.Maps.size());
  // The cell under the pointer, then the zeros' groups.
  // Where the cells are once the pane is laid out around the map.
  TKarnaughMapView* view = panel->View();
  const auto corner = [view] {
    QApplication::processEvents();
    return view->CellRect(0, 0, 0).center().toPoint();
  };
  // On a real X server the pointer's move comes back from the server: it may take a while.
  QTest::mouseMove(view, corner());
  QTRY_COMPARE(panel->CellLine()->text(),
               DecodeWindows1252(KarnaughCellText(*map, map->CellRow(0, 0, 0), false)));
  panel->findChild<QRadioButton*>(QStringLiteral("ProductOfSums"))->click();
  QVERIFY(view->ProductOfSums());
  QTest::mouseClick(view, Qt::LeftButton, {}, corner());
  QCOMPARE(panel->CellLine()->text(), DecodeWindows1252(KarnaughCellText(*map, map->CellRow(0, 0, 0), true)));
  QVERIFY(Window()->ResultsText().contains(
      DecodeWindows1252(KarnaughMapText(*map, true, TTableFormat::TEXT)).trimmed()));
  const QString png = fDir.filePath(QStringLiteral("map.png"));
  QVERIFY(panel->ExportPng(png, true));
  QCOMPARE(QImage(png).size(), view->sizeHint());
  // Another expression clears the map; its entry of the history brings it back.
  Type(QStringLiteral("x"));
  QVERIFY(!pane->Map());
  QVERIFY(!panel->Map());
  Action("Evaluate")->trigger();
  QCOMPARE(Window()->History()->count(), 2);
  Window()->History()->setCurrentRow(0);
  QCOMPARE(panel->Map(), map);
}

void tst_Workbench::stepsPane_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QStringList>("on");  // the variables switched to TRUE
  QTest::addColumn<QString>("start");
  QTest::addColumn<int>("steps");
  QTest::addColumn<QString>("note");
  QTest::newRow("brackets first") << "a & ¬b ^ ¬(a ^ c)" << QStringList{"a"}
                                  << "TRUE & ¬FALSE ^ ¬(TRUE ^ FALSE)" << 5
                                  << "Under a=TRUE b=FALSE c=FALSE: 5 steps, value True";
  QTest::newRow("spelling") << "Door & ¬door ^ Win" << QStringList{"Win"} << "FALSE & ¬FALSE ^ TRUE" << 3
                            << "Under Door=FALSE Win=TRUE: 3 steps, value True";
  QTest::newRow("constants") << "(TRUE) & ¬FALSE" << QStringList{} << "(TRUE) & ¬FALSE" << 3
                             << "No variables: 3 steps, value True";
  QTest::newRow("no step") << "x" << QStringList{} << "FALSE" << 0 << "Under x=FALSE: 0 steps, value False";
  // Long enough to be traced on a thread of its own.
  QTest::newRow("long text") << QStringLiteral("x") + QStringLiteral(" ^ x").repeated(700) << QStringList{"x"}
                             << QStringLiteral("TRUE") + QStringLiteral(" ^ TRUE").repeated(700) << 700
                             << "Under x=TRUE: 700 steps, value True";
}

// The Steps pane holds the library's trace of the expression under the panel's switches, each row
// the expression before its step; Export the Results writes the lines tarnivel-cli --steps prints.
void tst_Workbench::stepsPane() {
  QFETCH(QString, expression);
  QFETCH(QStringList, on);
  QFETCH(QString, start);
  QFETCH(int, steps);
  QFETCH(QString, note);
  Type(expression);
  for (const QString& name : on) Switch(name, true);
  TStepsPane* pane = Window()->StepsPane();
  QSignalSpy traced(pane, &TStepsPane::Traced);
  Action("StepByStep")->trigger();
  QCOMPARE(Window()->CurrentPane(), pane);
  QCOMPARE(pane->Tracing(), std::size_t(expression.size()) > TStepsPane::kThreadAbove);
  if (pane->Tracing()) QVERIFY(traced.wait(30000));
  const TEvaluationTrace& shown = pane->View()->Trace();
  QCOMPARE(shown.Status, TTraceStatus::DONE);
  QCOMPARE(DecodeWindows1252(shown.Start), start);
  QCOMPARE(shown.Steps.size(), std::size_t(steps));
  QCOMPARE(pane->Note()->text(), note);
  const TEvaluationTrace expected = LibraryTrace();
  QCOMPARE(TraceLines(shown), TraceLines(expected));
  QCOMPARE(shown.Result, Window()->Variables()->Value().value());
  const QAbstractItemModel* model = pane->View()->model();
  QCOMPARE(model->rowCount(), steps + 1);
  for (int row = 0; row <= steps; ++row)
    QCOMPARE(model->index(row, TEvaluationStepsView::EXPRESSION).data().toString(),
             DecodeWindows1252(row < steps              ? expected.Before(static_cast<std::size_t>(row))
                               : expected.Steps.empty() ? expected.Start
                                                        : expected.Steps.back().Expression));
  QStringList lines;
  for (const std::string& line : TraceLines(expected)) lines << DecodeWindows1252(line);
  QVERIFY(Window()->ResultsText().contains(lines.join(QLatin1Char('\n'))));
}

// The steps follow the switches and the text at once while in sight, and catch up on coming into
// sight after a change made while another pane was in front.
void tst_Workbench::stepsFollowTheSwitches() {
  Type(QStringLiteral("a & ¬b ^ ¬(a ^ c)"));
  Action("StepByStep")->trigger();
  const TEvaluationStepsView* view = Window()->StepsPane()->View();
  QCOMPARE(DecodeWindows1252(view->Trace().Start), QStringLiteral("FALSE & ¬FALSE ^ ¬(FALSE ^ FALSE)"));
  Switch(QStringLiteral("c"), true);
  QCOMPARE(DecodeWindows1252(view->Trace().Start), QStringLiteral("FALSE & ¬FALSE ^ ¬(FALSE ^ TRUE)"));
  QCOMPARE(TraceLines(view->Trace()), TraceLines(LibraryTrace()));
  QCOMPARE(view->Trace().Result, false);
  Window()->findChild<QPushButton*>(QStringLiteral("AllTrue"))->click();
  QCOMPARE(DecodeWindows1252(view->Trace().Start), QStringLiteral("TRUE & ¬TRUE ^ ¬(TRUE ^ TRUE)"));
  // Out of sight, then back.
  Window()->ShowPane(Window()->TablePane());
  Switch(QStringLiteral("b"), false);
  QCOMPARE(DecodeWindows1252(view->Trace().Start), QStringLiteral("TRUE & ¬TRUE ^ ¬(TRUE ^ TRUE)"));
  Window()->ShowPane(Window()->StepsPane());
  QCOMPARE(DecodeWindows1252(view->Trace().Start), QStringLiteral("TRUE & ¬FALSE ^ ¬(TRUE ^ TRUE)"));
  QCOMPARE(view->Trace().Result, true);
  // A new text, with the values kept by name.
  Type(QStringLiteral("B ^ d"));
  QCOMPARE(DecodeWindows1252(view->Trace().Start), QStringLiteral("FALSE ^ FALSE"));
  QCOMPARE(Window()->StepsPane()->Note()->text(),
           QStringLiteral("Under B=FALSE d=FALSE: 1 step, value False"));
  // A long text is traced on a thread; a switch while it runs is traced once it has returned.
  Type(QStringLiteral("B") + QStringLiteral(" & B").repeated(600));
  QTRY_VERIFY(!Window()->StepsPane()->Tracing());
  Switch(QStringLiteral("B"), true);
  QVERIFY(Window()->StepsPane()->Tracing());
  Switch(QStringLiteral("B"), false);
  QTRY_VERIFY_WITH_TIMEOUT(!Window()->StepsPane()->Tracing(), 30000);
  QCOMPARE(view->Trace().Start, TraceLines(LibraryTrace()).front());
  QVERIFY(view->Trace().Start.starts_with("FALSE & FALSE"));
}

void tst_Workbench::stepsSayWhyNot_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<QString>("note");
  QTest::addColumn<bool>("fault");
  QTest::newRow("too long") << QStringLiteral("a") + QStringLiteral(" & a").repeated(2001)
                            << "Too long to show step by step: more than 2000 steps" << false;
  QTest::newRow("syntax") << "a & & b"
                          << "Syntax error at 5" << true;
  QTest::newRow("bracket") << "(a"
                           << "Unmatched Parenthesis error at 3" << true;
  QTest::newRow("empty") << ""
                         << "" << false;
}

// Over the readable size the pane gives the evaluator's note; a failing expression its failure in
// red, as the status bar gives it, with the character at fault selected in the field; no steps.
void tst_Workbench::stepsSayWhyNot() {
  QFETCH(QString, expression);
  QFETCH(QString, note);
  QFETCH(bool, fault);
  Type(QStringLiteral("a & b"));
  Action("StepByStep")->trigger();
  TStepsPane* pane = Window()->StepsPane();
  QCOMPARE(pane->View()->model()->rowCount(), 2);  // a step, then its value
  QSignalSpy traced(pane, &TStepsPane::Traced);
  Window()->SetExpression(expression);  // checked at once, as short text is
  Action("StepByStep")->trigger();
  QCOMPARE(Window()->CurrentPane(), pane);
  if (pane->Tracing()) QVERIFY(traced.wait(30000));
  QCOMPARE(pane->View()->model()->rowCount(), 0);
  if (note.isEmpty()) {
    QVERIFY(pane->Note()->text().startsWith(QStringLiteral("The evaluation step by step")));
    return;
  }
  QCOMPARE(pane->Note()->text(), note);
  QCOMPARE(pane->Note()->palette().color(QPalette::WindowText) == FaultColour(pane->Note()->palette()),
           fault);
  if (fault) {
    QVERIFY(Window()->CheckStatus()->text().startsWith(note));
    QVERIFY(Window()->Editor()->hasSelectedText());
  }
}

// Export writes the rows shown or every row, as the user chose; the header keeps the spelling.
void tst_Workbench::exportShownOrAll() {
  Type(QStringLiteral("Door & b"));
  TTruthTablePane* pane = Window()->TablePane();
  QSignalSpy done(pane, &TTruthTablePane::JobFinished);
  pane->SetFilter(1);
  QVERIFY(done.wait(5000));
  const auto read = [](const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  };
  const QString shown = fDir.filePath(QStringLiteral("shown.csv"));
  pane->Export(shown, TTableFormat::CSV, true);
  QVERIFY(done.wait(5000));
  QCOMPARE(read(shown), QStringLiteral("Door,b,Result\nTRUE,TRUE,TRUE\n"));
  const QString all = fDir.filePath(QStringLiteral("all.csv"));
  pane->Export(all, TTableFormat::CSV, false);
  QVERIFY(done.wait(5000));
  QCOMPARE(read(all).count(QLatin1Char('\n')), 5);
  QVERIFY(read(all).startsWith(QStringLiteral("Door,b,Result\nFALSE,FALSE,FALSE\n")));
  const QString markdown = fDir.filePath(QStringLiteral("all.md"));
  pane->Export(markdown, TTableFormat::MARKDOWN, false);
  QVERIFY(done.wait(5000));
  QVERIFY(read(markdown).startsWith(QStringLiteral("| Door | b | Result |\n")));
  QVERIFY(pane->Status()->text().startsWith(QStringLiteral("Exported all 4 rows to all.md")));
  // The question comes first when a filter is on, and Cancel writes nothing.
  fDialogs->Then(TDialogCatcher::Click(QStringLiteral("Cancel")));
  pane->ExportInteractively(TTableFormat::CSV);
  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  QVERIFY(fDialogs->Shown()[0].text.startsWith(QStringLiteral("Export the 1 row shown, or all 4 rows")));
}

// File > Save writes the history one expression a line; Open reads such a file, a faulty line shown
// with its failure; the file is one tarnivel-cli reads in batch mode.
void tst_Workbench::historySaveAndOpen() {
  for (const QString& text :
       {QStringLiteral("a & b"), QStringLiteral("\u00ACdoor ^ Win"), QStringLiteral("a & b")}) {
    Type(text);
    Action("Evaluate")->trigger();
  }
  QCOMPARE(Window()->History()->count(), 2);
  QVERIFY(Window()->Unsaved());
  const QString name = fDir.filePath(QStringLiteral("session.txt"));
  QVERIFY(Window()->SaveTo(name));
  QVERIFY(!Window()->Unsaved());
  QFile saved(name);
  QVERIFY(saved.open(QIODevice::ReadOnly));
  QCOMPARE(saved.readAll(), QByteArray("a & b\n\xC2\xAC"
                                       "door ^ Win\n"));

  QFile mixed(fDir.filePath(QStringLiteral("mixed.txt")));
  QVERIFY(mixed.open(QIODevice::WriteOnly));
  mixed.write("x ^ y\r\n!a\n\na1 & b\nlast");
  mixed.close();
  const std::vector<TSessionLine> lines = *ReadSession(QByteArray("x ^ y\r\n!a\n\na1 & b\nlast"));
  QCOMPARE(lines.size(), std::size_t(5));
  QCOMPARE(lines[0].Expression, QStringLiteral("x ^ y"));
  QVERIFY(lines[0].Failure.isEmpty());
  QCOMPARE(lines[1].Failure, QStringLiteral("Syntax error at 1"));
  QCOMPARE(lines[2].Failure, QStringLiteral("Empty expression detected"));
  QCOMPARE(lines[3].Failure, QStringLiteral("Syntax error at 2"));
  QCOMPARE(lines[4].Expression, QStringLiteral("last"));

  Window()->NewSession();
  QCOMPARE(Window()->History()->count(), 0);
  QSignalSpy read(Window(), &TWorkbenchWindow::AnalysisFinished);
  QVERIFY(Window()->OpenFile(mixed.fileName()));
  QVERIFY(read.wait(5000));
  QCOMPARE(Window()->History()->count(), 5);
  QVERIFY(!Window()->Unsaved());
  QCOMPARE(Window()->History()->item(1)->text(), QStringLiteral("!a  \u2014 line 2: Syntax error at 1"));
  QCOMPARE(Window()->History()->item(2)->text(),
           QStringLiteral("  \u2014 line 3: Empty expression detected"));
  QCOMPARE(Window()->History()->item(4)->text(), QStringLiteral("last"));
  // Selecting a faulty line brings it back with its fault shown.
  Window()->History()->setCurrentRow(3);
  QCOMPARE(Window()->Editor()->text(), QStringLiteral("a1 & b"));
  QVERIFY(Window()->CheckStatus()->text().startsWith(QStringLiteral("Syntax error at 2")));
  // Saved again, every line comes back as it was read.
  const QString again = fDir.filePath(QStringLiteral("again.txt"));
  QVERIFY(Window()->SaveTo(again));
  QFile written(again);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(written.readAll(), QByteArray("x ^ y\n!a\n\na1 & b\nlast\n"));
}

// Selecting an entry of the history brings back its expression and the results found for it.
void tst_Workbench::historyBringsResultsBack() {
  Type(QStringLiteral("a ^ \u00ACa"));
  WaitForAnalysis(Action("Classify"));
  Type(QStringLiteral("a & b ^ \u00ACa & c"));
  WaitForAnalysis(Action("MinimalForms"));
  QVERIFY(Window()->ClassifyPane()->Result()->Text().isEmpty());  // of the other expression
  Window()->History()->setCurrentRow(0);
  QCOMPARE(Window()->Editor()->text(), QStringLiteral("a ^ \u00ACa"));
  QCOMPARE(Window()->ClassifyPane()->Result()->Text(), QStringLiteral("Tautology: True in all 2 rows"));
  QVERIFY(!Window()->FormsPane()->Forms());
  Window()->History()->setCurrentRow(1);
  QVERIFY(Window()->FormsPane()->Forms());
  QCOMPARE(Window()->FormsPane()->SumView()->Text(),
           QStringLiteral("Minimal sum of products: a & b ^ \u00ACa & c"));
}

void tst_Workbench::quitAsksAboutUnsavedHistory() {
  Type(QStringLiteral("a"));
  Action("Evaluate")->trigger();
  fDialogs->Then(TDialogCatcher::Click(QStringLiteral("Cancel")));
  Action("Quit")->trigger();
  QVERIFY(Window()->isVisible());
  QCOMPARE(fDialogs->Shown().back().text,
           QStringLiteral("The history holds 1 expression not saved. Save the session before quitting?"));
  fDialogs->Then(TDialogCatcher::Click(QStringLiteral("Discard")));
  Action("Quit")->trigger();
  QVERIFY(!Window()->isVisible());
}

// A long minimisation shows its progress dialog after a moment, not after seconds, and Cancel ends
// it at once; the commands are back afterwards. The bounds are generous: they catch a dialog that
// waits for seconds and a Cancel that waits for the work.
void tst_Workbench::progressShowsAndCancelStops() {
  QStringList products;
  for (char name = 'a'; name < 'x'; name += 2)
    products
        << QStringLiteral("%1 & %2").arg(QLatin1Char(name)).arg(QLatin1Char(static_cast<char>(name + 1)));
  QStringList copies;
  for (int i = 0; i < 400; ++i) copies << products.join(QStringLiteral(" ^ "));
  Window()->SetExpression(copies.join(QStringLiteral(" ^ ")));
  QElapsedTimer clock;
  qint64 shownAfter = -1;
  fDialogs->Then([&](QDialog* dialog) {
    shownAfter = clock.elapsed();
    TDialogCatcher::Click(QStringLiteral("Cancel"))(dialog);
  });
  QSignalSpy finished(Window(), &TWorkbenchWindow::AnalysisFinished);
  clock.start();
  Action("MinimalForms")->trigger();
  QVERIFY2(Window()->Busy(), qPrintable(Window()->CheckStatus()->text()));
  QVERIFY(!Action("MinimalForms")->isEnabled());
  QVERIFY(finished.wait(60000));
  const qint64 cancelled = clock.elapsed() - shownAfter;
  QCOMPARE(fDialogs->Shown().size(), std::size_t(1));
  QCOMPARE(fDialogs->Shown()[0].className, QStringLiteral("QProgressDialog"));
  QVERIFY2(shownAfter >= 0 && shownAfter < 1500, qPrintable(QString::number(shownAfter)));
  QVERIFY2(cancelled < 1000, qPrintable(QString::number(cancelled)));
  qInfo("progress dialog after %lld ms, Cancel took %lld ms", shownAfter, cancelled);
  QVERIFY(Action("MinimalForms")->isEnabled());
  QVERIFY(!Window()->FormsPane()->Forms());
}

// Every entry of every menu has an access key, and no two entries of a menu share one; every
// control of the window has an accessible name or a label that names it.
void tst_Workbench::menusHaveAccessKeys() {
  for (QAction* entry : Window()->menuBar()->actions()) {
    QMenu* menu = entry->menu();
    QVERIFY2(menu->title().contains(QLatin1Char('&')), qPrintable(menu->title()));
    QSet<QChar> keys;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      const QString text = action->text();
      const qsizetype at = text.indexOf(QLatin1Char('&'));
      QVERIFY2(at >= 0 && at + 1 < text.size(), qPrintable(text));
      const QChar key = text[at + 1].toLower();
      QVERIFY2(!keys.contains(key), qPrintable(text));
      keys.insert(key);
    }
  }
  for (const char* name : {"New", "Open", "Save", "Quit", "Undo", "Copy", "Paste", "InsertNot", "TruthTable",
                           "MinimalForms", "CompareWith", "Classify", "KarnaughMap", "StepByStep"})
    QVERIFY2(!Action(name)->shortcut().isEmpty(), name);
  for (QWidget* control : Window()->findChildren<QWidget*>()) {
    if (!control->isVisibleTo(Window()) || !(control->focusPolicy() & Qt::TabFocus)) continue;
    if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QTabBar*>(control))
      continue;  // named by their text
    QVERIFY2(!control->accessibleName().isEmpty(),
             qPrintable(control->metaObject()->className() + QStringLiteral(" ") + control->objectName()));
  }
}

// The window's shortcuts reach their actions with the focus in either expression field, whose own
// editing keys (Ctrl+E and Ctrl+K among them on X11) would otherwise take them.
void tst_Workbench::shortcutsWorkInTheFields() {
  for (TExpressionEdit* field : {Window()->Editor(), Window()->ComparePane()->Other()}) {
    for (const char* name : {"Evaluate", "TruthTable", "MinimalForms", "CompareWith", "Classify",
                             "KarnaughMap", "StepByStep", "InsertNot", "New"}) {
      Window()->ShowPane(field == Window()->Editor() ? static_cast<QWidget*>(Window()->TablePane())
                                                     : Window()->ComparePane());
      field->setFocus();
      QTRY_COMPARE(QApplication::focusWidget(), field);
      QAction* action = Action(name);
      QSignalSpy triggered(action, &QAction::triggered);
      const QKeyCombination keys = action->shortcut()[0];
      QTest::keyClick(field, keys.key(), keys.keyboardModifiers());
      QVERIFY2(triggered.count() == 1, name);
      if (Window()->Busy()) {
        QSignalSpy finished(Window(), &TWorkbenchWindow::AnalysisFinished);
        QVERIFY(finished.wait(30000));
      }
    }
  }
}

// The operator buttons insert at the cursor of the field last in focus; Edit > Paste takes a line
// break as a blank, as the field's own paste does.
void tst_Workbench::toolbarAndEditMenuWorkAtTheCursor() {
  Type(QStringLiteral("a  b"));
  Window()->Editor()->setCursorPosition(2);
  Action("InsertAnd")->trigger();
  QCOMPARE(Window()->Editor()->text(), QStringLiteral("a & b"));
  Window()->Editor()->setCursorPosition(0);
  Action("InsertNotSign")->trigger();
  Action("InsertOpen")->trigger();
  Window()->Editor()->end(false);
  Action("InsertClose")->trigger();
  QCOMPARE(Window()->Editor()->text(), QStringLiteral("\u00AC(a & b)"));
  // Into the other field once it had the focus, the toolbar having taken none.
  Window()->ComparePane()->Other()->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), Window()->ComparePane()->Other());
  Window()->TablePane()->View()->setFocus();
  Action("InsertTrue")->trigger();
  QCOMPARE(Window()->ComparePane()->Other()->text(), QStringLiteral("TRUE"));
  QApplication::clipboard()->setText(QStringLiteral("x\r\ny\nz"));
  Window()->Editor()->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), Window()->Editor());
  Window()->Editor()->clear();
  Action("Paste")->trigger();
  QCOMPARE(Window()->Editor()->text(), QStringLiteral("x y z"));
  Action("Undo")->trigger();
  QCOMPARE(Window()->Editor()->text(), QString());
}

QTEST_MAIN(tst_Workbench)
#include "workbench_test.moc"
