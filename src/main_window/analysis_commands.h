// The analyses that the main window offers on its expression: truth table, simplify, compare,
// classify.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "analysis.h"
#include "booleval.h"

class QAction;
class QMenu;
class QWidget;
class TBackgroundJob;
class TCommandLog;
class TExpressionEdit;

// Adds Insert ¬, then Truth Table..., Simplify, Compare With..., Classify and Karnaugh Map..., to the
// context menu of an expression field, after Qt's own entries, each with an access letter and a shortcut that
// works wherever the focus is in the window; the field's tooltip names them. No command asks for
// variable values: variables stay free. Evaluate Step by Step, after them, evaluates as Parse does,
// asking for each value through the handler SetAskValue gives, and writes the steps before the
// outcome.
//
// Each command checks the field's text as Parse does; text that fails gets Parse's selection and
// failure lines in the command's own words. Every command begins a log of its own with an echo line
// that names it ("Simplifying :" and the expression in double quotes). Simplify, Compare With...,
// Classify and Karnaugh Map... run in the background behind a progress dialog with Cancel, one at a
// time; Parse stays available meanwhile. Truth Table... and Karnaugh Map... open a window of their
// own and say so in the log.
class TAnalysisCommands : public QObject {
  Q_OBJECT

 public:
  // Belongs to window, which also holds the shortcuts and parents its dialogs and the truth-table
  // windows; takes its expressions from field and writes to log. Both must outlive it.
  TAnalysisCommands(QWidget* window, TExpressionEdit* field, TCommandLog* log);
  // Cancels a running analysis and waits for it to return.
  ~TAnalysisCommands() override;

  QAction* InsertNotAction() const { return fInsertNot; }
  QAction* TruthTableAction() const { return fTruthTable; }
  QAction* SimplifyAction() const { return fSimplify; }
  QAction* CompareAction() const { return fCompare; }
  QAction* ClassifyAction() const { return fClassify; }
  QAction* KarnaughMapAction() const { return fKarnaughMap; }
  QAction* StepsAction() const { return fSteps; }
  // The question for a variable's value that Evaluate Step by Step asks: the window's own, Parse's.
  void SetAskValue(TGetValueEvent ask) { fAskValue = std::move(ask); }
  // Whether an analysis is running.
  bool Busy() const;

  // Inserts the NOT sign at the field's cursor.
  void InsertNot();
  void TruthTable();
  void Simplify();
  // Asks for the expression to compare with in a TExpressionDialog, again with the character at
  // fault selected for as long as the one given fails.
  void CompareWith();
  void Classify();
  // Opens the expression's Karnaugh map in a window of its own, for up to six variables; beyond,
  // the log says why.
  void KarnaughMap();
  // Evaluates the field's text step by step, with Parse's questions for the values, and writes the
  // steps, then Parse's outcome lines; a failure as Parse reports it, under its own echo line.
  void EvaluateStepByStep();
  // Copies the log with its lines whole, those shown cut short too.
  void CopyWholeLog();
  // Starts tarnivel-workbench from the running program's folder on the field's text; says so when
  // it cannot be started.
  void OpenInWorkbench();
  QAction* OpenInWorkbenchAction() const { return fOpenInWorkbench; }

 signals:
  // An analysis has written its outcome, or its cancellation, to the log.
  void AnalysisFinished();

 private:
  // Writes an analysis's outcome to the log once its work has returned; false, having written
  // nothing, when the work was cancelled.
  using TOutcome = std::function<bool()>;
  // The words of a command's log.
  struct TWords {
    QString Echo;    // before the expression of the echo line: "Simplifying :"
    QString Failed;  // the first failure line: "Simplification failed with message: "
  };

  // Adds Insert ¬, the four commands and, while the log shows a line cut short, Copy Whole Log,
  // each group after a separator, to the field's context menu.
  void ExtendMenu(QMenu* menu);
  // Checks text as Parse does. On a failure writes the failure lines in words: for the field's text
  // (inField) in a new log under its echo line, with the character at fault selected; for another
  // text, below the echo lines already written.
  std::optional<TCompiledExpression> Check(const QString& text, const TWords& words, bool inField);
  // Begins the log of a command on expression as typed, its controls shown as symbols (Shown),
  // echoed with words; the lines of more are written as they are.
  void BeginLog(const TWords& words, const QString& expression, const QStringList& more = {},
                bool clear = true);
  // Runs work in the background behind a dialog that shows label; then writes its outcome, or that
  // it was cancelled.
  void Run(const QString& label, const TWords& words, const QString& expression, const QStringList& echo,
           std::function<void(const TAnalysisControl&)> work, TOutcome outcome);
  void UpdateActions();

  QWidget* fWindow;
  TExpressionEdit* fField;
  TCommandLog* fLog;
  TBooleanEvaluator fEvaluator;  // checks the expressions; its events stay unassigned
  QAction* fInsertNot = nullptr;
  QAction* fTruthTable = nullptr;
  QAction* fSimplify = nullptr;
  QAction* fCompare = nullptr;
  QAction* fClassify = nullptr;
  QAction* fKarnaughMap = nullptr;
  QAction* fSteps = nullptr;
  TGetValueEvent fAskValue;  // Evaluate Step by Step's question for a value
  QAction* fCopyWholeLog = nullptr;
  QAction* fOpenInWorkbench = nullptr;
  TBackgroundJob* fJob = nullptr;
  QString fCompareText;  // the last expression compared with, offered again
};
