// The steps pane of the workbench: the evaluation step by step under the variables' switches.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "booleval_steps.h"

class QLabel;
class QThread;
class TEvaluationStepsView;
class TVariablesPanel;
struct TCheckOutcome;

// The trace of the expression under the values the variables panel holds, one row per reduction
// with the part reduced highlighted (TEvaluationStepsView), kept up to date as the expression and
// the switches change, as the panel's own value is. The trace is taken only while the pane is in
// sight; a change while it is not is traced once it comes into sight. The steps of a long text are
// taken on a thread of their own, one trace at a time, the latest values traced once it returns.
// An expression that fails shows its failure in red, as the status bar does; one of more steps than
// a reader can follow shows the evaluator's note.
class TStepsPane : public QWidget {
  Q_OBJECT

 public:
  // Text of more characters than this is traced off the user-interface thread: a trace of two
  // thousand steps over a few thousand characters takes tens of milliseconds.
  static constexpr std::size_t kThreadAbove = 2'000;

  explicit TStepsPane(const TVariablesPanel* variables, QWidget* parent = nullptr);
  // Waits for a trace still running.
  ~TStepsPane() override;

  TEvaluationStepsView* View() const { return fView; }
  // The values the steps are taken under, or the failure, the note or the hint.
  QLabel* Note() const { return fNote; }
  // The steps as the lines tarnivel-cli --steps prints, as File > Export the Results writes them;
  // empty when the pane shows none.
  QString ResultText() const;
  // Whether a trace is running off the user-interface thread.
  bool Tracing() const { return fThread != nullptr; }

 signals:
  // The pane shows the steps of the expression and values as they are now, or why there are none.
  void Traced();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // What one trace came to: the steps, or the evaluator's failure.
  struct TTraced {
    TEvaluationTrace Trace;
    std::string Failure;
  };
  static TTraced TraceOf(const std::string& expression, const std::map<std::string, bool>& values);

  void Changed();
  void Update();
  void Show(const TCheckOutcome& outcome, const std::vector<bool>& values, TTraced traced);

  QPointer<const TVariablesPanel> fVariables;
  TEvaluationStepsView* fView = nullptr;
  QLabel* fNote = nullptr;
  QThread* fThread = nullptr;
  bool fStale = true;
  bool fAgain = false;  // the values or the text changed while a trace ran
};
