#include "analysis_commands.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <exception>
#include <memory>

#include "ansi_text.h"
#include "background_job.h"
#include "booleval_steps.h"
#include "command_log.h"
#include "exception_display.h"
#include "expression_dialog.h"
#include "expression_edit.h"
#include "karnaugh_map_window.h"
#include "kmap.h"
#include "report.h"
#include "truth_table_model.h"
#include "truth_table_window.h"

namespace {

QString Text(const std::string& bytes) { return DecodeWindows1252(bytes); }

// The sentences are the analysis library's, as tarnivel-cli writes them; only the two expressions
// of a comparison are named in the window's own words.

// The form's sentence and, when it is not proven minimal, why.
void WriteMinimalForm(TCommandLog& log, bool productOfSums, const TMinimalForm& found) {
  log.AddLine(Text(MinimalFormText(found, productOfSums)));
  if (!found.Note.empty()) log.AddLine(Text(found.Note));
}

QString Echo(const QString& prefix, const QString& expression) {
  return prefix + QLatin1Char('"') + expression + QLatin1Char('"');
}

const QString kComparing = QStringLiteral("Comparing :");

// A longer expression goes to the workbench in a file: Linux takes at most 128 KiB in one argument.
constexpr qsizetype kMostArgumentChars = 30'000;

}  // namespace

TAnalysisCommands::TAnalysisCommands(QWidget* window, TExpressionEdit* field, TCommandLog* log)
    : QObject(window), fWindow(window), fField(field), fLog(log) {
  setObjectName(QStringLiteral("AnalysisCommands"));
  // Exceptions must not unwind Qt's frames: one that escapes a command ends in the error box, as
  // one that escapes Parse does. The shortcuts belong to the window, so that they work wherever its
  // focus is, not only in the field.
  const auto add = [this](const char* name, const QString& text, const QKeySequence& keys,
                          void (TAnalysisCommands::*command)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, command] {
      try {
        (this->*command)();
      } catch (const std::exception& error) {
        ShowException(fWindow, error.what());
      } catch (...) {
        ShowException(fWindow, "Unknown exception");
      }
    });
    fWindow->addAction(action);
    return action;
  };
  // Ctrl+Shift with a letter: no editing key of the field and no access key of the window uses one.
  // The access letters leave alone those of Qt's entries above them (Undo, Redo, Cut, Copy, Paste).
  fInsertNot = add("InsertNot", QStringLiteral("&Insert \u00AC"),
                   QKeySequence(QStringLiteral("Ctrl+Shift+N")), &TAnalysisCommands::InsertNot);
  fTruthTable = add("TruthTable", QStringLiteral("Truth Ta&ble..."),
                    QKeySequence(QStringLiteral("Ctrl+Shift+T")), &TAnalysisCommands::TruthTable);
  fSimplify = add("Simplify", QStringLiteral("&Simplify"), QKeySequence(QStringLiteral("Ctrl+Shift+S")),
                  &TAnalysisCommands::Simplify);
  fCompare = add("CompareWith", QStringLiteral("Compar&e With..."),
                 QKeySequence(QStringLiteral("Ctrl+Shift+E")), &TAnalysisCommands::CompareWith);
  fClassify = add("Classify", QStringLiteral("C&lassify"), QKeySequence(QStringLiteral("Ctrl+Shift+C")),
                  &TAnalysisCommands::Classify);
  fKarnaughMap = add("KarnaughMap", QStringLiteral("&Karnaugh Map..."),
                     QKeySequence(QStringLiteral("Ctrl+Shift+K")), &TAnalysisCommands::KarnaughMap);
  fSteps = add("EvaluateStepByStep", QStringLiteral("E&valuate Step by Step"),
               QKeySequence(QStringLiteral("Ctrl+Shift+V")), &TAnalysisCommands::EvaluateStepByStep);
  // Only in the menu, and only while the log shows a line cut short.
  fCopyWholeLog = new QAction(QStringLiteral("Copy &Whole Log"), this);
  fCopyWholeLog->setObjectName(QStringLiteral("CopyWholeLog"));
  connect(fCopyWholeLog, &QAction::triggered, this, &TAnalysisCommands::CopyWholeLog);
  fOpenInWorkbench = new QAction(QStringLiteral("&Open in Workbench"), this);
  fOpenInWorkbench->setObjectName(QStringLiteral("OpenInWorkbench"));
  connect(fOpenInWorkbench, &QAction::triggered, this, &TAnalysisCommands::OpenInWorkbench);
  fField->setToolTip(
      QStringLiteral("Right-click for the expression's menu:\n"
                     "Truth Table... (Ctrl+Shift+T), Simplify (Ctrl+Shift+S),\n"
                     "Compare With... (Ctrl+Shift+E), Classify (Ctrl+Shift+C),\n"
                     "Karnaugh Map... (Ctrl+Shift+K) and Evaluate Step by Step (Ctrl+Shift+V).\n"
                     "Type \u00AC (NOT) with Ctrl+Shift+N, or Insert \u00AC in the menu."));

  fJob = new TBackgroundJob(fWindow, fWindow->windowTitle());
  fJob->SetDialogCoversDone(true);  // writing a result of megabytes to the log takes a moment

  connect(fField, &TExpressionEdit::ContextMenuOpening, this, &TAnalysisCommands::ExtendMenu);
}

