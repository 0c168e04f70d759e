// Minimal sums of products and products of sums: equal to the input, accepted by the evaluator,
// and as small as an exhaustive search says they can be.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <limits>
#include <numeric>
#include <random>

#include "analysis.h"
#include "internal.h"
#include "support.h"

namespace {

using ::testing::HasSubstr;

// Products, then literals: what "minimal" compares.
struct TCost {
  int Products = 0;
  int Literals = 0;
  friend auto operator<=>(const TCost&, const TCost&) = default;
};

TCost CostOf(const TMinimalForm& form) {
  if (form.Terms.size() == 1 && form.Terms[0].empty()) return {};  // a constant costs nothing
  return {static_cast<int>(form.Terms.size()), static_cast<int>(form.Literals)};
}

// The form's text goes back through the evaluator's checks and must have the input's value under
// every assignment of the input's variables.
void ExpectSameFunction(const std::string& input, const TMinimalForm& form) {
  SCOPED_TRACE(input + "  =>  " + form.Text);
  const TCompiledExpression original = CompileChecked(input);
  ASSERT_EQ(form.Status, TAnalysisStatus::DONE);
  const TCompiledExpression minimal = CompileChecked(form.Text);
  EXPECT_EQ(TruthTable(minimal, original.Variables()), TruthTable(original, original.Variables()));
  std::size_t literals = 0;
  for (const auto& term : form.Terms) literals += term.size();
  EXPECT_EQ(literals, form.Literals);
}

TEST(Minimise, TextOfSmallCases) {
  struct TRow {
    std::string input, sum, product;
  };
  const TRow rows[] = {
      {"a & b ^ a & ¬b", "A", "A"},
      {"¬a & b ^ c", "¬A & B ^ C", "(¬A ^ C) & (B ^ C)"},
      // One sum alone needs no brackets.
      {"a ^ ¬b", "A ^ ¬B", "A ^ ¬B"},
      {"a ^ ¬a", "TRUE", "TRUE"},
      {"a & ¬a", "FALSE", "FALSE"},
      {"TRUE", "TRUE", "TRUE"},
      {"false", "FALSE", "FALSE"},
      {"(a ^ b) & (a ^ c)", "A ^ B & C", "(A ^ B) & (A ^ C)"},
      // Variables keep the order of their first occurrence, not the alphabet's.
      {"z & y ^ x & y", "Z & Y ^ Y & X", "(Z ^ X) & Y"},
      // A variable the function does not depend on disappears.
      {"a ^ b & ¬b", "A", "A"},
  };
  const TBooleanAnalyser analyser;
  for (const TRow& row : rows) {
    const std::string input = Bytes(row.input);
    SCOPED_TRACE(row.input);
    const TCompiledExpression compiled = CompileChecked(input);
    const TMinimalForm sum = analyser.MinimiseSumOfProducts(compiled);
    const TMinimalForm product = analyser.MinimiseProductOfSums(compiled);
    EXPECT_EQ(sum.Text, Bytes(row.sum));
    EXPECT_EQ(product.Text, Bytes(row.product));
    for (const TMinimalForm* form : {&sum, &product}) {
      EXPECT_EQ(form->Status, TAnalysisStatus::DONE);
      EXPECT_TRUE(form->ProvenMinimal);
      EXPECT_EQ(form->Note, "");
      ExpectSameFunction(input, *form);
    }
  }
}

TEST(Minimise, GeneratedExpressionsKeepTheirValue) {
  std::mt19937 random(11);
  const TBooleanAnalyser analyser;
  for (int round = 0; round < 300; ++round) {
    const int variables = 1 + round % 10;
    const std::string input = RandomExpression(random, variables, 2 + static_cast<int>(random() % 24));
    const TCompiledExpression compiled = CompileChecked(input);
    for (const TMinimalForm& form :
         {analyser.MinimiseSumOfProducts(compiled), analyser.MinimiseProductOfSums(compiled)}) {
      EXPECT_TRUE(form.ProvenMinimal) << input;
      ExpectSameFunction(input, form);
    }
  }
}

TEST(Minimise, FixedVariablesAreLeftOut) {
  const TCompiledExpression compiled = CompileChecked("a & b ^ c");
  const TBooleanAnalyser analyser;
  EXPECT_EQ(analyser.MinimiseSumOfProducts(compiled, {{"A", true}}).Text, "B ^ C");
  EXPECT_EQ(analyser.MinimiseSumOfProducts(compiled, {{"A", false}}).Text, "C");
  EXPECT_EQ(analyser.MinimiseProductOfSums(compiled, {{"C", true}}).Text, "TRUE");
  EXPECT_EQ(analyser.MinimiseSumOfProducts(compiled, {{"A", false}}).FreeVariables, 2u);
}

// The least cost of a sum of products of every function of four variables, by dynamic programming
// over the functions: a cover holds a product through the function's lowest minterm, and the
// other products cover the rest, which may overlap that product anywhere.
std::vector<TCost> ExhaustiveMinimumCosts() {
  // The 81 products of four variables as minterm sets.
  std::vector<std::pair<std::uint16_t, int>> products;
  for (int care = 0; care < 16; ++care) {
    for (int value = 0; value < 16; ++value) {
      if ((value & ~care) != 0) continue;
      std::uint16_t set = 0;
      for (int m = 0; m < 16; ++m) {
        if ((m & care) == value) set = static_cast<std::uint16_t>(set | (1u << m));
      }
      products.emplace_back(set, std::popcount(static_cast<unsigned>(care)));
    }
  }
  std::vector<std::uint32_t> order(1 << 16);
  for (std::uint32_t f = 0; f < order.size(); ++f) order[f] = f;
  std::stable_sort(order.begin(), order.end(),
                   [](std::uint32_t a, std::uint32_t b) { return std::popcount(a) < std::popcount(b); });
  std::vector<TCost> best(1 << 16, TCost{1 << 20, 0});
  best[0] = {0, 0};
  for (std::uint32_t f : order) {
    if (f == 0) continue;
    const std::uint32_t lowest = f & (~f + 1);
    for (const auto& [set, literals] : products) {
      if (!(set & lowest) || (set & ~f) != 0) continue;
      // What the other products must cover: the rest of f, and any part of this product.
      const std::uint32_t rest = f & ~set;
      std::uint32_t inside = 0;
      do {
        const TCost other = best[rest | inside];
        best[f] = std::min(best[f], TCost{other.Products + 1, other.Literals + literals});
        inside = (inside - set) & set;
      } while (inside != 0 && (rest | inside) != f);
    }
  }
  best[0xFFFF] = {};  // TRUE
  return best;
}

TEST(Minimise, EveryFunctionOfFourVariablesMeetsTheExhaustiveMinimum) {
  const std::vector<TCost> best = ExhaustiveMinimumCosts();
  // Through the library's cover directly: 65,536 parses would only test the parser again.
  TAnalysisControl control;
  analysis::TPoller poller(control);
  for (std::uint32_t f = 0; f < (1u << 16); ++f) {
    const analysis::TCoverResult cover = analysis::MinimumCover({f}, 4, 0, poller);
    ASSERT_TRUE(cover.Proven);
    TCost cost{static_cast<int>(cover.Cubes.size()), 0};
    std::uint32_t covered = 0;
    for (const analysis::TCube& cube : cover.Cubes) {
      cost.Literals += analysis::LiteralCount(cube);
      for (std::uint32_t m = 0; m < 16; ++m) {
        if ((m & cube.Care) == cube.Value) covered |= 1u << m;
      }
    }
    if (f == 0xFFFF) cost = {};
    ASSERT_EQ(covered, f) << "function " << f;
    ASSERT_EQ(cost, best[f]) << "function " << f;
  }
}

// The covering table of a function by its prime implicants, as the exact cover builds it: a row per
// minterm with the primes that cover it, each prime costing a product (more than all the literals
// together, 2^24) and its literals.
analysis::TCoverProblem PrimeCoverProblem(const analysis::TBits& on, std::size_t n) {
  TAnalysisControl control;
  analysis::TPoller poller(control);
  bool overLimit = false;
  const std::vector<analysis::TCube> primes = *analysis::PrimeImplicants(on, n, 1'000'000, poller, overLimit);
  analysis::TCoverProblem problem;
  problem.CountCost = std::uint64_t{1} << 24;
  for (const analysis::TCube& cube : primes)
    problem.Costs.push_back(problem.CountCost + static_cast<std::uint64_t>(analysis::LiteralCount(cube)));
  for (std::uint32_t m = 0; m < (1u << n); ++m) {
    analysis::TRow row;
    for (std::uint32_t p = 0; p < primes.size(); ++p) {
      if ((m & primes[p].Care) == primes[p].Value) row.push_back(p);
    }
    if (!row.empty()) problem.Rows.push_back(std::move(row));
  }
  return problem;
}

// A random function of n variables, each minterm in it unless random() % keepOneIn is 0.
analysis::TBits RandomFunction(std::size_t n, std::uint32_t seed, std::uint32_t keepOneIn) {
  std::mt19937 random(seed);
  analysis::TBits bits(analysis::WordCount(n), 0);
  for (std::uint32_t m = 0; m < (1u << n); ++m) {
    if (random() % keepOneIn != 0) bits[m / 64] |= std::uint64_t{1} << (m % 64);
  }
  return bits;
}

// The rows that the reductions leave of problem's covering table (none when they settle it).
analysis::TRows ReducedRows(const analysis::TCoverProblem& problem, analysis::TPoller& poller) {
  analysis::TCoverTable table(problem.Costs, poller);
  analysis::TRows rows = problem.Rows;
  analysis::TRow chosen;
  std::uint64_t cost = 0;
  EXPECT_TRUE(table.Reduce(rows, chosen, cost));
  return rows;
}

// Every column of rows, in order: the dearest cover there is.
analysis::TRow EveryColumn(const analysis::TRows& rows) {
  analysis::TRow every;
  for (const analysis::TRow& row : rows) every.insert(every.end(), row.begin(), row.end());
  std::sort(every.begin(), every.end());
  every.erase(std::unique(every.begin(), every.end()), every.end());
  return every;
}

// The integer program on what the reductions leave of a function's covering table, started from the
// dearest cover there is (every column left), reaches the exhaustive minimum.
TEST(Minimise, TheIntegerProgramMeetsTheExhaustiveMinimum) {
  const std::vector<TCost> best = ExhaustiveMinimumCosts();
  TAnalysisControl control;
  analysis::TPoller poller(control);
  int programs = 0;
  for (std::uint32_t f = 1; f < 0xFFFF && programs < 300; f += 7) {
    const analysis::TCoverProblem problem = PrimeCoverProblem({f}, 4);
    analysis::TCoverTable table(problem.Costs, poller);
    analysis::TRows rows = problem.Rows;
    analysis::TRow chosen;
    std::uint64_t cost = 0;
    ASSERT_TRUE(table.Reduce(rows, chosen, cost));
    if (rows.empty()) continue;  // the reductions alone settle it
    ++programs;
    const analysis::TRow every = EveryColumn(rows);
    analysis::TProgramAllowance unbounded(0);
    std::uint64_t noLocalSearch = 0;
    const analysis::TProgramCover program = analysis::SolveCoverProgram(
        rows, problem.Costs, problem.CountCost, every, unbounded, noLocalSearch, poller);
    ASSERT_TRUE(program.Proven) << "function " << f;
    chosen.insert(chosen.end(), program.Columns.begin(), program.Columns.end());
    cost += program.Cost;
    EXPECT_EQ(table.CostOf(chosen), cost);
    const TCost found{static_cast<int>(cost >> 24), static_cast<int>(cost & 0xFFFFFF)};
    ASSERT_EQ(found, best[f]) << "function " << f;
  }
  EXPECT_GT(programs, 100);  // the sample holds cyclic tables
}

// Random functions of eight variables, three minterms in four, whose covering tables the search
// cannot settle within the default budget: the integer program proves them, at the minimum that a
// search without a budget finds.
TEST(Minimise, TheIntegerProgramProvesWhatTheSearchLeaves) {
  struct TCase {
    std::uint32_t seed;
    TCost minimum;
  };
  const TCase cases[] = {
      // Seed 7: the search's cover has as few products but a literal more.
      {1, {39, 203}},
      {2, {36, 178}},
      {4, {38, 191}},
      {6, {36, 185}},
      {7, {40, 205}},
      {8, {36, 179}},
      {15, {42, 228}},
      // The programs of these need more than the budget's own allowance: a function of at most
      // eight variables has three times as much, its search held to 40% of the budget; the last
      // three need all of it.
      {82, {38, 198}},
      {120, {38, 199}},
      {243, {37, 191}},
      {210, {39, 207}},
      {365, {33, 166}},
      {658, {35, 180}},
  };
  const TBooleanAnalyser analyser;
  for (const TCase& c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed));
    const analysis::TBits bits = RandomFunction(8, c.seed, 4);
    const std::string input =
        SumOfMinterms(8, [&](std::uint32_t m) { return ((bits[m / 64] >> (m % 64)) & 1) != 0; });
    const TCompiledExpression compiled = CompileChecked(input);
    const TMinimalForm form = analyser.MinimiseSumOfProducts(compiled);
    EXPECT_TRUE(form.ProvenMinimal);
    EXPECT_FALSE(form.StoppedAtBudget);
    EXPECT_EQ(form.Note, "");
    EXPECT_EQ(CostOf(form), c.minimum);
    ExpectSameFunction(input, form);
    EXPECT_EQ(analyser.MinimiseSumOfProducts(compiled).Text, form.Text);
  }
}

