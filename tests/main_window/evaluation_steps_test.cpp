// Evaluation step by step in the window: the field menu's Evaluate Step by Step, which asks for the
// values with Parse's questions and writes the steps before Parse's outcome lines, and the view
// that lists the steps with the part each reduces highlighted.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "analysis_commands.h"
#include "ansi_text.h"
#include "booleval_steps.h"
#include "command_log.h"
#include "dialog_catcher.h"
#include "evaluation_steps_view.h"
#include "form1.h"

namespace {

const QString kStepsEcho = QStringLiteral("Evaluating step by step :\"%1\"");

// What a question looked like, without where it stood on the screen.
QString Described(const TShownDialog& shown) {
  return shown.className + QLatin1Char('|') + shown.title + QLatin1Char('|') + shown.text + QLatin1Char('|') +
         shown.fieldText + QLatin1Char('|') + shown.fieldSelection + QLatin1Char('|') +
         shown.buttons.join(QLatin1Char(',')) + QLatin1Char('|') + shown.defaultButton +
         (shown.modal ? QStringLiteral("|modal") : QString()) + QString::number(shown.fieldMaxLength);
}

}  // namespace

class tst_EvaluationSteps : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void menuEntryWritesTheStepsBeforeTheOutcome();
  void asksForTheValuesAsParseDoes();
  void failsAsParseFails_data();
  void failsAsParseFails();
  void refusesMoreStepsThanCanBeRead();
  void longStepsAreShownCut();
  void viewListsTheStepsWithThePartHighlighted();
  void viewShowsNothingForATraceNotDone();
  void viewScrollsAlongALongExpression();

 private:
  QLineEdit* Field() const { return fForm->findChild<QLineEdit*>(QStringLiteral("ed_Bstring")); }
  QStringList LogLines() const {
    const QString text = fForm->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  }
  // Evaluate Step by Step from the field's context menu, as a user picks it.
  void PickFromTheMenu();
  void Parse() {
    QTest::mouseClick(fForm->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
  }

  std::unique_ptr<TForm1> fForm;
  std::unique_ptr<TDialogCatcher> fDialogs;
};

void tst_EvaluationSteps::init() {
  fDialogs = std::make_unique<TDialogCatcher>();
  fForm = std::make_unique<TForm1>();
  ShowActive(*fForm);
}

void tst_EvaluationSteps::cleanup() {
  fForm.reset();
  CheckEverythingAnsweredAndClosed(*fDialogs);
  fDialogs.reset();
}

void tst_EvaluationSteps::PickFromTheMenu() {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), Field()->mapToGlobal(QPoint(20, 10)));
  QApplication::sendEvent(Field(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  QAction* entry = nullptr;
  for (QAction* action : menu->actions()) {
    if (action->text() == QLatin1String("E&valuate Step by Step")) entry = action;
  }
  QVERIFY(entry);
  menu->close();
  entry->trigger();  // the questions are answered inside their own event loops
}

void tst_EvaluationSteps::menuEntryWritesTheStepsBeforeTheOutcome() {
  const QString expression = QStringLiteral("\u00ACa & (b ^ c)");
  Field()->setText(expression);
  fDialogs->Then(TDialogCatcher::Type(QStringLiteral("false")));
  fDialogs->Then(TDialogCatcher::Type(QStringLiteral("TRUE")));
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));  // FALSE as filled in
  PickFromTheMenu();
  QCOMPARE(LogLines(), QStringList({
                           kStepsEcho.arg(expression),
                           QStringLiteral("\u00ACFALSE & (TRUE ^ FALSE)"),
                           QStringLiteral("\u00ACFALSE & TRUE            (TRUE ^ FALSE)  =>  TRUE"),
                           QStringLiteral("TRUE & TRUE              \u00ACFALSE  =>  TRUE"),
                           QStringLiteral("TRUE                     TRUE & TRUE  =>  TRUE"),
                           QStringLiteral("Evaluation Succeeded."),
                           QStringLiteral("Return value: True"),
                       }));
  QCOMPARE(Field()->text(), expression);
  // Parse afterwards writes its own log, as before.
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  fDialogs->Then(TDialogCatcher::Press(Qt::Key_Return));
  Parse();
  QCOMPARE(LogLines(),
           QStringList({QStringLiteral("Evaluating :\"%1\"").arg(expression),
                        QStringLiteral("Evaluation Succeeded."), QStringLiteral("Return value: False")}));
}

