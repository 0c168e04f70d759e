// Evaluation speed of generated expressions of 1 KB to 1 MB, in bytes per second.
//
// Shapes: flat (constants joined by &, ^ and ¬, no brackets), grouped (many bracket groups, each
// nested 3 to 6 deep), deep (one expression nested as deep as its size allows) and variables (a
// few hundred distinct names, bound by a handler that answers at once). Every expression is
// generated from a fixed seed, so runs compare.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "booleval.h"

namespace {

const std::string kNot = "\xAC";
constexpr int kDistinctNames = 300;

class TGenerator {
 public:
  explicit TGenerator(std::uint32_t seed) : fRandom(seed) {}

  bool Chance(int percent) { return static_cast<int>(fRandom() % 100) < percent; }
  int Between(int low, int high) { return low + static_cast<int>(fRandom() % (high - low + 1)); }
  std::string Constant() { return Chance(50) ? "TRUE" : "FALSE"; }
  std::string Operator() { return Chance(50) ? " & " : " ^ "; }
  std::string Operand() { return Chance(25) ? kNot + Constant() : Constant(); }

  // A bracket group nested exactly `depth` deep, a few operands at each level.
  std::string Group(int depth) {
    if (depth == 0) return Operand();
    std::string inner;
    const int place = Between(0, 2);  // where the deeper group stands among three operands
    for (int i = 0; i < 3; ++i) {
      if (i > 0) inner += Operator();
      inner += i == place ? Group(depth - 1) : Operand();
    }
    return (Chance(20) ? kNot : "") + "(" + inner + ")";
  }

  std::mt19937 fRandom;
};

// Joins pieces with operators until the expression would grow past `size` bytes.
template <typename Piece>
std::string Join(std::size_t size, TGenerator& generator, Piece piece) {
  std::string expression = piece();
  for (;;) {
    std::string next = generator.Operator() + piece();
    if (expression.size() + next.size() > size) return expression;
    expression += next;
  }
}

std::string Flat(std::size_t size) {
  TGenerator generator(1);
  return Join(size, generator, [&] { return generator.Operand(); });
}

std::string Grouped(std::size_t size) {
  TGenerator generator(2);
  return Join(size, generator, [&] { return generator.Group(generator.Between(3, 6)); });
}

// "TRUE & (¬(FALSE ^ (...)))": each level opens one bracket, all of them closed at the end.
std::string Deep(std::size_t size) {
  TGenerator generator(3);
  std::string opening;
  std::size_t levels = 0;
  for (;;) {
    std::string level = generator.Chance(30) ? kNot + "(" : generator.Constant() + generator.Operator() + "(";
    if (opening.size() + level.size() + 4 + levels + 1 > size) break;
    opening += level;
    ++levels;
  }
  return opening + "TRUE" + std::string(levels, ')');
}

std::string Name(int index) {
  std::string name = "V";
  for (int i = 0; i < 3; ++i, index /= 26) name += static_cast<char>('A' + index % 26);
  return name;
}

std::string Variables(std::size_t size) {
  TGenerator generator(4);
  return Join(size, generator, [&] {
    const std::string name = Name(generator.Between(0, kDistinctNames - 1));
    return generator.Chance(25) ? kNot + name : name;
  });
}

// Each expression is made once per size and shape.
const std::string& Expression(std::string (*make)(std::size_t), std::size_t size) {
  static std::map<std::pair<std::string (*)(std::size_t), std::size_t>, std::string> made;
  auto [found, added] = made.try_emplace({make, size});
  if (added) found->second = make(size);
  return found->second;
}

void Run(benchmark::State& state, std::string (*make)(std::size_t)) {
  const std::string& expression = Expression(make, static_cast<std::size_t>(state.range(0)));
  TBooleanEvaluator evaluator;
  evaluator.OnGetValue = [](const std::string& name, bool&, bool& value) { value = (name.back() & 1) != 0; };
  for (auto _ : state) {
    bool result = false;
    if (evaluator.Evaluate(expression, result)) {
      state.SkipWithError(evaluator.ErrorMessage().c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(expression.size()));
}

void BM_Flat(benchmark::State& state) { Run(state, Flat); }
void BM_Grouped(benchmark::State& state) { Run(state, Grouped); }
void BM_Deep(benchmark::State& state) { Run(state, Deep); }
void BM_Variables(benchmark::State& state) { Run(state, Variables); }

void Sizes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t size : {1 << 10, 10 << 10, 100 << 10, 1 << 20}) benchmark->Arg(size);
  benchmark->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_Flat)->Apply(Sizes);
BENCHMARK(BM_Grouped)->Apply(Sizes);
BENCHMARK(BM_Deep)->Apply(Sizes);
BENCHMARK(BM_Variables)->Apply(Sizes);