// The products of sums of random functions of eight variables, a minterm in four, that take the
// longest to prove: within the allowance of so small a function, the programs prove them only
// when they start from the local search's cover and branch on the cheapest columns first.
TEST(Minimise, TheSlowestEightVariableProofs) {
  struct TCase {
    std::array<std::uint64_t, 4> bits;
    TCost minimum;
  };
  const TCase cases[] = {
      {{0x00460240840D0A71, 0xC14840202B437420, 0x01800AC0680D2811, 0x8014810640020180}, {37, 196}},
      {{0x7252242080110080, 0x1480641100015940, 0x1010010008004200, 0x2001104D09441038}, {35, 172}},
  };
  const TBooleanAnalyser analyser;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits[0]));
    const std::string input =
        SumOfMinterms(8, [&](std::uint32_t m) { return ((c.bits[m / 64] >> (m % 64)) & 1) != 0; });
    const TMinimalForm form = analyser.MinimiseProductOfSums(CompileChecked(input));
    EXPECT_TRUE(form.ProvenMinimal);
    EXPECT_EQ(CostOf(form), c.minimum);
    ExpectSameFunction(input, form);
  }
}

// Nothing is proven that the programs did not finish: with no allowance, with one that pays for
// the first program's root alone, and (through the analyser) a function of nine variables too large
// for them, the form keeps the search's cover and says that it is not proven.
TEST(Minimise, TheIntegerProgramStoppedProvesNothing) {
  const analysis::TCoverProblem problem = PrimeCoverProblem(RandomFunction(8, 1, 4), 8);
  TAnalysisControl control;
  analysis::TPoller poller(control);
  analysis::TCoverTable table(problem.Costs, poller);
  analysis::TRows rows = problem.Rows;
  analysis::TRow chosen;
  std::uint64_t cost = 0;
  ASSERT_TRUE(table.Reduce(rows, chosen, cost));
  std::uint64_t entries = 0;
  for (const analysis::TRow& row : rows) entries += row.size();
  const analysis::TRow every = EveryColumn(rows);
  using analysis::TProgramAllowance;
  for (const std::uint64_t units : {std::uint64_t{1}, TProgramAllowance::kUnitsPerLine *
                                                          TProgramAllowance::kRootLinesPerEntry * entries}) {
    SCOPED_TRACE("units " + std::to_string(units));
    TProgramAllowance allowance(units);
    std::uint64_t noLocalSearch = 0;
    const analysis::TProgramCover program = analysis::SolveCoverProgram(
        rows, problem.Costs, problem.CountCost, every, allowance, noLocalSearch, poller);
    EXPECT_FALSE(program.Proven);
    EXPECT_FALSE(program.Cancelled);
    EXPECT_LE(program.Cost, table.CostOf(every));
  }

  const analysis::TBits bits = RandomFunction(9, 1, 4);
  const std::string input =
      SumOfMinterms(9, [&](std::uint32_t m) { return ((bits[m / 64] >> (m % 64)) & 1) != 0; });
  const TMinimalForm form = TBooleanAnalyser().MinimiseSumOfProducts(CompileChecked(input));
  EXPECT_FALSE(form.ProvenMinimal);
  EXPECT_TRUE(form.StoppedAtBudget);
  EXPECT_THAT(form.Note, HasSubstr("the search stopped before it could prove this form minimal"));
  ExpectSameFunction(input, form);
}

