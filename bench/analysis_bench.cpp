// The analyses at the sizes their users meet: classification and equivalence of 1 MB expressions
// over 100,000 distinct variables, minimal forms of expressions of up to 12 and of 16 variables,
// and truth tables written as CSV.
//
// Analysis*1MB time the library call on a compiled expression; Analysis*1MBWithCompile add the
// evaluator's checks and compilation of the text, which is what tarnivel-cli does after reading it.
// AnalysisSimplify* take one expression per iteration from a fixed set and report the slowest as
// the counter worst_ms (of both forms together where both are asked for), and the fraction of the
// forms proven minimal as proven. AnalysisProvenShare sweeps random sums of minterms by size and
// density for the share proven of each form. AnalysisTableCsv* compare writing a table with formatting alone
// and with the block evaluation alone. Every input comes from a fixed seed.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "analysis.h"

namespace {

const std::string kNot = "\xAC";

TCompiledExpression Compiled(const std::string& text) {
  TBooleanEvaluator evaluator;
  std::optional<TCompiledExpression> compiled = evaluator.Compile(text);
  if (!compiled) throw std::runtime_error("a benchmark expression was rejected: " + evaluator.ErrorMessage());
  return *compiled;
}

// About 1 MB over 100,000 distinct variables (VXAAAA, VXBAAA, ...): 25,000 groups (a & ¬b ^ c) & d
// joined by ^; the same function rewritten (groups reversed, each d & ¬(¬c & ¬(¬b & a))); and the
// rewriting with one operator changed in the last group written, which random assignments almost
// never tell apart.
struct TLargeInputs {
  std::string Expression, Rewritten, Changed;
  TLargeInputs() {
    auto name = [](int i) {
      std::string text = "VX";
      for (int k = 0; k < 4; ++k, i /= 26) text += static_cast<char>('A' + i % 26);
      return text;
    };
    std::vector<std::string> groups;
    for (int g = 0; g < 25'000; ++g) {
      const std::string a = name(4 * g), b = name(4 * g + 1), c = name(4 * g + 2), d = name(4 * g + 3);
      Expression += (g ? " ^ " : "") + ("(" + a + " & " + kNot + b + " ^ " + c + ") & " + d);
      groups.push_back(d + " & " + kNot + "(" + kNot + c + " & " + kNot + "(" + kNot + b + " & " + a + "))");
    }
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
      Rewritten += (Rewritten.empty() ? "" : " ^ ") + *group;
    }
    Changed = Rewritten;
    Changed.replace(Changed.rfind(" & "), 3, " ^ ");
  }
};

const TLargeInputs& Large() {
  static const TLargeInputs inputs;
  return inputs;
}

void ReportSize(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

// arg 0: satisfiable (settled by samples); 1: X ^ ¬X, a tautology (settled by the encoding);
// 2: X & ¬Y with Y the changed rewriting, satisfiable only where they differ (the solver).
void AnalysisClassify1MB(benchmark::State& state) {
  const TLargeInputs& inputs = Large();
  const std::string text = state.range(0) == 0 ? inputs.Expression
                           : state.range(0) == 1
                               ? "(" + inputs.Expression + ") ^ " + kNot + "(" + inputs.Rewritten + ")"
                               : "(" + inputs.Expression + ") & " + kNot + "(" + inputs.Changed + ")";
  const TCompiledExpression compiled = Compiled(text);
  const TBooleanAnalyser analyser;
  for (auto _ : state) benchmark::DoNotOptimize(analyser.Classify(compiled));
  state.counters["variables"] = static_cast<double>(compiled.Variables().size());
  ReportSize(state, text.size());
}
BENCHMARK(AnalysisClassify1MB)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void AnalysisClassify1MBWithCompile(benchmark::State& state) {
  const std::string& text = Large().Expression;
  const TBooleanAnalyser analyser;
  for (auto _ : state) benchmark::DoNotOptimize(analyser.Classify(Compiled(text)));
  ReportSize(state, text.size());
}
BENCHMARK(AnalysisClassify1MBWithCompile)->Unit(benchmark::kMillisecond);

// arg 0: equivalent (the rewriting); 1: not (the changed rewriting: the solver finds where).
void AnalysisEquivalence1MB(benchmark::State& state) {
  const TLargeInputs& inputs = Large();
  const TCompiledExpression left = Compiled(inputs.Expression);
  const TCompiledExpression right = Compiled(state.range(0) == 0 ? inputs.Rewritten : inputs.Changed);
  const TBooleanAnalyser analyser;
  for (auto _ : state) {
    const TEquivalence found = analyser.CheckEquivalence(left, right);
    if (found.Equivalent != (state.range(0) == 0)) state.SkipWithError("wrong answer");
  }
  ReportSize(state, inputs.Expression.size() + inputs.Rewritten.size());
}
BENCHMARK(AnalysisEquivalence1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void AnalysisEquivalence1MBWithCompile(benchmark::State& state) {
  const TLargeInputs& inputs = Large();
  const TBooleanAnalyser analyser;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        analyser.CheckEquivalence(Compiled(inputs.Expression), Compiled(inputs.Changed)));
  }
  ReportSize(state, inputs.Expression.size() + inputs.Changed.size());
}
BENCHMARK(AnalysisEquivalence1MBWithCompile)->Unit(benchmark::kMillisecond);

