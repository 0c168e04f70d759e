// Forms not proven minimal: the expand / irredundant / reduce iteration that shortens them, the
// written products they are never worse than, and an exact checker of up to six variables (every
// prime implicant found by brute force, then every cover tried) that no form claiming to be proven
// minimal may beat.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>

#include "analysis.h"
#include "internal.h"
#include "support.h"

namespace {

using ::testing::HasSubstr;

struct TFormCost {
  int Products = 0;
  int Literals = 0;
  friend auto operator<=>(const TFormCost&, const TFormCost&) = default;
};

TFormCost FormCost(const TMinimalForm& form) {
  if (form.Terms.size() == 1 && form.Terms[0].empty()) return {};  // a constant costs nothing
  return {static_cast<int>(form.Terms.size()), static_cast<int>(form.Literals)};
}

TFormCost FormCost(const std::vector<analysis::TCube>& cubes) {
  TFormCost cost{static_cast<int>(cubes.size()), 0};
  for (const analysis::TCube& cube : cubes) cost.Literals += analysis::LiteralCount(cube);
  return cost;
}

// The exact checker: the least (products, literals) of a sum of products of a function of n <= 6
// variables, given as the bits of its minterms. Its primes are every cube inside the function that
// loses that by dropping any literal; the cover is searched on the uncovered minterm with fewest
// primes, each prime in turn, with no bound but the best cover so far.
class TExactChecker {
 public:
  TExactChecker(std::uint64_t on, int n) : fOn(on), fN(n) {
    for (std::uint32_t care = 0; care < (1u << n); ++care) {
      for (std::uint32_t value = care;; value = (value - 1) & care) {
        if (Inside(care, value) && Prime(care, value))
          fPrimes.push_back({Set(care, value), std::popcount(care)});
        if (value == 0) break;
      }
    }
  }

  TFormCost Minimum() {
    if (fOn == 0) return {};
    if (fOn == Set(0, 0)) return {};  // TRUE, a constant
    fBest = {std::numeric_limits<int>::max(), 0};
    Search(fOn, {0, 0});
    return fBest;
  }

 private:
  std::uint64_t Set(std::uint32_t care, std::uint32_t value) const {
    std::uint64_t set = 0;
    for (std::uint32_t m = 0; m < (1u << fN); ++m) {
      if ((m & care) == value) set |= std::uint64_t{1} << m;
    }
    return set;
  }
  bool Inside(std::uint32_t care, std::uint32_t value) const {
    const std::uint64_t set = Set(care, value);
    return (set & fOn) == set;
  }
  bool Prime(std::uint32_t care, std::uint32_t value) const {
    for (std::uint32_t bit = 1; bit < (1u << fN); bit <<= 1) {
      if ((care & bit) && Inside(care & ~bit, value & ~bit)) return false;
    }
    return true;
  }
  void Search(std::uint64_t uncovered, TFormCost cost) {
    if (uncovered == 0) {
      fBest = std::min(fBest, cost);
      return;
    }
    if (cost.Products + 1 > fBest.Products) return;
    int fewest = std::numeric_limits<int>::max();
    std::uint64_t pick = 0;
    for (std::uint64_t rest = uncovered; rest != 0; rest &= rest - 1) {
      const std::uint64_t m = rest & (~rest + 1);
      int count = 0;
      for (const auto& [set, literals] : fPrimes) count += (set & m) != 0;
      if (count < fewest) {
        fewest = count;
        pick = m;
      }
    }
    for (const auto& [set, literals] : fPrimes) {
      if (set & pick) Search(uncovered & ~set, {cost.Products + 1, cost.Literals + literals});
    }
  }