// The same questions, one per variable in order of first occurrence, asked again after an answer
// that is neither TRUE nor FALSE, in the same dialog.
void tst_EvaluationSteps::asksForTheValuesAsParseDoes() {
  Field()->setText(QStringLiteral("b & A ^ B & \u00ACa"));
  const auto answer = [this] {
    fDialogs->Then(TDialogCatcher::Type(QStringLiteral("yes")));
    fDialogs->Then(TDialogCatcher::Type(QStringLiteral("tRuE")));
    fDialogs->Then(TDialogCatcher::Type(QStringLiteral("false")));
  };
  answer();
  Parse();
  const QString parseOutcome = LogLines().last();
  QStringList parseQuestions;
  for (const TShownDialog& shown : fDialogs->Shown()) parseQuestions << Described(shown);
  answer();
  PickFromTheMenu();
  QStringList stepQuestions;
  for (const TShownDialog& shown : fDialogs->Shown()) stepQuestions << Described(shown);
  QCOMPARE(parseQuestions.size(), 3);
  QCOMPARE(stepQuestions.mid(3), parseQuestions);
  QVERIFY(fDialogs->Shown()[0].title == QLatin1String("Set Value for B"));
  QCOMPARE(LogLines().last(), parseOutcome);
}

void tst_EvaluationSteps::failsAsParseFails_data() {
  QTest::addColumn<QString>("expression");
  QTest::addColumn<bool>("cancel");  // the first question is cancelled
  QTest::newRow("a character outside the language") << QStringLiteral("a & 1") << false;
  QTest::newRow("an operator at the end") << QStringLiteral("(a ^ b) &") << false;
  QTest::newRow("a '(' never closed") << QStringLiteral("((a)") << false;
  QTest::newRow("blanks around") << QStringLiteral(" a ") << false;
  QTest::newRow("empty") << QString() << false;
  QTest::newRow("a question cancelled") << QStringLiteral("true & (x ^ y)") << true;
}

// The failure lines and the character selected are Parse's; only the echo line is the command's.
void tst_EvaluationSteps::failsAsParseFails() {
  QFETCH(QString, expression);
  QFETCH(bool, cancel);
  Field()->setText(expression);
  if (cancel) fDialogs->Then(TDialogCatcher::Press(Qt::Key_Escape));
  Parse();
  const QStringList parseLog = LogLines();
  const int parseStart = Field()->selectionStart();
  const QString parseSelected = Field()->selectedText();
  QCOMPARE(parseLog.size(), 3);

  fForm->findChild<QPushButton*>(QStringLiteral("Button1"))->setFocus();
  Field()->deselect();
  if (cancel) fDialogs->Then(TDialogCatcher::Close());
  PickFromTheMenu();
  QCOMPARE(LogLines(), QStringList({kStepsEcho.arg(expression), parseLog[1], parseLog[2]}));
  QTRY_COMPARE(QApplication::focusWidget(), Field());
  QCOMPARE(Field()->selectionStart(), parseStart);
  QCOMPARE(Field()->selectedText(), parseSelected);
}

void tst_EvaluationSteps::refusesMoreStepsThanCanBeRead() {
  QString expression = QStringLiteral("(a)");
  for (int i = 0; i < kMostTraceSteps; ++i) expression += QStringLiteral(" & a");
  Field()->setText(expression);
  PickFromTheMenu();  // no question: the refusal comes first
  QCOMPARE(LogLines(),
           QStringList({kStepsEcho.arg(expression), QStringLiteral("Evaluation failed with message: "),
                        QStringLiteral("Too long to show step by step: more than 2000 steps")}));
  QVERIFY(fDialogs->Shown().empty());
}