// A random expression in which each of the n variables occurs at least once, of `operands`
// operands: NOT, brackets, and chains that lean on precedence.
class TExpressionGenerator {
 public:
  explicit TExpressionGenerator(std::uint32_t seed) : fRandom(seed) {}

  std::string Expression(int variables, int operands) {
    fNames.clear();
    for (int i = 0; i < operands; ++i)
      fNames.push_back(i < variables ? i : static_cast<int>(fRandom() % static_cast<unsigned>(variables)));
    std::shuffle(fNames.begin(), fNames.end(), fRandom);
    fNext = 0;
    return Chain(operands, 0);
  }

 private:
  std::string Leaf() {
    const std::string name(1, static_cast<char>('A' + fNames[fNext++]));
    return fRandom() % 3 == 0 ? kNot + name : name;
  }
  std::string Chain(int operands, int depth) {
    const int parts = std::min(operands, 2 + static_cast<int>(fRandom() % 3));
    std::string text;
    int left = operands;
    for (int p = 0; p < parts; ++p) {
      const int share = p + 1 == parts ? left : std::max(1, left / (parts - p));
      left -= share;
      if (p > 0) text += fRandom() % 2 ? " & " : " ^ ";
      if (share == 1) {
        text += Leaf();
        continue;
      }
      // Appended piece by piece: one long + chain trips a false -Wrestrict in g++ 12 at -O3.
      if (fRandom() % 3 == 0) text += kNot;
      text += '(';
      text += Chain(share, depth + 1);
      text += ')';
    }
    return text;
  }

  std::mt19937 fRandom;
  std::vector<int> fNames;
  std::size_t fNext = 0;
};