// The work's callback refers to this object: it must return first.
TAnalysisCommands::~TAnalysisCommands() { delete fJob; }

bool TAnalysisCommands::Busy() const { return fJob->Running(); }

void TAnalysisCommands::UpdateActions() {
  for (QAction* action : {fSimplify, fCompare, fClassify, fKarnaughMap}) action->setEnabled(!Busy());
}

void TAnalysisCommands::ExtendMenu(QMenu* menu) {
  menu->addSeparator();
  menu->addAction(fInsertNot);
  menu->addSeparator();
  menu->addActions({fTruthTable, fSimplify, fCompare, fClassify, fKarnaughMap});
  menu->addSeparator();
  menu->addAction(fSteps);
  menu->addAction(fOpenInWorkbench);
  if (fLog->Shortened()) {
    menu->addSeparator();
    menu->addAction(fCopyWholeLog);
  }
}

// The expression goes as one argument, or, when longer than a command line takes, in a file that
// the workbench reads and removes; no shell sees either.
void TAnalysisCommands::OpenInWorkbench() {
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/tarnivel-workbench");
  const QString expression = fField->text();
  QStringList arguments;
  if (expression.size() > kMostArgumentChars) {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tarnivel-XXXXXX.txt"));
    file.setAutoRemove(false);
    if (!file.open() || file.write(expression.toUtf8()) < 0 || !file.flush()) {
      QMessageBox::warning(
          fWindow, QStringLiteral("Open in Workbench"),
          QStringLiteral("Cannot write the expression for the workbench: ") + file.errorString());
      return;
    }
    arguments << QStringLiteral("--file") << file.fileName() << QStringLiteral("--remove-file");
  } else if (!expression.isEmpty()) {
    arguments << QStringLiteral("--") << expression;
  }
  if (!QProcess::startDetached(program, arguments)) {
    QMessageBox::warning(fWindow, QStringLiteral("Open in Workbench"),
                         QStringLiteral("Cannot start ") + program +
                             QStringLiteral(": Tarnivel Workbench is installed beside this program."));
  }
}

void TAnalysisCommands::CopyWholeLog() { QGuiApplication::clipboard()->setText(fLog->WholeText()); }

// Types the NOT sign at the cursor, as a key of its own would; the focus goes to the field.
void TAnalysisCommands::InsertNot() {
  if (fField->isReadOnly()) return;
  // Not the shortcut's focus reason: that would select the whole text, which the sign would replace.
  fField->setFocus(Qt::OtherFocusReason);
  fField->insert(QString(QChar(0x00AC)));
}

std::optional<TCompiledExpression> TAnalysisCommands::Check(const QString& text, const TWords& words,
                                                            bool inField) {
  std::optional<TCompiledExpression> compiled = fEvaluator.Compile(EncodeWindows1252(text));
  if (!compiled) {
    if (inField) {
      BeginLog(words, text);
      fField->SelectFailure(fEvaluator.ErrorPos());
    }
    fLog->AddFailureLines(Text(fEvaluator.ErrorMessage()), words.Failed);
  }
  return compiled;
}

void TAnalysisCommands::BeginLog(const TWords& words, const QString& expression, const QStringList& more,
                                 bool clear) {
  fLog->Begin(Shown(expression), more, clear, words.Echo);
}

void TAnalysisCommands::Run(const QString& label, const TWords& words, const QString& expression,
                            const QStringList& echo, std::function<void(const TAnalysisControl&)> work,
                            TOutcome outcome) {
  const int logRun = fLog->Runs();
  fJob->Start(label, std::move(work), [this, words, expression, echo, outcome = std::move(outcome), logRun] {
    UpdateActions();
    if (fJob->Error()) {
      delete fJob->Dialog();  // not left up, nor shown later, beside the error box
      ShowException(fWindow, *fJob->Error());
    } else {
      // A Parse meanwhile wrote a log of its own: the outcome follows it, under its own echo.
      if (fLog->Runs() != logRun) BeginLog(words, expression, echo, false);
      const TCommandLog::TShortLines shortLines(*fLog);
      if (!outcome()) fLog->AddLine(QStringLiteral("Cancelled"));
    }
    emit AnalysisFinished();
  });
  UpdateActions();
}