// The most steps there may be, each line longer than the log shows whole: the first steps are
// shown cut, the rest counted in a note, and Copy Whole Log copies every step whole.
void tst_EvaluationSteps::longStepsAreShownCut() {
  QString expression = QStringLiteral("true");
  for (int i = 0; i < kMostTraceSteps; ++i) expression += QStringLiteral(" & true");
  Field()->setText(expression);
  PickFromTheMenu();
  const QStringList lines = LogLines();
  const qsizetype shown = TCommandLog::kMostShownAtOnce / TCommandLog::kLongestLineShown;
  QCOMPARE(lines.size(), 1 + shown + 3);
  QCOMPARE(lines[0], kStepsEcho.arg(expression));
  for (qsizetype i = 1; i <= shown; ++i) QVERIFY(lines[i].endsWith(QStringLiteral("copies them)")));
  QVERIFY(lines[2].startsWith(QStringLiteral("TRUE & TRUE")));
  QCOMPARE(lines[shown + 1],
           QStringLiteral("\u2026 (%1 more lines: Copy Whole Log in the expression's menu copies them)")
               .arg(QLocale(QLocale::English).toString(kMostTraceSteps + 1 - shown)));
  QCOMPARE(lines.mid(shown + 2),
           QStringList({QStringLiteral("Evaluation Succeeded."), QStringLiteral("Return value: True")}));

  auto* copyWholeLog =
      fForm->findChild<TAnalysisCommands*>()->findChild<QAction*>(QStringLiteral("CopyWholeLog"));
  QVERIFY(copyWholeLog);
  copyWholeLog->trigger();
  const QStringList whole = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
  QCOMPARE(whole.size(), 1 + kMostTraceSteps + 1 + 2);
  QCOMPARE(whole[1], QStringLiteral("TRUE") + expression.mid(4).toUpper());
  QCOMPARE(whole[kMostTraceSteps + 1], QStringLiteral("TRUE") +
                                           QString(expression.size() - 4 + 2, QLatin1Char(' ')) +
                                           QStringLiteral("TRUE & TRUE  =>  TRUE"));
}

void tst_EvaluationSteps::viewListsTheStepsWithThePartHighlighted() {
  TSteppedEvaluator evaluator;
  TEvaluationTrace trace = evaluator.Trace(EncodeWindows1252(QStringLiteral("a ^ \u00AC(b & c)")),
                                           {{"A", false}, {"B", true}, {"C", true}});
  QCOMPARE(trace.Status, TTraceStatus::DONE);
  TEvaluationStepsView view;
  view.resize(700, 300);
  view.SetTrace(trace);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));

  // A row per step, the expression before it, then the last; what each step reduces.
  const QAbstractItemModel* model = view.model();
  QCOMPARE(model->rowCount(), 4);
  QCOMPARE(model->columnCount(), 3);
  const auto cell = [model](int row, int column, int role = Qt::DisplayRole) {
    return model->data(model->index(row, column), role);
  };
  const QStringList expressions = {QStringLiteral("FALSE ^ \u00AC(TRUE & TRUE)"),
                                   QStringLiteral("FALSE ^ \u00ACTRUE"), QStringLiteral("FALSE ^ FALSE"),
                                   QStringLiteral("FALSE")};
  const QStringList parts = {QStringLiteral("(TRUE & TRUE)"), QStringLiteral("\u00ACTRUE"),
                             QStringLiteral("FALSE ^ FALSE"), QString()};
  const QStringList values = {QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("FALSE"),
                              QString()};
  for (int row = 0; row < 4; ++row) {
    QCOMPARE(cell(row, TEvaluationStepsView::EXPRESSION).toString(), expressions[row]);
    const int start =
        cell(row, TEvaluationStepsView::EXPRESSION, TEvaluationStepsView::kPartStartRole).toInt();
    const int length =
        cell(row, TEvaluationStepsView::EXPRESSION, TEvaluationStepsView::kPartLengthRole).toInt();
    QCOMPARE(expressions[row].mid(start, length), parts[row]);
    QCOMPARE(cell(row, TEvaluationStepsView::VALUE).toString(), values[row]);
    QCOMPARE(cell(row, TEvaluationStepsView::STEP).toString(),
             row < 3 ? QString::number(row + 1) : QString());
  }
  QCOMPARE(model->headerData(TEvaluationStepsView::EXPRESSION, Qt::Horizontal).toString(),
           QStringLiteral("Expression"));
  QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);
  QVERIFY(view.columnWidth(TEvaluationStepsView::EXPRESSION) >
          view.fontMetrics().horizontalAdvance(expressions[0]));

  // On screen, the part of the first row on the highlight's ground, and the rest of it not.
  const QImage shot = view.viewport()->grab().toImage();
  const QRect first = view.visualRect(model->index(0, TEvaluationStepsView::EXPRESSION));
  const QFontMetrics metrics(view.font());
  const int partLeft =
      first.left() + 4 + metrics.horizontalAdvance(expressions[0].left(expressions[0].indexOf(parts[0])));
  const int partWidth = metrics.horizontalAdvance(parts[0]);
  const auto groundAt = [&](int x) {
    int found = 0;  // pixels of the highlight's colour in the column of x across the row
    for (int y = first.top(); y <= first.bottom(); ++y) {
      if (shot.pixelColor(x * shot.width() / view.viewport()->width(),
                          y * shot.height() / view.viewport()->height()) ==
          TEvaluationStepsView::PartColour())
        ++found;
    }
    return found;
  };
  QVERIFY(groundAt(partLeft + 1) > 0);
  QVERIFY(groundAt(partLeft + partWidth - 2) > 0);
  QCOMPARE(groundAt(partLeft - 3), 0);
  QCOMPARE(groundAt(partLeft + partWidth + 3), 0);
  const QRect last = view.visualRect(model->index(3, TEvaluationStepsView::EXPRESSION));
  for (int x = last.left(); x < last.right(); x += 2) {
    for (int y = last.top(); y <= last.bottom(); ++y)
      QVERIFY(shot.pixelColor(x, y) != TEvaluationStepsView::PartColour());
  }

  // A new trace replaces the old.
  view.SetTrace(evaluator.Trace("TRUE"));
  QCOMPARE(model->rowCount(), 1);
  QCOMPARE(cell(0, TEvaluationStepsView::EXPRESSION).toString(), QStringLiteral("TRUE"));
  view.Clear();
  QCOMPARE(model->rowCount(), 0);
}

