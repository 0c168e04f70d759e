/*
 * Shows how the current expression is evaluated, one reduction after another, under the switches
 * of the variables panel. ValueChanged leads to Update, which takes the panel's outcome and
 * values, traces them directly or on a thread, depending on the length of the text, and hands the
 * result to Show. fStale marks a trace owed while the pane is hidden, fAgain one owed while a
 * thread still runs. The thread fills a shared result and touches no member.
 */
#include "steps_pane.h"

#include <QBoxLayout>
#include <QLabel>
#include <QThread>
#include <map>
#include <string>

#include "ansi_text.h"
#include "compare_pane.h"
#include "evaluation_steps_view.h"
#include "truth_table_model.h"
#include "variables_panel.h"

namespace {

// Of the values of many variables the note shows only the first characters.
constexpr qsizetype kMostValueChars = 2000;

}  // namespace

TStepsPane::TStepsPane(const TVariablesPanel* variables, QWidget* parent)
    : QWidget(parent), fVariables(variables) {
  setObjectName(QStringLiteral("StepsPane"));
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("StepsNote"));
  fNote->setWordWrap(true);
  fNote->setTextFormat(Qt::PlainText);
  fNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // Lets the pane be made narrower than the note's text would ask for.
  fNote->setMinimumWidth(1);
  fView = new TEvaluationStepsView(this);
  fView->setObjectName(QStringLiteral("Steps"));
  fView->setAccessibleName(QStringLiteral("Steps of the evaluation"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fNote);
  layout->addWidget(fView, 1);
  connect(variables, &TVariablesPanel::ValueChanged, this, &TStepsPane::Changed);
  Update();
}

TStepsPane::~TStepsPane() {
  if (!fThread) return;
  // Disconnected first, so that the finished handler cannot run for a pane being destroyed. That
  // handler would have disposed of the thread, so it is waited for and deleted here.
  fThread->disconnect(this);
  fThread->wait();
  delete fThread;
}

// Static and with an evaluator of its own, so it can run on either thread. The failure is copied
// out because the evaluator ends with the call.
TStepsPane::TTraced TStepsPane::TraceOf(const std::string& expression,
                                        const std::map<std::string, bool>& values) {
  TSteppedEvaluator tracer;
  TTraced traced;
  traced.Trace = tracer.Trace(expression, values);
  if (traced.Trace.Status == TTraceStatus::FAILED) traced.Failure = tracer.ErrorMessage();
  return traced;
}

void TStepsPane::Changed() {
  fStale = true;
  if (isVisible()) Update();
}

void TStepsPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (fStale) Update();
}

void TStepsPane::Update() {
  if (fThread) {
    // One trace at a time: the finished handler sees the flag, drops the outdated result and calls
    // Update again if the pane is visible.
    fAgain = true;  // traced once the one running has returned
    return;
  }
  fStale = false;
  const std::shared_ptr<const TCheckOutcome> outcome = fVariables ? fVariables->Outcome() : nullptr;
  if (!outcome || outcome->Empty()) {
    ShowAsFault(fNote, false);
    fView->Clear();
    fNote->setText(
        QStringLiteral("The evaluation step by step, under the values of the variables' "
                       "switches: innermost brackets first, \u00AC before & before ^, the "
                       "leftmost first among equals. The part each step reduces is marked."));
    emit Traced();
    return;
  }
  // Stays empty for text that failed its checks; the trace of such text then brings back the
  // failure to show.
  std::map<std::string, bool> values;
  std::vector<bool> switched;
  if (outcome->Compiled) {
    switched = fVariables->Values();
    const std::vector<std::string>& names = outcome->Compiled->Variables();
    // Values() follows the order of Variables(), so one index serves both.
    for (std::size_t i = 0; i < names.size(); ++i) values.emplace(names[i], switched[i]);
  }
  if (outcome->Bytes.size() <= kThreadAbove) {
    Show(*outcome, switched, TraceOf(outcome->Bytes, values));
    return;
  }
  auto traced = std::make_shared<TTraced>();
  // The thread gets its own copies of the text and the values, so switches changed meanwhile
  // cannot reach it.
  fThread = QThread::create([expression = outcome->Bytes, values = std::move(values), traced] {
    *traced = TraceOf(expression, values);
  });
  connect(fThread, &QThread::finished, this, [this, outcome, switched = std::move(switched), traced] {
    // Let go before anything else, as Update takes a non-null fThread for a running trace.
    fThread->deleteLater();
    fThread = nullptr;
    if (fAgain) {
      // The values or the text changed meanwhile: the latest are traced, or once in sight.
      fAgain = false;
      fStale = true;
      if (isVisible()) Update();
    } else {
      Show(*outcome, switched, std::move(*traced));
    }
  });
  fThread->start();
}

void TStepsPane::Show(const TCheckOutcome& outcome, const std::vector<bool>& values, TTraced traced) {
  ShowAsFault(fNote, false);
  switch (traced.Trace.Status) {
    case TTraceStatus::DONE: {
      QString text = values.empty() ? QStringLiteral("No variables")
                                    : QStringLiteral("Under ") +
                                          DecodeWindows1252(AssignmentText(outcome.Names, values));
      if (text.size() > kMostValueChars) text = text.left(kMostValueChars) + QStringLiteral("\u2026");
      fNote->setText(text + QStringLiteral(": ") + CountText(traced.Trace.Steps.size(), "step") +
                     QStringLiteral(", value ") + QString::fromStdString(BoolToStr(traced.Trace.Result)));
      fView->SetTrace(std::move(traced.Trace));
      break;
    }
    case TTraceStatus::TOO_LONG:
      fView->Clear();
      fNote->setText(DecodeWindows1252(traced.Trace.Note));
      break;
    case TTraceStatus::FAILED:
      fView->Clear();
      fNote->setText(DecodeWindows1252(traced.Failure));
      ShowAsFault(fNote, true);
      break;
  }
  emit Traced();
}

QString TStepsPane::ResultText() const {
  // After Clear or a failure there is nothing to export.
  if (fView->Trace().Status != TTraceStatus::DONE) return {};
  QStringList lines;
  for (const std::string& line : TraceLines(fView->Trace())) lines << DecodeWindows1252(line);
  return lines.join(QLatin1Char('\n'));
}