// Minimises each of inputs in turn, one per iteration; both forms when both is set.
void RunSimplify(benchmark::State& state, const std::vector<std::string>& inputs, bool both) {
  std::vector<TCompiledExpression> compiled;
  for (const std::string& text : inputs) compiled.push_back(Compiled(text));
  const TBooleanAnalyser analyser;
  std::size_t next = 0;
  double worst = 0;
  std::int64_t proven = 0, forms = 0;
  for (auto _ : state) {
    const TCompiledExpression& expression = compiled[next++ % compiled.size()];
    const auto start = std::chrono::steady_clock::now();
    const TMinimalForm sum = analyser.MinimiseSumOfProducts(expression);
    proven += sum.ProvenMinimal;
    ++forms;
    if (both) {
      const TMinimalForm product = analyser.MinimiseProductOfSums(expression);
      proven += product.ProvenMinimal;
      ++forms;
    }
    worst = std::max(
        worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["worst_ms"] = worst;
  state.counters["proven"] =
      static_cast<double>(proven) / static_cast<double>(std::max<std::int64_t>(forms, 1));
}

// Random expressions of exactly 12 variables, of 12 to 60 operands; --simplify and --cnf each.
void AnalysisSimplify12(benchmark::State& state) {
  TExpressionGenerator generator(12);
  std::vector<std::string> inputs;
  for (int i = 0; i < 200; ++i) inputs.push_back(generator.Expression(12, 12 + i % 49));
  RunSimplify(state, inputs, true);
}
BENCHMARK(AnalysisSimplify12)->Unit(benchmark::kMillisecond);

// Random expressions of exactly 16 variables, of 40 to 60 operands: sum and product, proven.
void AnalysisSimplify16(benchmark::State& state) {
  TExpressionGenerator generator(16);
  std::vector<std::string> inputs;
  for (int i = 0; i < 50; ++i) inputs.push_back(generator.Expression(16, 40 + i % 21));
  RunSimplify(state, inputs, true);
}
BENCHMARK(AnalysisSimplify16)->Unit(benchmark::kMillisecond);

// Textbook functions of 12 variables: odd parity (2,048 products, all essential) and "at least six
// of twelve" (924 products); and a random function of 10 variables, the hard case, which the
// search alone cannot finish within the budget.
void AnalysisSimplifyHard(benchmark::State& state) {
  std::string text;
  if (state.range(0) == 0) {
    text = "A";
    for (int j = 1; j < 12; ++j) {
      const std::string x(1, static_cast<char>('A' + j));
      text = "((" + text + ") & " + kNot + x + " ^ " + kNot + "(" + text + ") & " + x + ")";
    }
  } else if (state.range(0) == 1) {
    for (std::uint32_t set = 0; set < (1u << 12); ++set) {
      if (__builtin_popcount(set) != 6) continue;
      std::string product;
      for (int j = 0; j < 12; ++j) {
        if ((set >> j) & 1)
          product += (product.empty() ? "" : " & ") + std::string(1, static_cast<char>('A' + j));
      }
      text += (text.empty() ? "" : " ^ ") + product;
    }
  } else {
    std::mt19937 random(10);
    text = "A & B & C & D & E & F & G & H & I & J & FALSE";
    for (std::uint32_t m = 0; m < 1024; ++m) {
      if (random() % 2) continue;
      text += " ^ ";
      for (int j = 0; j < 10; ++j) {
        text += (j ? " & " : "") + ((m >> j) & 1 ? std::string() : kNot) + static_cast<char>('A' + j);
      }
    }
  }
  RunSimplify(state, {text}, false);
}
BENCHMARK(AnalysisSimplifyHard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Random truth tables written out as sums of minterms (each minterm a product of every variable,
// the products joined by ^), the hardest inputs of their size: of n = 8, 9, 10 and 12 variables, each
// minterm present with the probability arg/100; five functions of each, --simplify and --cnf each.
// The exact search cannot finish many of them: worst_ms shows that the budget stops it in time.
void AnalysisSimplifyMinterms(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const double density = static_cast<double>(state.range(1)) / 100;
  std::mt19937 random(static_cast<std::uint32_t>(n * 100 + state.range(1)));
  std::uniform_real_distribution<double> uniform(0, 1);
  std::vector<std::string> inputs;
  for (int f = 0; f < 5; ++f) {
    // A product of every variable and FALSE first, so that the variables come in order.
    std::string text;
    for (int j = 0; j < n; ++j) text += std::string(1, static_cast<char>('A' + j)) + " & ";
    text += "FALSE";
    for (std::uint32_t m = 0; m < (1u << n); ++m) {
      if (uniform(random) >= density) continue;
      text += " ^ ";
      for (int j = 0; j < n; ++j) {
        if (j > 0) text += " & ";
        if (!((m >> j) & 1)) text += kNot;
        text += static_cast<char>('A' + j);
      }
    }
    inputs.push_back(std::move(text));
  }
  RunSimplify(state, inputs, true);
}
BENCHMARK(AnalysisSimplifyMinterms)
    ->Args({8, 50})
    ->Args({8, 75})
    ->Args({9, 50})
    ->Args({10, 50})
    ->Args({12, 25})
    ->Args({12, 50})
    ->Args({12, 75})
    ->Unit(benchmark::kMillisecond);

// The CSV of the same table written the plainest way, from values already computed: a cell at a
// time, the text handed on every 64 KB. What formatting alone costs, without the table's program.
std::size_t PlainCsv(const TTruthTableRows& rows, const std::vector<std::uint64_t>& values) {
  const std::size_t n = rows.Columns().size();
  std::size_t bytes = 0;
  std::string text;
  for (std::size_t c = 0; c < n; ++c) text += rows.Columns()[c] + ",";
  text += "Result\n";
  for (std::uint64_t row = 0; row < rows.RowCount(); ++row) {
    for (std::size_t c = 0; c < n; ++c) text += (row >> (n - 1 - c)) & 1 ? "TRUE," : "FALSE,";
    text += (values[row / 64] >> (row % 64)) & 1 ? "TRUE\n" : "FALSE\n";
    if (text.size() < 65536) continue;
    bytes += text.size();
    benchmark::DoNotOptimize(text.data());
    text.clear();
  }
  return bytes + text.size();
}

double Milliseconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The proven share of random sums of minterms: for n = 8 to 12 variables and each minterm present
// with the probability arg/100 (25, 50, 75), 20 functions from fixed seeds, each minimised once as a
// sum of products and once as a product of sums. proven_sop and proven_pos are the fractions proven
// minimal, worst_ms the slowest single form and mean_ms the mean; every form of up to 12 variables
// should take under 100 ms, and the forms of up to 8 variables should all be proven.
void AnalysisProvenShare(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int percent = static_cast<int>(state.range(1));
  std::vector<TCompiledExpression> compiled;
  for (int f = 0; f < 20; ++f) {
    std::mt19937 random(static_cast<std::uint32_t>(n * 10'000 + percent * 100 + f));
    std::uniform_int_distribution<int> draw(0, 99);
    std::string text;
    for (int j = 0; j < n; ++j) text += std::string(1, static_cast<char>('A' + j)) + " & ";
    text += "FALSE";
    for (std::uint32_t m = 0; m < (1u << n); ++m) {
      if (draw(random) >= percent) continue;
      text += " ^ ";
      for (int j = 0; j < n; ++j) {
        if (j > 0) text += " & ";
        if (!((m >> j) & 1)) text += kNot;
        text += static_cast<char>('A' + j);
      }
    }
    compiled.push_back(Compiled(text));
  }
  const TBooleanAnalyser analyser;
  double worst = 0, total = 0;
  int provenSum = 0, provenProduct = 0;
  for (auto _ : state) {
    for (const TCompiledExpression& expression : compiled) {
      for (const bool productOfSums : {false, true}) {
        const auto start = std::chrono::steady_clock::now();
        const TMinimalForm form = productOfSums ? analyser.MinimiseProductOfSums(expression)
                                                : analyser.MinimiseSumOfProducts(expression);
        const double ms = Milliseconds(start);
        worst = std::max(worst, ms);
        total += ms;
        (productOfSums ? provenProduct : provenSum) += form.ProvenMinimal;
      }
    }
  }
  const double forms = static_cast<double>(compiled.size()) * static_cast<double>(state.iterations());
  state.counters["proven_sop"] = provenSum / forms;
  state.counters["proven_pos"] = provenProduct / forms;
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = total / (2 * forms);
}
BENCHMARK(AnalysisProvenShare)
    ->ArgsProduct({{8, 9, 10, 11, 12}, {25, 50, 75}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The CSV of a table over n variables of a short expression, written to a sink that keeps nothing,
// in rows per second; after each write (untimed) the same text written the plain way (PlainCsv), and
// x_format the ratio of the median times: the writer runs at formatting speed when it is about 1.
void AnalysisTableCsv(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string text = "A";
  for (int j = 1; j < n; ++j) text += (j % 3 ? " & " : " ^ ") + std::string(1, static_cast<char>('A' + j));
  const TTruthTableRows rows(Compiled(text));
  const std::vector<std::uint64_t> values = *rows.ValueWords(0, (rows.RowCount() + 63) / 64);
  std::size_t bytes = 0;
  std::vector<double> writes, plains;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    rows.Write(TTableFormat::CSV, [&](std::string_view piece) {
      bytes += piece.size();
      return true;
    });
    writes.push_back(Milliseconds(start));
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlainCsv(rows, values));
    plains.push_back(Milliseconds(start));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.RowCount()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["plain_ms"] = Median(plains);
  state.counters["x_format"] = Median(writes) / Median(plains);
}
BENCHMARK(AnalysisTableCsv)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

// The heap in use, as the allocator counts it.
double HeapBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// The CSV of a table over n variables of a 100 KB expression (groups such as (A & ¬F ^ K) of
// variables drawn from a fixed seed, joined by & and ^), against the block evaluation of the same
// table alone (ValueWords, FunctionBits over every row), run once each per iteration: x_bits is the
// ratio of the median times. heap_MB is the most heap in use above that before the write, sampled as
// each piece of text reaches the sink.
void AnalysisTableCsv100KB(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::mt19937 random(24);
  std::string text;
  while (text.size() < 100'000) {
    if (!text.empty()) text += random() % 2 ? " & " : " ^ ";
    text += '(';
    for (int k = 0; k < 3; ++k) {
      if (k > 0) text += k == 1 ? " & " : " ^ ";
      if (random() % 2) text += kNot;
      const auto j = static_cast<int>(random() % static_cast<unsigned>(n));
      text += std::string(1, static_cast<char>('A' + j));
    }
    text += ')';
  }
  const TTruthTableRows rows(Compiled(text));
  std::vector<double> writes, bits;
  double peak = 0;
  for (auto _ : state) {
    const double before = HeapBytes();
    auto start = std::chrono::steady_clock::now();
    rows.Write(TTableFormat::CSV, [&](std::string_view) {
      peak = std::max(peak, HeapBytes() - before);
      return true;
    });
    writes.push_back(Milliseconds(start));
    state.PauseTiming();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(rows.ValueWords(0, (rows.RowCount() + 63) / 64));
    bits.push_back(Milliseconds(start));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows.RowCount()));
  state.counters["bits_ms"] = Median(bits);
  state.counters["x_bits"] = Median(writes) / Median(bits);
  state.counters["heap_MB"] = peak / (1 << 20);
}
BENCHMARK(AnalysisTableCsv100KB)->Arg(20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AnalysisTableCsv100KB)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