void tst_EvaluationSteps::viewShowsNothingForATraceNotDone() {
  TSteppedEvaluator evaluator;
  TEvaluationStepsView view;
  view.SetTrace(evaluator.Trace("a & 1"));
  QCOMPARE(view.Trace().Status, TTraceStatus::FAILED);
  QCOMPARE(view.model()->rowCount(), 0);
  QString flat = QStringLiteral("a");
  for (int i = 0; i <= kMostTraceSteps; ++i) flat += QStringLiteral(" & a");
  view.SetTrace(evaluator.Trace(EncodeWindows1252(flat)));
  QCOMPARE(view.Trace().Status, TTraceStatus::TOO_LONG);
  QCOMPARE(view.model()->rowCount(), 0);
}

// Only what is in sight of a long row is drawn: scrolled to its end, the part there is drawn where
// it stands, and so are the characters before it.
void tst_EvaluationSteps::viewScrollsAlongALongExpression() {
  std::string expression = "a";
  for (int i = 0; i < 300; ++i) expression += " ^ a";
  expression += " ^ (a & a)";
  TSteppedEvaluator evaluator;
  TEvaluationStepsView view;
  view.resize(600, 200);
  view.SetTrace(evaluator.Trace(expression, {{"A", true}}));
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  const QAbstractItemModel* model = view.model();
  const QModelIndex first = model->index(0, TEvaluationStepsView::EXPRESSION);
  const int start = model->data(first, TEvaluationStepsView::kPartStartRole).toInt();
  QCOMPARE(model->data(first).toString().mid(start), QStringLiteral("(TRUE & TRUE)"));
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
  QApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
  const QFontMetrics metrics(view.font());
  const QRect row = view.visualRect(first);
  const int partLeft = row.left() + 4 + metrics.horizontalAdvance(model->data(first).toString().left(start));
  QVERIFY(partLeft > 0 && partLeft < view.viewport()->width());
  const auto inkAt = [&](int left, int right, bool ground) {
    int found = 0;
    for (int x = std::max(left, 0); x < std::min(right, shot.width()); ++x) {
      for (int y = row.top(); y <= row.bottom(); ++y) {
        const QColor colour = shot.pixelColor(x, y);
        found += ground ? colour == TEvaluationStepsView::PartColour() : colour.lightness() < 100;
      }
    }
    return found;
  };
  QVERIFY(inkAt(partLeft + 1, partLeft + 5, true) > 0);
  QCOMPARE(inkAt(partLeft - 40, partLeft - 2, true), 0);
  QVERIFY(inkAt(partLeft - 40, partLeft - 2, false) > 0);  // the characters before the part
}

QTEST_MAIN(tst_EvaluationSteps)
#include "evaluation_steps_test.moc"