void TAnalysisCommands::TruthTable() {
  const TWords words = {QStringLiteral("Truth table of :"),
                        QStringLiteral("Truth table failed with message: ")};
  const QString expression = fField->text();
  std::optional<TCompiledExpression> compiled = Check(expression, words, true);
  if (!compiled) return;
  auto table = std::make_shared<const TTruthTableRows>(*compiled);
  BeginLog(words, expression);
  if (!table->Fits()) {
    fLog->AddFailureLines(Text(table->Note()), words.Failed);
    return;
  }
  // The log says what the new window shows, so that no older command's lines stand beside it.
  fLog->AddLine(QStringLiteral("Shown in its own window: ") + CountText(table->RowCount(), "row") +
                QStringLiteral(", ") + CountText(table->Columns().size(), "variable"));
  auto* window = new TTruthTableWindow(fWindow, expression, std::move(table),
                                       DisplayNames(EncodeWindows1252(expression), *compiled));
  window->show();
}

void TAnalysisCommands::Simplify() {
  if (Busy()) return;
  const TWords words = {QStringLiteral("Simplifying :"),
                        QStringLiteral("Simplification failed with message: ")};
  const QString expression = fField->text();
  std::optional<TCompiledExpression> compiled = Check(expression, words, true);
  if (!compiled) return;
  BeginLog(words, expression);
  auto sum = std::make_shared<TMinimalForm>();
  auto product = std::make_shared<TMinimalForm>();
  auto lists = std::make_shared<std::optional<TTermLists>>();
  const std::vector<std::string> spellings = DisplayNames(EncodeWindows1252(expression), *compiled);
  Run(
      QStringLiteral("Simplifying..."), words, expression, {},
      [compiled = std::move(*compiled), spellings, sum, product, lists](const TAnalysisControl& control) {
        const TBooleanAnalyser analyser;
        *sum = analyser.MinimiseSumOfProducts(compiled, {}, control);
        if (sum->Status == TAnalysisStatus::CANCELLED) return;
        *product = analyser.MinimiseProductOfSums(compiled, {}, control);
        if (product->Status != TAnalysisStatus::DONE) return;
        // The forms in the names as the user wrote them.
        sum->Text = Respelled(sum->Text, compiled.Variables(), spellings);
        product->Text = Respelled(product->Text, compiled.Variables(), spellings);
        *lists = TermListsText(TTruthTableRows(compiled), control);
        if (!*lists) product->Status = TAnalysisStatus::CANCELLED;
      },
      [log = fLog, failed = words.Failed, sum, product, lists] {
        if (sum->Status == TAnalysisStatus::CANCELLED || product->Status == TAnalysisStatus::CANCELLED)
          return false;
        // Too many variables for either form: the reason, once, as a failure.
        for (const TMinimalForm* refused : {sum.get(), product.get()}) {
          if (refused->Status == TAnalysisStatus::DONE) continue;
          log->AddFailureLines(Text(refused->Note), failed);
          return true;
        }
        WriteMinimalForm(*log, false, *sum);
        WriteMinimalForm(*log, true, *product);
        // The lists are UTF-8, for the signs Σ and Π.
        log->AddLine(QString::fromStdString((*lists)->Minterms));
        log->AddLine(QString::fromStdString((*lists)->Maxterms));
        return true;
      });
}

void TAnalysisCommands::CompareWith() {
  if (Busy()) return;
  const QString expression = fField->text();
  // A faulty expression is reported before any question about the other one.
  std::optional<TCompiledExpression> left = Check(
      expression, {kComparing, QStringLiteral("Comparison failed on the expression with message: ")}, true);
  if (!left) return;

  TExpressionDialog dialog(fWindow, QStringLiteral("Compare With"),
                           QStringLiteral("Expression to compare with:"),
                           fCompareText.isEmpty() ? expression : fCompareText, fField->font(),
                           QStringLiteral("Comparing: ") + Shown(expression));
  dialog.setObjectName(QStringLiteral("CompareDialog"));
  const TWords words = {kComparing,
                        QStringLiteral("Comparison failed on the other expression with message: ")};
  QStringList echo;
  std::optional<TCompiledExpression> right;
  // A faulty other expression is reported in the log, and the dialog asks again with the character
  // at fault selected.
  while (!right) {
    if (dialog.exec() != QDialog::Accepted) return;
    const QString other = dialog.Text();
    fCompareText = other;
    echo = QStringList({Echo(QStringLiteral("Comparing with :"), Shown(other))});
    BeginLog(words, expression, echo);
    right = Check(other, words, false);
    if (!right) dialog.SelectFailure(fEvaluator.ErrorPos());
  }
  auto found = std::make_shared<TEquivalence>();
  const std::vector<std::string> leftSpellings = DisplayNames(EncodeWindows1252(expression), *left);
  const std::vector<std::string> rightSpellings = DisplayNames(EncodeWindows1252(dialog.Text()), *right);
  Run(
      QStringLiteral("Comparing..."), words, expression, echo,
      [left = std::move(*left), right = std::move(*right), leftSpellings, rightSpellings,
       found](const TAnalysisControl& control) {
        *found = TBooleanAnalyser().CheckEquivalence(left, right, {}, control);
        RespellVariables(*found, leftSpellings, right, rightSpellings);
      },
      [log = fLog, found] {
        if (found->Status == TAnalysisStatus::CANCELLED) return false;
        log->AddLine(Text(EquivalenceText(*found, "the expression", "the other")));
        return true;
      });
}