  std::uint64_t fOn;
  int fN;
  std::vector<std::pair<std::uint64_t, int>> fPrimes;
  TFormCost fBest;
};

std::uint64_t Bits(const std::vector<bool>& table) {
  std::uint64_t bits = 0;
  for (std::size_t m = 0; m < table.size(); ++m) bits |= static_cast<std::uint64_t>(table[m]) << m;
  return bits;
}

// Random functions and expressions of up to six variables, under budgets from one unit to none:
// a form that says it is proven minimal costs what the exact checker says, and one that does not
// say so costs no less and says why. Both forms (a product of sums is a sum of products of the
// complement).
TEST(ExactChecker, NoFormClaimsProvenUnlessItIsMinimal) {
  std::mt19937 random(20);
  for (int round = 0; round < 120; ++round) {
    const std::string input =
        round % 3 == 0 ? RandomExpression(random, 3 + round % 4, 4 + static_cast<int>(random() % 20))
                       : SumOfMinterms(3 + round % 4, [&random](std::uint32_t) { return random() % 2 == 0; });
    const TCompiledExpression compiled = CompileChecked(input);
    // The checker's truth table is over the variables as the expression names them.
    const std::vector<std::string> names = compiled.Variables();
    const int n = static_cast<int>(names.size());
    if (n == 0 || n > 6) continue;
    const std::uint64_t on = Bits(TruthTable(compiled, names));
    const std::uint64_t all = n == 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << n)) - 1;
    const TFormCost sum = TExactChecker(on, n).Minimum();
    const TFormCost product = TExactChecker(~on & all, n).Minimum();
    for (const std::uint64_t budget : {std::uint64_t{1}, std::uint64_t{2'000}, std::uint64_t{0}}) {
      TBooleanAnalyser analyser;
      analyser.SetSearchBudget(budget);
      SCOPED_TRACE(input + " budget " + std::to_string(budget));
      const TMinimalForm forms[] = {analyser.MinimiseSumOfProducts(compiled),
                                    analyser.MinimiseProductOfSums(compiled)};
      const TFormCost exact[] = {sum, product};
      for (int f = 0; f < 2; ++f) {
        const TMinimalForm& form = forms[f];
        EXPECT_EQ(form.ProvenMinimal, form.Note.empty());
        if (form.ProvenMinimal) {
          EXPECT_EQ(FormCost(form), exact[f]) << form.Text;
        } else {
          EXPECT_GE(FormCost(form), exact[f]) << form.Text;
          EXPECT_TRUE(form.StoppedAtBudget);
          EXPECT_THAT(form.Note, HasSubstr("Not proven minimal"));
        }
      }
      if (budget == 0) {
        EXPECT_TRUE(forms[0].ProvenMinimal);
        EXPECT_TRUE(forms[1].ProvenMinimal);
      }
    }
  }
}

// Functions whose minimal sums are known, under budgets too small to prove some of them: proven
// only where the cost is the known minimum.
TEST(ExactChecker, KnownMinimaUnderEveryBudget) {
  struct TRow {
    const char* name;
    std::string input;
    TFormCost sum;
  };
  const TRow rows[] = {
      {"two cyclic cores", "¬A & B ^ A & ¬B ^ B & ¬C ^ ¬B & C ^ ¬D & E ^ D & ¬E ^ E & ¬F ^ ¬E & F", {6, 12}},
      {"majority of three", "A & B ^ A & C ^ B & C", {3, 6}},
      {"parity of three", "A & ¬B & ¬C ^ ¬A & B & ¬C ^ ¬A & ¬B & C ^ A & B & C", {4, 12}},
      {"carry out of a three-bit adder", "A & B ^ (A ^ B) & (C & D ^ (C ^ D) & E & F)", {7, 24}},
      {"four-way multiplexer", "¬S & ¬T & A ^ ¬S & T & B ^ S & ¬T & C ^ S & T & D", {4, 12}},
  };
  for (const TRow& row : rows) {
    for (const std::uint64_t budget : {std::uint64_t{1}, std::uint64_t{50}, std::uint64_t{5'000},
                                       TBooleanAnalyser::kDefaultSearchBudget}) {
      SCOPED_TRACE(std::string(row.name) + " budget " + std::to_string(budget));
      TBooleanAnalyser analyser;
      analyser.SetSearchBudget(budget);
      const TMinimalForm form = analyser.MinimiseSumOfProducts(CompileChecked(row.input));
      if (form.ProvenMinimal) {
        EXPECT_EQ(FormCost(form), row.sum);
      } else {
        EXPECT_GE(FormCost(form), row.sum);
        EXPECT_TRUE(form.StoppedAtBudget);
      }
    }
  }
}

// A cover of function bits: every cube inside, every minterm covered, no literal droppable, no
// cube the others cover.
void ExpectIrredundantPrimeCover(const analysis::TBits& bits, std::size_t n,
                                 const std::vector<analysis::TCube>& cubes) {
  analysis::TBits covered(bits.size(), 0);
  std::vector<std::uint32_t> count(std::size_t{1} << n, 0);
  for (const analysis::TCube& cube : cubes) {
    ASSERT_TRUE(analysis::CubeInside(cube, bits, n));
    for (std::uint32_t j = 0; j < n; ++j) {
      if (!((cube.Care >> j) & 1)) continue;
      EXPECT_FALSE(analysis::CubeInside({cube.Care & ~(1u << j), cube.Value & ~(1u << j)}, bits, n))
          << "not prime";
    }
    for (std::uint32_t m = 0; m < (1u << n); ++m) {
      if ((m & cube.Care) != cube.Value) continue;
      covered[m / 64] |= std::uint64_t{1} << (m % 64);
      ++count[m];
    }
  }
  ASSERT_EQ(covered, bits);
  for (const analysis::TCube& cube : cubes) {
    bool alone = false;
    for (std::uint32_t m = 0; m < (1u << n) && !alone; ++m)
      alone = (m & cube.Care) == cube.Value && count[m] == 1;
    EXPECT_TRUE(alone) << "redundant";
  }
}

// From the recursive cover and from the minterms themselves, on random functions of 1 to 10
// variables: an irredundant cover of primes, never worse than where it started, the same on every
// run.
TEST(ImproveCover, GivesAnIrredundantPrimeCoverNoWorseThanItsStart) {
  std::mt19937 random(5);
  TAnalysisControl control;
  analysis::TPoller poller(control);
  for (int round = 0; round < 120; ++round) {
    const std::size_t n = 1 + static_cast<std::size_t>(round % 10);
    SCOPED_TRACE("round " + std::to_string(round));
    analysis::TBits bits(analysis::WordCount(n));
    for (auto& word : bits) {
      word = static_cast<std::uint64_t>(random()) << 32 | random();
      if (round % 3 == 1) word |= static_cast<std::uint64_t>(random()) << 32 | random();  // dense
    }
    bits[0] &= analysis::UsedBits(n);
    const analysis::TCoverResult start = analysis::IrredundantCover(bits, n, poller);
    std::vector<analysis::TCube> minterms;
    for (std::uint32_t m = 0; m < (1u << n); ++m) {
      if ((bits[m / 64] >> (m % 64)) & 1) minterms.push_back({(1u << n) - 1, m});
    }
    for (const bool fromMinterms : {false, true}) {
      const std::vector<analysis::TCube>& from = fromMinterms ? minterms : start.Cubes;
      std::vector<analysis::TCube> cubes = from;
      ASSERT_TRUE(analysis::ImproveCover(bits, n, cubes, 200'000, poller));
      ExpectIrredundantPrimeCover(bits, n, cubes);
      if (!fromMinterms) {
        EXPECT_LE(FormCost(cubes), FormCost(from));
      } else {
        EXPECT_LE(cubes.size(), from.size());
      }
      std::vector<analysis::TCube> again = from;
      ASSERT_TRUE(analysis::ImproveCover(bits, n, again, 200'000, poller));
      EXPECT_EQ(again, cubes);
    }
  }
}

TEST(ImproveCover, CancelledLeavesTheCoverAsGiven) {
  std::atomic<bool> cancel{true};
  TAnalysisControl control;
  control.Cancel = &cancel;
  analysis::TPoller poller(control);
  const analysis::TBits bits{0xFFull};
  std::vector<analysis::TCube> cubes{{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}, {7, 7}};
  const std::vector<analysis::TCube> given = cubes;
  EXPECT_FALSE(analysis::ImproveCover(bits, 3, cubes, 0, poller));
  EXPECT_EQ(cubes, given);
}

// The iteration on cubes, on random functions of 1 to 10 variables, its complement given as the
// recursive cover of it or as its minterms: from the recursive cover and from the minterms, an
// irredundant cover of primes, never worse than where it started, the same on every run.
TEST(ImproveCubeCover, GivesAnIrredundantPrimeCoverNoWorseThanItsStart) {
  std::mt19937 random(6);
  TAnalysisControl control;
  analysis::TPoller poller(control);
  auto minterms = [](const analysis::TBits& bits, std::size_t n) {
    std::vector<analysis::TCube> cubes;
    for (std::uint32_t m = 0; m < (1u << n); ++m) {
      if ((bits[m / 64] >> (m % 64)) & 1) cubes.push_back({(1u << n) - 1, m});
    }
    return cubes;
  };
  for (int round = 0; round < 60; ++round) {
    const std::size_t n = 1 + static_cast<std::size_t>(round % 10);
    SCOPED_TRACE("round " + std::to_string(round));
    analysis::TBits bits(analysis::WordCount(n));
    for (auto& word : bits) {
      word = static_cast<std::uint64_t>(random()) << 32 | random();
      if (round % 3 == 1) word |= static_cast<std::uint64_t>(random()) << 32 | random();  // dense
      if (round % 3 == 2) word &= static_cast<std::uint64_t>(random()) << 32 | random();  // sparse
    }
    bits[0] &= analysis::UsedBits(n);
    const analysis::TBits offBits = analysis::Complement(bits, n);
    const std::vector<analysis::TCube> off =
        round % 2 ? analysis::IrredundantCover(offBits, n, poller).Cubes : minterms(offBits, n);
    const analysis::TCoverResult start = analysis::IrredundantCover(bits, n, poller);
    for (const bool fromMinterms : {false, true}) {
      const std::vector<analysis::TCube> from = fromMinterms ? minterms(bits, n) : start.Cubes;
      std::vector<analysis::TCube> cubes = from;
      ASSERT_TRUE(analysis::ImproveCubeCover(bits, n, off, cubes, 0, poller));
      ExpectIrredundantPrimeCover(bits, n, cubes);
      EXPECT_LE(FormCost(cubes), FormCost(from));
      std::vector<analysis::TCube> again = from;
      ASSERT_TRUE(analysis::ImproveCubeCover(bits, n, off, again, 0, poller));
      EXPECT_EQ(again, cubes);
    }
  }
}

// The indexed checks (the complement's and the cover's cubes by literal, tables of the cofactors'
// spaces, minterms kept from earlier looks) against the plain ones (each cube looked at, the space
// split into halves): with no bound on the work, every step decides alike, so that the iteration
// ends at the same cover and meets the same primes. On functions of 6 to 20 variables, dense,
// sparse, random and sums of a few wide products, from the recursive cover and from the products
// as generated.
TEST(ImproveCubeCover, IndexedChecksDecideAsPlainOnesDo) {
  std::mt19937 random(20);
  TAnalysisControl control;
  analysis::TPoller poller(control);
  struct TCase {
    std::size_t N;
    const char* Kind;
  };
  const TCase cases[] = {{6, "random"},    {9, "random"}, {12, "dense"},    {12, "sparse"},  {16, "dense"},
                         {17, "products"}, {18, "dense"}, {18, "products"}, {20, "products"}};
  for (const TCase& c : cases) {
    for (int seed = 0; seed < 2; ++seed) {
      SCOPED_TRACE(std::to_string(c.N) + " " + c.Kind + " " + std::to_string(seed));
      const std::size_t n = c.N;
      analysis::TBits bits(analysis::WordCount(n), 0);
      std::vector<analysis::TCube> products;
      const std::string kind = c.Kind;
      auto word = [&] { return static_cast<std::uint64_t>(random()) << 32 | random(); };
      if (kind == "random") {
        for (auto& w : bits) w = word();
      } else if (kind == "sparse") {
        for (auto& w : bits) w = word() & word() & word();
      } else if (kind == "dense") {
        // True on all rows but a few dozen.
        for (auto& w : bits) w = ~std::uint64_t{0};
        for (int z = 0; z < 40; ++z) {
          const std::uint32_t m = static_cast<std::uint32_t>(random()) & ((1u << n) - 1);
          bits[m / 64] &= ~(std::uint64_t{1} << (m % 64));
        }
      } else {
        // A sum of 30 products of 3 to 8 literals.
        for (int p = 0; p < 30; ++p) {
          analysis::TCube cube;
          while (analysis::LiteralCount(cube) < 3 + static_cast<int>(random() % 6)) {
            const std::uint32_t bit = 1u << static_cast<std::uint32_t>(random() % n);
            cube.Care |= bit;
            cube.Value = (cube.Value & ~bit) | (random() % 2 ? bit : 0);
          }
          products.push_back(cube);
        }
        bits = *analysis::CoverBits(products, n, poller);
      }
      bits[0] &= analysis::UsedBits(n);
      const std::vector<analysis::TCube> off =
          analysis::IrredundantCover(analysis::Complement(bits, n), n, poller).Cubes;
      const std::vector<analysis::TCube> start = analysis::IrredundantCover(bits, n, poller).Cubes;
      for (const std::vector<analysis::TCube>& from : {start, products}) {
        if (from.empty()) continue;
        std::vector<analysis::TCube> plain = from, indexed = from;
        std::vector<analysis::TCube> plainPrimes, indexedPrimes;
        ASSERT_TRUE(analysis::ImproveCubeCover(bits, n, off, plain, 0, poller, &plainPrimes,
                                               analysis::TCubeChecks::PLAIN));
        ASSERT_TRUE(analysis::ImproveCubeCover(bits, n, off, indexed, 0, poller, &indexedPrimes,
                                               analysis::TCubeChecks::INDEXED));
        EXPECT_EQ(indexed, plain);
        EXPECT_EQ(indexedPrimes, plainPrimes);
        ExpectIrredundantPrimeCover(bits, n, indexed);
      }
    }
  }
}

TEST(ImproveCubeCover, CancelledLeavesTheCoverAsGiven) {
  std::atomic<bool> cancel{true};
  TAnalysisControl control;
  control.Cancel = &cancel;
  analysis::TPoller poller(control);
  const analysis::TBits bits{0x7Full};
  std::vector<analysis::TCube> cubes{{7, 0}, {7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}};
  const std::vector<analysis::TCube> given = cubes;
  EXPECT_FALSE(analysis::ImproveCubeCover(bits, 3, {{7, 7}}, cubes, 0, poller));
  EXPECT_EQ(cubes, given);
}

// Above 16 variables a dense function gets a short form, not the long one that the work on its
// minterms left: not all 24 variables equal is true on all rows but two, and its shortest sums of
// products are rings of 24 products A & ¬B, B & ¬C, ... (every product of fewer leaves a row
// uncovered). The same form on every run.
TEST(ImproveCubeCover, AWideDenseFunctionGetsARingOfProducts) {
  std::string all, none;
  for (int j = 0; j < 24; ++j) {
    all += (j ? " & " : "") + std::string(1, static_cast<char>('A' + j));
    none += (j ? " & " : "") + kNot + static_cast<char>('A' + j);
  }
  const TCompiledExpression compiled = CompileChecked(kNot + "(" + all + " ^ " + none + ")");
  const TBooleanAnalyser analyser;
  const TMinimalForm form = analyser.MinimiseSumOfProducts(compiled);
  EXPECT_EQ(form.Terms.size(), 24u);
  EXPECT_EQ(form.Literals, 48u);
  EXPECT_FALSE(form.ProvenMinimal);
  EXPECT_TRUE(analyser.CheckEquivalence(CompileChecked(form.Text), compiled).Equivalent);
  EXPECT_EQ(analyser.MinimiseSumOfProducts(compiled).Text, form.Text);
}

// Above 16 variables the form is never longer than the sum of products (or product of sums) the
// expression is written as, whatever the recursive cover alone would give; and below, a function
// too dense for the covering table within the budget still gets a short form, marked as stopped.
TEST(ImproveCover, NeverLongerThanTheWrittenForm) {
  std::mt19937 random(17);
  auto name = [](int j) { return std::string(1, static_cast<char>('A' + j)); };
  for (const int n : {17, 18, 24}) {
    for (const bool productOfSums : {false, true}) {
      SCOPED_TRACE(std::to_string(n) + (productOfSums ? " product of sums" : " sum of products"));
      std::string input;
      int terms = 0;
      for (int t = 0; t < 60; ++t) {
        std::string term;
        for (int j = 0; j < n; ++j) {
          if (random() % 2) continue;
          term += (term.empty() ? "" : productOfSums ? " ^ " : " & ") + (random() % 2 ? kNot : "") + name(j);
        }
        if (term.empty()) continue;
        input += (input.empty()   ? ""
                  : productOfSums ? " & "
                                  : " ^ ") +
                 (productOfSums ? "(" + term + ")" : term);
        ++terms;
      }
      const TCompiledExpression compiled = CompileChecked(input);
      // A small budget: the written form is the floor whatever the iteration has time for.
      TBooleanAnalyser analyser;
      analyser.SetSearchBudget(10'000);
      const TMinimalForm form =
          productOfSums ? analyser.MinimiseProductOfSums(compiled) : analyser.MinimiseSumOfProducts(compiled);
      EXPECT_LE(static_cast<int>(form.Terms.size()), terms);
      EXPECT_FALSE(form.ProvenMinimal);
      EXPECT_TRUE(analyser.CheckEquivalence(CompileChecked(form.Text), compiled).Equivalent);
    }
  }
}

TEST(ImproveCover, ADenseFunctionStopsAtTheBudgetWithAShortForm) {
  // True on every row of 16 variables but 20: its covering table is far beyond the budget.
  std::mt19937 random(4);
  std::string zeros;
  for (int z = 0; z < 20; ++z) {
    const std::uint32_t m = random() & 0xFFFF;
    std::string minterm;
    for (int j = 0; j < 16; ++j)
      minterm += (j ? " & " : "") + std::string((m >> j) & 1 ? "" : kNot) + static_cast<char>('A' + j);
    zeros += (z ? " ^ " : "") + minterm;
  }
  const std::string input = kNot + "(" + zeros + ")";
  const TCompiledExpression compiled = CompileChecked(input);
  const TBooleanAnalyser analyser;
  const TMinimalForm form = analyser.MinimiseSumOfProducts(compiled);
  EXPECT_TRUE(form.StoppedAtBudget);
  EXPECT_FALSE(form.ProvenMinimal);
  // Each zero needs a product to miss it and at most 16 do; a prime cover of 20 zeros needs few.
  EXPECT_LE(form.Terms.size(), 60u);
  EXPECT_TRUE(analyser.CheckEquivalence(CompileChecked(form.Text), compiled).Equivalent);
  // The product of sums is short: one sum per zero at most.
  EXPECT_LE(analyser.MinimiseProductOfSums(compiled).Terms.size(), 20u);
}

// A ring of sixteen products, each prime covered twice: its covering table is small enough to
// build, but the first reductions of it take far longer than the budget, so the search gives way
// to the shortened cover, which is no longer than the ring as written.
TEST(ImproveCover, ATableTooLongToReduceGivesWayToTheShortCover) {
  std::string input;
  for (int j = 0; j < 16; ++j) {
    input += (j ? " ^ " : "") + std::string(1, static_cast<char>('A' + j)) + " & " + kNot +
             static_cast<char>('A' + (j + 1) % 16);
  }
  const TCompiledExpression compiled = CompileChecked(input);
  // A budget a tenth of the default's (the default's stop takes long at -O0).
  TBooleanAnalyser analyser;
  analyser.SetSearchBudget(TBooleanAnalyser::kDefaultSearchBudget / 10);
  const TMinimalForm form = analyser.MinimiseSumOfProducts(compiled);
  EXPECT_TRUE(form.StoppedAtBudget);
  EXPECT_LE(form.Terms.size(), 16u);
  EXPECT_TRUE(analyser.CheckEquivalence(CompileChecked(form.Text), compiled).Equivalent);
}

// Where the default budget proves a form, it is as short as the form that the search without any
// budget proves: the budget only decides when the search stops, never how good a proven form is.
// (The integer program may prove another cover of the same cost where the search alone would
// not have finished; where the search finishes alone its form is the same, which
// Minimise.TheIntegerProgramLeavesProvenCoversAlone checks.)
TEST(ImproveCover, AFormProvenWithinTheBudgetIsAsShortAsTheUnboundedSearchs) {
  std::mt19937 random(8);
  TBooleanAnalyser unbounded;
  unbounded.SetSearchBudget(0);
  const TBooleanAnalyser bounded;
  int proven = 0;
  for (int round = 0; round < 60; ++round) {
    const int n = 4 + round % 5;
    const std::string input = round % 2
                                  ? RandomExpression(random, n, 6 + static_cast<int>(random() % 30))
                                  : SumOfMinterms(n, [&random](std::uint32_t) { return random() % 3 == 0; });
    const TCompiledExpression compiled = CompileChecked(input);
    for (const bool productOfSums : {false, true}) {
      const TMinimalForm form =
          productOfSums ? bounded.MinimiseProductOfSums(compiled) : bounded.MinimiseSumOfProducts(compiled);
      if (!form.ProvenMinimal) continue;
      ++proven;
      const TMinimalForm reference = productOfSums ? unbounded.MinimiseProductOfSums(compiled)
                                                   : unbounded.MinimiseSumOfProducts(compiled);
      EXPECT_EQ(form.Terms.size(), reference.Terms.size()) << input;
      EXPECT_EQ(form.Literals, reference.Literals) << input;
    }
  }
  EXPECT_GT(proven, 60);
}

}  // namespace