// The allowance of the programs: what a root and a pivot cost, and when it runs out. It decides
// where a program stops, so a change to it changes minimal forms.
TEST(Minimise, TheIntegerProgramsAllowance) {
  using analysis::TProgramAllowance;
  constexpr std::uint64_t root = TProgramAllowance::kRootLinesPerEntry;
  TProgramAllowance allowance(TProgramAllowance::kUnitsPerLine * 100'000);  // 100,000 lines
  // A table of 100 entries, 40 rows and 60 columns: its root, then 100 lines a pivot.
  EXPECT_EQ(allowance.Pivots(100, 40, 60), static_cast<std::int64_t>((100'000 - 100 * root) / 100));
  allowance.Charge(100, 40, 60, 500);
  const std::uint64_t left = 100'000 - 100 * root - 500 * 100;
  EXPECT_EQ(allowance.Pivots(100, 40, 60), static_cast<std::int64_t>((left - 100 * root) / 100));
  EXPECT_LT(allowance.Pivots(left / root + 1, 1, 1), 0);  // not even the root
  allowance.Charge(left, 1, 1, 0);
  EXPECT_LT(allowance.Pivots(1, 1, 1), 0);
  EXPECT_GT(TProgramAllowance(0).Pivots(1'000'000, 1'000, 1'000), 1'000'000);  // none: unbounded
  // A pivot of a large table costs its rows and columns times the square of its size's ratio.
  EXPECT_EQ(TProgramAllowance::PivotLines(TProgramAllowance::kLargeTable, 40, 60), 100u);
  EXPECT_EQ(TProgramAllowance::PivotLines(2 * TProgramAllowance::kLargeTable, 40, 60), 400u);
}

// The forms that the search proves alone stay as they were: on generated functions, the search
// with the integer program behind it gives the same cover wherever the search alone is proven, and
// elsewhere no dearer one.
TEST(Minimise, TheIntegerProgramLeavesProvenCoversAlone) {
  TAnalysisControl control;
  analysis::TPoller poller(control);
  int proven = 0, programProven = 0;
  for (std::uint32_t seed = 0; seed < 48; ++seed) {
    const std::size_t n = 5 + seed % 4;
    const analysis::TCoverProblem problem = PrimeCoverProblem(RandomFunction(n, seed, 2 + seed % 3), n);
    analysis::TCoverProblem alone = problem;
    alone.CountCost = 0;
    analysis::TBudget searchOnly(TBooleanAnalyser::kDefaultSearchBudget);
    analysis::TBudget both(TBooleanAnalyser::kDefaultSearchBudget);
    const analysis::TCoverSolution reference = analysis::SolveCover(alone, searchOnly, poller);
    const analysis::TCoverSolution solution = analysis::SolveCover(problem, both, poller);
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (reference.Proven) {
      ++proven;
      EXPECT_TRUE(solution.Proven);
      EXPECT_EQ(solution.Columns, reference.Columns);
    } else {
      programProven += solution.Proven;
      EXPECT_LE(solution.Cost, reference.Cost);
      EXPECT_EQ(solution.StoppedAtBudget, !solution.Proven);
    }
  }
  EXPECT_GT(proven, 20);
  EXPECT_GT(programProven, 0);
}

// Whether columns cover every row of rows.
bool CoversRows(const analysis::TRows& rows, const analysis::TRow& columns) {
  return std::all_of(rows.begin(), rows.end(), [&](const analysis::TRow& row) {
    return std::any_of(row.begin(), row.end(), [&](std::uint32_t c) {
      return std::binary_search(columns.begin(), columns.end(), c);
    });
  });
}

// The local search on the tables that the reductions leave of generated functions, from the
// dearest cover there is (every column left): a cover, no dearer, the same on every run, the work
// it used taken off; on tables of five and six variables, the minimum but for one.
TEST(Minimise, TheLocalSearchImprovesCovers) {
  TAnalysisControl control;
  analysis::TPoller poller(control);
  int tables = 0, minima = 0, small = 0;
  for (std::uint32_t seed = 0; seed < 60; ++seed) {
    const std::size_t n = 5 + seed % 4;
    const analysis::TCoverProblem problem = PrimeCoverProblem(RandomFunction(n, seed, 2 + seed % 3), n);
    const analysis::TRows rows = ReducedRows(problem, poller);
    if (rows.empty()) continue;
    ++tables;
    SCOPED_TRACE("seed " + std::to_string(seed));
    const analysis::TCoverTable table(problem.Costs, poller);
    const analysis::TRow every = EveryColumn(rows);
    std::uint64_t work = 500'000, again = work;
    const analysis::TRow cover = analysis::ImproveColumns(rows, problem.Costs, every, work, poller);
    EXPECT_TRUE(std::is_sorted(cover.begin(), cover.end()));
    EXPECT_TRUE(CoversRows(rows, cover));
    EXPECT_LT(table.CostOf(cover), table.CostOf(every));
    EXPECT_LT(work, 500'000u);
    EXPECT_EQ(analysis::ImproveColumns(rows, problem.Costs, every, again, poller), cover);
    if (n <= 6) {
      ++small;
      analysis::TCoverProblem part = problem;
      part.Rows = rows;
      analysis::TBudget none(0);
      const analysis::TCoverSolution exact = analysis::SolveCover(part, none, poller);
      ASSERT_TRUE(exact.Proven);
      minima += table.CostOf(cover) == exact.Cost;
    }
  }
  EXPECT_GT(tables, 30);
  EXPECT_GT(small, 10);
  EXPECT_GE(minima, small - 1);  // it is a heuristic: all but one
}

// From the dearest cover, on the tables that the reductions leave of random functions of eight
// variables, three minterms in four: the local search reaches the fewest columns that the integer
// program without an allowance finds, on every one (the cheaper swaps alone do not).
TEST(Minimise, TheLocalSearchFindsTheFewestColumns) {
  TAnalysisControl control;
  analysis::TPoller poller(control);
  int tables = 0;
  for (std::uint32_t seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const analysis::TCoverProblem problem = PrimeCoverProblem(RandomFunction(8, seed, 4), 8);
    const analysis::TRows rows = ReducedRows(problem, poller);
    if (rows.empty()) continue;
    ++tables;
    const analysis::TRow every = EveryColumn(rows);
    std::uint64_t work = 2'000'000;
    const analysis::TRow cover = analysis::ImproveColumns(rows, problem.Costs, every, work, poller);
    analysis::TProgramAllowance unbounded(0);
    std::uint64_t noLocalSearch = 0;
    const analysis::TProgramCover program = analysis::SolveCoverProgram(
        rows, problem.Costs, problem.CountCost, every, unbounded, noLocalSearch, poller);
    ASSERT_TRUE(program.Proven);
    EXPECT_TRUE(CoversRows(rows, cover));
    EXPECT_EQ(cover.size(), program.Columns.size());
  }
  EXPECT_GT(tables, 20);
}

// A cancelled local search, or one given no work, leaves the cover as it was.
TEST(Minimise, TheLocalSearchStopped) {
  const analysis::TCoverProblem problem = PrimeCoverProblem(RandomFunction(8, 1, 4), 8);
  analysis::TRow every(problem.Costs.size());
  std::iota(every.begin(), every.end(), 0u);
  std::reverse(every.begin(), every.end());
  std::atomic<bool> cancel = true;
  TAnalysisControl cancelled;
  cancelled.Cancel = &cancel;
  TAnalysisControl running;
  for (const auto& [control, work] :
       {std::pair{&cancelled, std::uint64_t{1'000'000}}, std::pair{&running, std::uint64_t{0}}}) {
    analysis::TPoller poller(*control);
    std::uint64_t left = work;
    analysis::TRow sorted = every;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(analysis::ImproveColumns(problem.Rows, problem.Costs, every, left, poller), sorted);
  }
}

// The Lagrangian bound as it was first written, each row counting its columns of negative reduced
// cost and the table indexed anew for it: the reference that the bound, now given the search's
// index and counting from the columns' side, must meet to the last bit.
double ReferenceLagrangianBound(analysis::TCoverTable& table, analysis::TBudget& budget,
                                const analysis::TRows& rows, double target, int iterations) {
  analysis::TRow columns;
  const analysis::TColumnRows columnRows = table.ColumnRows(rows, columns);
  const std::size_t m = rows.size();
  std::vector<double> u(m), reduced(columns.size()), step(m);
  for (std::size_t r = 0; r < m; ++r) {
    double least = std::numeric_limits<double>::max();
    for (std::uint32_t c : rows[r]) {
      least = std::min(
          least, static_cast<double>(table.Cost(c)) / static_cast<double>(columnRows[table.Local(c)].size()));
    }
    u[r] = least;
  }
  std::uint64_t entries = 0;
  for (const analysis::TRow& row : rows) entries += row.size();
  double best = 0, lambda = 2.0;
  int stale = 0;
  for (int it = 0; it < iterations; ++it) {
    if (!budget.ChargeBoundRound(entries)) break;
    double bound = 0;
    for (std::size_t r = 0; r < m; ++r) bound += u[r];
    for (std::size_t k = 0; k < columns.size(); ++k) {
      double rc = static_cast<double>(table.Cost(columns[k]));
      for (std::uint32_t r : columnRows[k]) rc -= u[r];
      reduced[k] = rc;
      if (rc < 0) bound += rc;
    }
    if (bound > best) {
      best = bound;
      stale = 0;
    } else if (++stale >= 5) {
      lambda /= 2;
      stale = 0;
    }
    if (best >= target || lambda < 1e-3) break;
    double norm = 0;
    for (std::size_t r = 0; r < m; ++r) {
      int taken = 0;
      for (std::uint32_t c : rows[r]) taken += reduced[table.Local(c)] < 0;
      step[r] = 1.0 - taken;
      if (u[r] <= 0 && step[r] < 0) step[r] = 0;
      norm += step[r] * step[r];
    }
    if (norm == 0) break;
    const double t = lambda * (target - bound) / norm;
    for (std::size_t r = 0; r < m; ++r) u[r] = std::max(0.0, u[r] + t * step[r]);
  }
  return best;
}

// On the reduced covering tables of generated functions, and on the tables left after a column is
// taken from each, the bound equals its reference exactly and spends the same budget: the search
// prunes the same steps, so its covers stay as they were. Targets below, near and above the bound,
// and a budget that stops it after a few rounds.
TEST(Minimise, TheLagrangianBoundMeetsItsReference) {
  TAnalysisControl control;
  analysis::TPoller poller(control);
  int compared = 0;
  for (std::uint32_t seed = 0; seed < 24; ++seed) {
    const std::size_t n = 5 + seed % 5;
    const analysis::TCoverProblem problem = PrimeCoverProblem(RandomFunction(n, seed, 2 + seed % 3), n);
    const analysis::TRows rows = ReducedRows(problem, poller);
    if (rows.empty()) continue;
    analysis::TCoverTable table(problem.Costs, poller);
    std::vector<analysis::TRows> tables = {rows};
    // The table once the first row's first column is taken, as a branch of the search takes it.
    analysis::TRows taken;
    for (const analysis::TRow& row : rows) {
      if (!std::binary_search(row.begin(), row.end(), rows.front().front())) taken.push_back(row);
    }
    if (!taken.empty()) tables.push_back(taken);
    for (const analysis::TRows& part : tables) {
      std::uint64_t all = 0;
      for (const analysis::TRow& row : part) {
        for (std::uint32_t c : row) all += problem.Costs[c];
      }
      std::uint64_t entries = 0;
      for (const analysis::TRow& row : part) entries += row.size();
      for (const double target :
           {static_cast<double>(problem.CountCost), static_cast<double>(all) / 4, static_cast<double>(all)}) {
        for (const std::uint64_t units : {std::uint64_t{0}, 5 * entries + entries / 2}) {
          SCOPED_TRACE("seed " + std::to_string(seed) + ", target " + std::to_string(target) + ", units " +
                       std::to_string(units));
          analysis::TBudget referenceBudget(units), budget(units);
          const double reference = ReferenceLagrangianBound(table, referenceBudget, part, target, 40);
          analysis::TRow columns;
          const analysis::TColumnRows columnRows = table.ColumnRows(part, columns);
          const double bound =
              analysis::LagrangianBound(table, budget, part, columns, columnRows, target, 40);
          EXPECT_EQ(std::bit_cast<std::uint64_t>(bound), std::bit_cast<std::uint64_t>(reference))
              << bound << " against " << reference;
          EXPECT_EQ(budget.Left(), referenceBudget.Left());
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 150);
}

// The index that the reductions hand on is the one the rows they leave would be given afresh,
// with the same local numbers, however many rounds they took: the search bounds and branches on it.
TEST(Minimise, TheReductionsHandOnTheIndexOfTheRowsTheyLeave) {
  TAnalysisControl control;
  analysis::TPoller poller(control);
  int indexed = 0;
  for (std::uint32_t seed = 0; seed < 40; ++seed) {
    const std::size_t n = 4 + seed % 6;
    const analysis::TCoverProblem problem = PrimeCoverProblem(RandomFunction(n, seed, 2 + seed % 3), n);
    analysis::TCoverTable table(problem.Costs, poller);
    analysis::TRows rows = problem.Rows;
    analysis::TRow chosen;
    std::uint64_t cost = 0;
    ASSERT_TRUE(table.Reduce(rows, chosen, cost));
    SCOPED_TRACE("seed " + std::to_string(seed));
    analysis::TRow columns;
    analysis::TColumnRows columnRows;
    if (!table.TakeIndex(columns, columnRows)) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    ++indexed;
    EXPECT_FALSE(table.TakeIndex(columns, columnRows));  // taken once
    std::vector<std::uint32_t> local;
    for (std::uint32_t c : columns) local.push_back(table.Local(c));
    analysis::TRow fresh;
    const analysis::TColumnRows freshRows = table.ColumnRows(rows, fresh);
    ASSERT_EQ(columns, fresh);
    for (std::uint32_t k = 0; k < columns.size(); ++k) {
      EXPECT_EQ(local[k], table.Local(columns[k]));
      EXPECT_TRUE(std::ranges::equal(columnRows[k], freshRows[k])) << "column " << columns[k];
    }
  }
  EXPECT_GT(indexed, 20);
}

TEST(Minimise, EveryFunctionOfThreeVariablesThroughTheText) {
  const std::vector<TCost> best = ExhaustiveMinimumCosts();
  const TBooleanAnalyser analyser;
  for (std::uint32_t f = 0; f < 256; ++f) {
    const std::string input = SumOfMinterms(3, [f](std::uint32_t m) { return ((f >> m) & 1) != 0; });
    const TCompiledExpression compiled = CompileChecked(input);
    // A function of three variables is one of four that ignores the fourth.
    const std::uint32_t widened = f | (f << 8);
    const std::uint32_t complement = ~widened & 0xFFFF;
    const TMinimalForm sum = analyser.MinimiseSumOfProducts(compiled);
    const TMinimalForm product = analyser.MinimiseProductOfSums(compiled);
    ExpectSameFunction(input, sum);
    ExpectSameFunction(input, product);
    EXPECT_EQ(CostOf(sum), best[widened]) << input;
    EXPECT_EQ(CostOf(product), best[complement]) << input;
  }
}

// Classic functions of five to eight variables whose minimal sums are known.
TEST(Minimise, TextbookFunctions) {
  auto join = [](const std::vector<std::string>& parts, const std::string& by) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : by) + part;
    return text;
  };
  // Every product of `size` positive variables out of `count`: the primes of a threshold function.
  auto thresholdSum = [&](int count, int size) {
    std::vector<std::string> products;
    for (std::uint32_t set = 0; set < (1u << count); ++set) {
      if (std::popcount(set) != size) continue;
      std::vector<std::string> names;
      for (int j = 0; j < count; ++j) {
        if ((set >> j) & 1) names.emplace_back(1, static_cast<char>('A' + j));
      }
      products.push_back(join(names, " & "));
    }
    return join(products, " ^ ");
  };
  // Odd parity, written as nested (x & ¬y ^ ¬x & y), never as a sum.
  auto parity = [](int count) {
    std::string text = "A";
    for (int j = 1; j < count; ++j) {
      const std::string x = std::string(1, static_cast<char>('A' + j));
      text = "((" + text + ") & " + kNot + x + " ^ " + kNot + "(" + text + ") & " + x + ")";
    }
    return text;
  };
  struct TRow {
    const char* name;
    std::string input;
    TCost sum;
  };
  const TRow rows[] = {
      {"majority of five", thresholdSum(5, 3), {10, 30}},
      {"at least four of seven", thresholdSum(7, 4), {35, 140}},
      {"parity of five", parity(5), {16, 80}},
      {"parity of eight", parity(8), {128, 1024}},
      {"four-way multiplexer",
       "¬S & ¬T & A ^ ¬S & T & B ^ S & ¬T & C ^ S & T & D ^ A & B & ¬S ^ C & D & S",
       {4, 12}},
      // Two cyclic functions (every prime covered twice, none essential) on disjoint variables.
      {"two cyclic cores", "¬A & B ^ A & ¬B ^ B & ¬C ^ ¬B & C ^ ¬D & E ^ D & ¬E ^ E & ¬F ^ ¬E & F", {6, 12}},
      {"carry out of a three-bit adder", "A & B ^ (A ^ B) & (C & D ^ (C ^ D) & E & F)", {7, 24}},
  };
  const TBooleanAnalyser analyser;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    const TMinimalForm form = analyser.MinimiseSumOfProducts(CompileChecked(row.input));
    EXPECT_TRUE(form.ProvenMinimal);
    EXPECT_EQ(CostOf(form), row.sum);
    ExpectSameFunction(row.input, form);
  }
}

TEST(Minimise, AboveSixteenVariablesAnIrredundantPrimeCover) {
  // Pairs of variables, each pair's AND, over 18 variables: minimal, though not proven.
  std::string input;
  for (int j = 0; j < 18; j += 2) {
    if (j > 0) input += " ^ ";
    input += std::string(1, static_cast<char>('A' + j)) + " & " + kNot +
             std::string(1, static_cast<char>('B' + j));
  }
  const TBooleanAnalyser analyser;
  const TMinimalForm form = analyser.MinimiseSumOfProducts(CompileChecked(input));
  EXPECT_EQ(form.Status, TAnalysisStatus::DONE);
  EXPECT_FALSE(form.ProvenMinimal);
  EXPECT_FALSE(form.StoppedAtBudget);
  EXPECT_EQ(form.Text, input);
  EXPECT_THAT(form.Note, HasSubstr("Not proven minimal"));
}

TEST(Minimise, BeyondTwentyFourVariablesARefusalNamingTheLimit) {
  std::string input = "A";
  for (int j = 1; j < 25; ++j) input += " ^ " + std::string(1, static_cast<char>('A' + j));
  const TBooleanAnalyser analyser;
  const TMinimalForm form = analyser.MinimiseProductOfSums(CompileChecked(input));
  EXPECT_EQ(form.Status, TAnalysisStatus::REFUSED);
  EXPECT_EQ(form.Text, "");
  EXPECT_EQ(form.Note, "Too many variables to minimise: 25 (at most 24)");
  // Fixing one leaves 24, which is answered.
  EXPECT_EQ(analyser.MinimiseProductOfSums(CompileChecked(input), {{"Y", false}}).Status,
            TAnalysisStatus::DONE);
}

TEST(Minimise, TheBudgetStopsTheSearchAndSaysSo) {
  // Two cyclic cores force a search; a budget of one step leaves it with the greedy cover.
  const std::string input = "¬A & B ^ A & ¬B ^ B & ¬C ^ ¬B & C ^ ¬D & E ^ D & ¬E ^ E & ¬F ^ ¬E & F";
  TBooleanAnalyser analyser;
  analyser.SetSearchBudget(1);
  const TMinimalForm form = analyser.MinimiseSumOfProducts(CompileChecked(input));
  EXPECT_EQ(form.Status, TAnalysisStatus::DONE);
  EXPECT_TRUE(form.StoppedAtBudget);
  EXPECT_FALSE(form.ProvenMinimal);
  EXPECT_THAT(form.Note, HasSubstr("the search stopped before it could prove this form minimal"));
  ExpectSameFunction(input, form);
}

// The work before the search is paid from the budget, but never more than half of it. The cyclic
// function of three variables needs a search; written with hundreds of steps over sixteen
// variables, its truth table alone costs more than the whole budget, yet the search still proves
// its three products minimal.
TEST(Minimise, ALongExpressionLeavesTheSearchHalfOfTheBudget) {
  std::string input = "¬A & B ^ A & ¬B ^ B & ¬C ^ ¬B & C";
  for (int copy = 0; copy < 10; ++copy) {
    for (char name = 'D'; name <= 'P'; ++name) input += std::string(" ^ ") + name + " & ¬" + name;
  }
  const TCompiledExpression expression = CompileChecked(input);
  ASSERT_EQ(expression.Variables().size(), 16u);
  ASSERT_GT(expression.Steps().size() * 1024 / 16, 20'000u);  // the truth table's charge
  TBooleanAnalyser analyser;
  analyser.SetSearchBudget(20'000);
  const TMinimalForm form = analyser.MinimiseSumOfProducts(expression);
  EXPECT_TRUE(form.ProvenMinimal) << form.Note;
  EXPECT_EQ(form.Terms.size(), 3u);
  ExpectSameFunction(input, form);
}

// A random truth table of eleven variables written out minterm by minterm: neither the exact search
// nor the integer program behind it can finish it within the default budget. What it gives must still be the
// function, with no product the others cover, say that it is not proven minimal, and be the same on every
// run.
TEST(Minimise, AHardFunctionStopsAtTheDefaultBudgetWithACorrectCover) {
  std::mt19937 random(10);
  const std::string input = SumOfMinterms(11, [&random](std::uint32_t) { return random() % 2 == 0; });
  const TCompiledExpression compiled = CompileChecked(input);
  const TBooleanAnalyser analyser;
  for (const bool productOfSums : {false, true}) {
    SCOPED_TRACE(productOfSums ? "product of sums" : "sum of products");
    auto minimise = [&] {
      return productOfSums ? analyser.MinimiseProductOfSums(compiled)
                           : analyser.MinimiseSumOfProducts(compiled);
    };
    const TMinimalForm form = minimise();
    EXPECT_TRUE(form.StoppedAtBudget);
    EXPECT_FALSE(form.ProvenMinimal);
    EXPECT_THAT(form.Note, HasSubstr("the search stopped before it could prove this form minimal"));
    ExpectSameFunction(input, form);
    EXPECT_EQ(minimise().Text, form.Text);
    // Each term left out changes the function: some minterm that the term decides (where a product
    // is True, or a sum False) no other term decides.
    std::vector<std::vector<bool>> decides(form.Terms.size(), std::vector<bool>(2048));
    std::vector<int> deciders(2048, 0);
    for (std::size_t t = 0; t < form.Terms.size(); ++t) {
      for (std::uint32_t m = 0; m < 2048; ++m) {
        bool all = true;  // every literal True in a product, or False in a sum
        for (const TLiteral& literal : form.Terms[t]) {
          const bool holds = (((m >> literal.Variable) & 1) != 0) != literal.Negated;
          all = all && holds != productOfSums;
        }
        decides[t][m] = all;
        deciders[m] += all;
      }
    }
    for (std::size_t t = 0; t < form.Terms.size(); ++t) {
      bool needed = false;
      for (std::uint32_t m = 0; m < 2048 && !needed; ++m) needed = decides[t][m] && deciders[m] == 1;
      EXPECT_TRUE(needed) << "term " << t << " is redundant";
    }
  }
}

// A random function of nine variables, True on 378 of its 512 rows, that the search cannot prove
// within the budget: the classic expand / irredundant / reduce heuristic with its last gasp gives
// 73 products, and the form may have no more (the cover the search stopped at, improved alone, had
// 74).
TEST(Minimise, AnUnprovenSmallFunctionIsNotBehindTheClassicHeuristic) {
  const std::uint64_t table[8] = {0xBFEFF7F72F803FBF, 0x6F7FFF59ECE33F1F, 0x7FB69E74767FFC7B,
                                  0xD3BDDDFE7FDFBFF4, 0xFCFFFC75B3E3F77F, 0x9FFEF49B3FEB6F96,
                                  0xFFE8BFE37F3BF7C7, 0xFF6C54FBFFF9F2FB};
  const std::string input =
      SumOfMinterms(9, [&](std::uint32_t m) { return ((table[m / 64] >> (m % 64)) & 1) != 0; });
  const TMinimalForm form = TBooleanAnalyser().MinimiseSumOfProducts(CompileChecked(input));
  ExpectSameFunction(input, form);
  EXPECT_LE(form.Terms.size(), 73u);
}

// The truth table as bit sets, run a block of words at a time, against the evaluator's own run of
// 64 rows at a time: few and many variables, fixed ones, and a stack so deep that the blocks shrink
// and the last one is cut short.
TEST(Minimise, FunctionBitsMatchTheEvaluator) {
  std::mt19937 random(17);
  // A & (B & (C ^ ... : each operand waits on the stack for the rest.
  std::string deep;
  for (int i = 0; i < 1500; ++i)
    deep += std::string(1, static_cast<char>('A' + i % 16)) + (i % 3 ? " & (" : " ^ (");
  deep += "A" + std::string(1500, ')');
  struct TRow {
    std::string input;
    TVariableValues fixed;
  };
  const TRow rows[] = {
      {"a & ¬b ^ c", {}},
      {RandomExpression(random, 9, 40), {}},
      {RandomExpression(random, 13, 60), {{"B", true}, {"H", false}}},
      {deep, {{"P", true}}},
  };
  TAnalysisControl control;
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.input.substr(0, 80));
    const TCompiledExpression compiled = CompileChecked(row.input);
    const analysis::TFreeVariables free(compiled.Variables(), row.fixed);
    analysis::TPoller poller(control);
    const std::optional<analysis::TBits> bits = analysis::FunctionBits(compiled, free, poller);
    ASSERT_TRUE(bits);
    const std::size_t n = free.Count();
    ASSERT_EQ(bits->size(), analysis::WordCount(n));
    std::vector<std::uint64_t> lanes(compiled.Variables().size());
    for (std::size_t i = 0; i < lanes.size(); ++i)
      lanes[i] = free.Fixed[i].value_or(false) ? ~std::uint64_t{0} : 0;
    for (std::size_t w = 0; w < bits->size(); ++w) {
      for (std::size_t j = 0; j < n; ++j) {
        lanes[free.Indexes[j]] =
            j < 6 ? analysis::kLowBitLanes[j] : ((w >> (j - 6)) & 1 ? ~std::uint64_t{0} : 0);
      }
      ASSERT_EQ((*bits)[w], compiled.EvaluateBitwise(lanes) & analysis::UsedBits(n)) << "word " << w;
    }
  }
}

// Random products over A, B, ... (count of them) joined into a sum of products, or the same as sums
// joined into a product of sums; now and then a constant among the literals.
std::string RandomWrittenForm(std::mt19937& random, int count, int terms, bool productOfSums) {
  const std::vector<std::string> names = Names(count);
  const char* const inner = productOfSums ? " ^ " : " & ";
  const char* const outer = productOfSums ? " & " : " ^ ";
  std::string text;
  for (int t = 0; t < terms; ++t) {
    std::string term;
    for (int j = 0; j < count; ++j) {
      if (random() % 3 != 0) continue;
      term += (term.empty() ? "" : inner) + (random() % 2 ? kNot : "") + names[static_cast<std::size_t>(j)];
    }
    if (random() % 17 == 0)
      term += (term.empty() ? "" : inner) + std::string(random() % 2 ? "TRUE" : "FALSE");
    if (term.empty()) term = names[random() % names.size()];
    text += (t ? outer : "") + ("(" + term + ")");
  }
  return text;
}

// A sum of products or a product of sums as written, or negated, gives its table from its terms: the
// same bits as running it, for the form it is written in and the other, with and without fixed
// variables.
TEST(Minimise, WrittenFormsKeepTheirValue) {
  std::mt19937 random(23);
  const TBooleanAnalyser analyser;
  for (int round = 0; round < 120; ++round) {
    const int variables = 1 + round % 11;
    const bool productOfSums = round % 2 == 1;
    std::string input =
        RandomWrittenForm(random, variables, 1 + static_cast<int>(random() % 30), productOfSums);
    // Negated, joined to a literal, or left as written: each has a cover of its value or of its
    // complement built from its terms.
    if (round % 3 == 1) input = kNot + "(" + input + ")";
    if (round % 5 == 2) input = "A & " + kNot + "(" + input + ") ^ " + kNot + "A & (" + input + ")";
    const TCompiledExpression compiled = CompileChecked(input);
    for (const TMinimalForm& form :
         {analyser.MinimiseSumOfProducts(compiled), analyser.MinimiseProductOfSums(compiled)}) {
      EXPECT_TRUE(form.ProvenMinimal) << input;
      ExpectSameFunction(input, form);
    }
    if (variables < 3) continue;
    const TVariableValues fixed{{"B", random() % 2 == 0}};
    const std::vector<std::string> names = Names(variables);
    std::vector<std::string> rest;
    for (const std::string& name : names)
      if (name != "B") rest.push_back(name);
    for (const bool sum : {true, false}) {
      const TMinimalForm form = sum ? analyser.MinimiseSumOfProducts(compiled, fixed)
                                    : analyser.MinimiseProductOfSums(compiled, fixed);
      SCOPED_TRACE(input + "  =>  " + form.Text);
      const TCompiledExpression minimal = CompileChecked(form.Text);
      std::vector<std::string> all = rest;
      all.push_back("B");
      const std::vector<bool> expected = TruthTable(compiled, all);
      const std::vector<bool> got = TruthTable(minimal, all);
      // Only the rows where B takes its fixed value must agree.
      const std::uint32_t bBit = 1u << (all.size() - 1);
      for (std::uint32_t m = 0; m < expected.size(); ++m) {
        if (((m & bBit) != 0) != fixed.at("B")) continue;
        ASSERT_EQ(got[m], expected[m]) << "row " << m;
      }
    }
  }
}

// The table of a cover filled a word at a time against the products written out and evaluated.
TEST(Minimise, CoverBitsMatchTheEvaluatedProducts) {
  std::mt19937 random(29);
  TAnalysisControl control;
  analysis::TPoller poller(control);
  for (const std::size_t n : {1u, 3u, 6u, 7u, 9u, 12u, 17u}) {
    for (int round = 0; round < 4; ++round) {
      std::vector<analysis::TCube> cubes;
      const std::vector<std::string> names = Names(static_cast<int>(n));
      // Every variable named first, in order, so that variable j is bit j of the minterm.
      std::string text;
      for (const std::string& name : names) text += name + " & ";
      text += "FALSE";
      for (int t = 0; t < 1 + round * 7; ++t) {
        analysis::TCube cube;
        std::string term;
        for (std::size_t j = 0; j < n; ++j) {
          if (random() % 2 != 0) continue;
          const bool positive = random() % 2;
          cube.Care |= 1u << j;
          cube.Value |= positive ? 1u << j : 0;
          term += (term.empty() ? "" : " & ") + (positive ? "" : kNot) + names[j];
        }
        cubes.push_back(cube);
        text += " ^ " + (term.empty() ? std::string("TRUE") : term);
      }
      SCOPED_TRACE(text.substr(0, 120));
      const TCompiledExpression compiled = CompileChecked(text);
      const analysis::TFreeVariables free(compiled.Variables(), {});
      ASSERT_EQ(free.Count(), n);
      const std::optional<analysis::TBits> expected = analysis::FunctionBits(compiled, free, poller);
      const std::optional<analysis::TBits> got = analysis::CoverBits(cubes, n, poller);
      ASSERT_TRUE(expected && got);
      EXPECT_EQ(*got, *expected);
    }
  }
}

// The prime implicants against every product of up to eleven variables, on random functions.
TEST(Minimise, PrimeImplicantsMatchEveryProductTried) {
  std::mt19937 random(13);
  TAnalysisControl control;
  analysis::TPoller poller(control);
  for (int round = 0; round < 66; ++round) {
    const std::size_t n = 1 + static_cast<std::size_t>(round % 11);
    analysis::TBits bits(analysis::WordCount(n));
    // Denser and sparser functions, so that primes of every size occur.
    for (auto& word : bits) {
      word = static_cast<std::uint64_t>(random()) << 32 | random();
      if (round % 3 == 1) word |= static_cast<std::uint64_t>(random()) << 32 | random();
      if (round % 3 == 2) word &= static_cast<std::uint64_t>(random()) << 32 | random();
    }
    bits[0] &= analysis::UsedBits(n);
    bool overLimit = false;
    const std::optional<std::vector<analysis::TCube>> primes =
        analysis::PrimeImplicants(bits, n, 1'000'000, poller, overLimit);
    ASSERT_TRUE(primes);
    std::vector<analysis::TCube> expected;
    const std::uint32_t all = (1u << n) - 1;
    for (std::uint32_t care = 0; care <= all; ++care) {
      for (std::uint32_t value = care;; value = (value - 1) & care) {
        const analysis::TCube cube{care, value};
        bool prime = analysis::CubeInside(cube, bits, n);
        for (std::uint32_t j = 0; j < n && prime; ++j) {
          if ((care >> j) & 1)
            prime = !analysis::CubeInside({care & ~(1u << j), value & ~(1u << j)}, bits, n);
        }
        if (prime) expected.push_back(cube);
        if (value == 0) break;
      }
    }
    auto less = [](analysis::TCube a, analysis::TCube b) {
      return a.Care != b.Care ? a.Care < b.Care : a.Value < b.Value;
    };
    std::sort(expected.begin(), expected.end(), less);
    EXPECT_EQ(*primes, expected) << "round " << round;
  }
}

// The recursive cover gives prime implicants (no literal can go) and no product the others cover.
TEST(Minimise, RecursiveCoverIsPrimeAndIrredundant) {
  std::mt19937 random(3);
  TAnalysisControl control;
  analysis::TPoller poller(control);
  for (int round = 0; round < 200; ++round) {
    const std::size_t n = 1 + static_cast<std::size_t>(round % 10);
    analysis::TBits bits(analysis::WordCount(n));
    for (auto& word : bits) word = (static_cast<std::uint64_t>(random()) << 32 | random()) & random();
    bits[0] &= analysis::UsedBits(n);
    const analysis::TCoverResult cover = analysis::IrredundantCover(bits, n, poller);
    analysis::TBits covered(bits.size(), 0);
    for (const analysis::TCube& cube : cover.Cubes) {
      ASSERT_TRUE(analysis::CubeInside(cube, bits, n));
      for (std::uint32_t j = 0; j < n; ++j) {
        if (!((cube.Care >> j) & 1)) continue;
        const analysis::TCube wider{cube.Care & ~(1u << j), cube.Value & ~(1u << j)};
        EXPECT_FALSE(analysis::CubeInside(wider, bits, n)) << "not prime, round " << round;
      }
      for (std::uint32_t m = 0; m < (1u << n); ++m) {
        if ((m & cube.Care) == cube.Value) covered[m / 64] |= std::uint64_t{1} << (m % 64);
      }
    }
    ASSERT_EQ(covered, bits) << "round " << round;
    std::vector<analysis::TCube> cubes = cover.Cubes;
    analysis::DropRedundantCubes(cubes, n);
    EXPECT_EQ(cubes.size(), cover.Cubes.size()) << "redundant, round " << round;
  }
}

TEST(Minimise, CancelledBeforeItStarts) {
  std::atomic<bool> cancel{true};
  TAnalysisControl control;
  control.Cancel = &cancel;
  const TBooleanAnalyser analyser;
  const TMinimalForm form = analyser.MinimiseSumOfProducts(CompileChecked("a & b ^ c"), {}, control);
  EXPECT_EQ(form.Status, TAnalysisStatus::CANCELLED);
  EXPECT_EQ(form.Text, "");
}

}  // namespace
