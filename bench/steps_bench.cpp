// The evaluation step by step for a reader, against the plain evaluation of the same expression in
// the same run:
//   StepsTrace/<shape>   TSteppedEvaluator::Trace of an expression of 2000 steps, the most a trace
//                        shows, with its lines (TraceLines); x_evaluate is its time over Evaluate's
//                        on the same expression and values
//   StepsRefused/<shape> Trace of a 10 MB expression, refused as too long to read; x_evaluate as
//                        above: the refusal reads the text once and builds nothing of its length
// The shapes: flat (a & a & ...), nested (((a))), groups ((a ^ b) & (a ^ b) & ...).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "booleval.h"
#include "booleval_steps.h"

namespace {

// first, then piece times times, then last.
std::string Repeated(const char* first, const char* piece, std::size_t times, const char* last) {
  std::string text(first);
  const std::string repeated(piece);
  text.reserve(text.size() + repeated.size() * times + 1);
  for (std::size_t i = 0; i < times; ++i) text += repeated;
  text += last;
  return text;
}

// An expression of about steps steps.
std::string Shaped(int shape, std::size_t steps) {
  switch (shape) {
    case 0:
      return Repeated("a", " & a", steps, "");
    case 1:
      return Repeated("", "(", steps, "a") + std::string(steps, ')');
    default:
      return Repeated("", "(a ^ b) & ", steps / 2, "b");
  }
}

const char* const kShapes[] = {"flat", "nested", "groups"};

void Answer(const std::string& name, bool&, bool& value) { value = name == "A"; }

// The median time of Evaluate on expression, for the ratio.
double EvaluateSeconds(const std::string& expression) {
  TBooleanEvaluator evaluator;
  evaluator.OnGetValue = Answer;
  bool result = false;
  double best = 1e9;
  for (int i = 0; i < 5; ++i) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(evaluator.Evaluate(expression, result));
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void Trace(benchmark::State& state, const std::string& expression, TTraceStatus want) {
  TSteppedEvaluator tracer;
  tracer.OnGetValue = Answer;
  double seconds = 0;
  std::size_t steps = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const TEvaluationTrace trace = tracer.Trace(expression);
    benchmark::DoNotOptimize(TraceLines(trace).size());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (trace.Status != want) state.SkipWithError("the trace did not end as it should");
    steps = trace.Steps.size();
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["x_evaluate"] =
      seconds / static_cast<double>(state.iterations()) / EvaluateSeconds(expression);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(expression.size()));
}

void StepsTrace(benchmark::State& state) {
  Trace(state, Shaped(static_cast<int>(state.range(0)), static_cast<std::size_t>(kMostTraceSteps)),
        TTraceStatus::DONE);
  state.SetLabel(kShapes[state.range(0)]);
}
BENCHMARK(StepsTrace)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void StepsRefused(benchmark::State& state) {
  const std::string expression = Shaped(static_cast<int>(state.range(0)), 2'500'000);
  Trace(state, expression, TTraceStatus::TOO_LONG);
  state.SetLabel(kShapes[state.range(0)]);
}
BENCHMARK(StepsRefused)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