void TAnalysisCommands::Classify() {
  if (Busy()) return;
  const TWords words = {QStringLiteral("Classifying :"),
                        QStringLiteral("Classification failed with message: ")};
  const QString expression = fField->text();
  std::optional<TCompiledExpression> compiled = Check(expression, words, true);
  if (!compiled) return;
  BeginLog(words, expression);
  auto found = std::make_shared<TClassification>();
  std::vector<std::string> spellings = DisplayNames(EncodeWindows1252(expression), *compiled);
  Run(
      QStringLiteral("Classifying..."), words, expression, {},
      [compiled = std::move(*compiled), spellings = std::move(spellings),
       found](const TAnalysisControl& control) {
        *found = TBooleanAnalyser().Classify(compiled, {}, control);
        found->Variables = spellings;
      },
      [log = fLog, found] {
        if (found->Status == TAnalysisStatus::CANCELLED) return false;
        log->AddLine(Text(ClassificationText(*found)));
        return true;
      });
}

void TAnalysisCommands::EvaluateStepByStep() {
  const TWords words = {QStringLiteral("Evaluating step by step :"),
                        QStringLiteral("Evaluation failed with message: ")};
  const QString expression = fField->text();
  // As Parse: the echo line stands while the values are asked.
  BeginLog(words, expression);
  TSteppedEvaluator tracer;
  tracer.OnGetValue = fAskValue;
  const TEvaluationTrace trace = tracer.Trace(EncodeWindows1252(expression));
  if (trace.Status == TTraceStatus::TOO_LONG) {
    fLog->AddFailureLines(Text(trace.Note), words.Failed);
    return;
  }
  if (trace.Status == TTraceStatus::FAILED) {
    fField->SelectFailure(tracer.ErrorPos());
    fLog->AddFailureLines(Text(tracer.ErrorMessage()), words.Failed);
    return;
  }
  {
    // The steps of a long expression are shown cut, as a long result is.
    const TCommandLog::TShortLines shortLines(*fLog);
    QStringList lines;
    for (const std::string& line : TraceLines(trace)) lines.append(Text(line));
    fLog->AddLines(lines);
  }
  fLog->AddLine(QStringLiteral("Evaluation Succeeded."));
  fLog->AddLine(QStringLiteral("Return value: ") + Text(BoolToStr(trace.Result)));
}

void TAnalysisCommands::KarnaughMap() {
  if (Busy()) return;
  const TWords words = {QStringLiteral("Karnaugh map of :"),
                        QStringLiteral("Karnaugh map failed with message: ")};
  const QString expression = fField->text();
  std::optional<TCompiledExpression> compiled = Check(expression, words, true);
  if (!compiled) return;
  BeginLog(words, expression);
  // Beyond six variables there is nothing to work out: the limit at once.
  if (compiled->Variables().size() > TKarnaughMap::kMaxVariables) {
    fLog->AddFailureLines(Text(KarnaughLimitText(compiled->Variables().size())), words.Failed);
    return;
  }
  auto map = std::make_shared<TKarnaughMap>();
  std::vector<std::string> spellings = DisplayNames(EncodeWindows1252(expression), *compiled);
  Run(
      QStringLiteral("Drawing the Karnaugh map..."), words, expression, {},
      [compiled = std::move(*compiled), spellings = std::move(spellings),
       map](const TAnalysisControl& control) {
        *map = MakeKarnaughMap(compiled, {}, spellings, TBooleanAnalyser(), control);
      },
      [this, log = fLog, failed = words.Failed, expression, map] {
        if (map->Status == TAnalysisStatus::CANCELLED) return false;
        if (map->Status != TAnalysisStatus::DONE) {
          log->AddFailureLines(Text(map->Note), failed);
          return true;
        }
        // The log says what the new window shows, as for the truth table.
        log->AddLine(QStringLiteral("Shown in its own window: ") + CountText(map->RowCount(), "cell") +
                     QStringLiteral(", ") + CountText(map->FreeVariables(), "variable"));
        // Opened once the progress dialog has gone, so that it does not stay up over the window.
        QTimer::singleShot(0, fWindow, [window = fWindow, expression, map] {
          (new TKarnaughMapWindow(window, expression, map))->show();
        });
        return true;
      });
}
