// The window's Evaluate Step by Step on expressions of constants (no question to answer) of N
// steps, flat (TRUE & TRUE & ...), from the menu entry to the outcome in the log and the events it
// posted; beside it, Parse of the same expression in the same run (x_parse).
//
// StepsViewRepaint/N is one repaint of a TEvaluationStepsView of 800 x 600 showing the trace of
// such an expression: only the characters in sight are drawn, so a row of 14,000 characters costs
// what a short one does (all_ms: the same repaint drawing every character, as a stock delegate does).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <memory>

#include "analysis_commands.h"
#include "booleval_steps.h"
#include "evaluation_steps_view.h"
#include "form1.h"

namespace {

QApplication& StepsApplication() {
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  static int argc = 1;
  static char name[] = "steps_window_bench";
  static char* argv[] = {name, nullptr};
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static auto* application = new QApplication(argc, argv);  // never destroyed, as the window benchmarks'
  return *application;
}

void WindowSteps(benchmark::State& state) {
  StepsApplication();
  QString text = QStringLiteral("TRUE");
  for (int i = 0; i < state.range(0); ++i) text += QStringLiteral(" & TRUE");
  auto form = std::make_unique<TForm1>();
  auto* field = form->findChild<QLineEdit*>(QStringLiteral("ed_Bstring"));
  auto* commands = form->findChild<TAnalysisCommands*>();
  auto* button = form->findChild<QPushButton*>(QStringLiteral("Button1"));
  if (!field || !commands || !button) {
    state.SkipWithError("the window has no field, commands or Parse");
    return;
  }
  form->show();
  field->setText(text);
  QApplication::processEvents();
  double parse = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    form->Button1Click(button);
    QApplication::processEvents();
    parse = std::min(parse, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    commands->StepsAction()->trigger();
    QApplication::processEvents();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["characters"] = static_cast<double>(text.size());
  state.counters["x_parse"] = seconds / static_cast<double>(state.iterations()) / parse;
}
BENCHMARK(WindowSteps)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void StepsViewRepaint(benchmark::State& state) {
  StepsApplication();
  std::string text = "TRUE";
  for (int i = 0; i < state.range(0); ++i) text += " & TRUE";
  TSteppedEvaluator tracer;
  TEvaluationStepsView view;
  view.resize(800, 600);
  view.SetTrace(tracer.Trace(text));
  view.show();
  QApplication::processEvents();
  for (auto _ : state) view.viewport()->repaint();
  // The stock delegate on the same rows, every character laid out.
  view.setItemDelegateForColumn(TEvaluationStepsView::EXPRESSION, nullptr);
  double all = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    view.viewport()->repaint();
    all = std::min(
        all, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["all_ms"] = all;
}
BENCHMARK(StepsViewRepaint)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
