// The minimisation's budget: what each charge costs and when the budget runs out. The accounting
// decides where a long search stops, so a change to it changes minimal forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "budget.h"

namespace {

using analysis::TBudget;

TEST(Budget, TheWorkBeforeTheSearchIsChargedAtMostHalf) {
  struct TCase {
    const char* name;
    std::uint64_t tableSteps, tableWords, primes, entries;
    std::uint64_t left;  // what the search has left afterwards, of 10,000 units
  };
  const TCase cases[] = {
      // 10 steps on 8 words: 5 units (divided after multiplying); 2 primes: 512; 4 entries: 160.
      {"in full", 10, 8, 2, 4, 10'000 - 5 - 512 - 160},
      {"nothing before", 0, 0, 0, 0, 10'000},
      {"a table beyond the budget", 1'000'000, 1024, 0, 0, 5'000},
      {"primes and entries beyond half", 0, 0, 10, 100, 5'000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBudget budget(10'000);
    budget.ChargeTable(c.tableSteps, c.tableWords);
    budget.ChargePrimes(c.primes);
    budget.StartSearch(c.entries);
    // A bound round is refused, charging nothing, when it would overrun: the rest fits exactly.
    EXPECT_FALSE(budget.ChargeBoundRound(c.left + 1));
    EXPECT_TRUE(budget.ChargeBoundRound(c.left));
    EXPECT_FALSE(budget.ChargeBoundRound(1));
    EXPECT_FALSE(budget.Exhausted());
  }
}

TEST(Budget, ASearchStepThatOverrunsExhaustsIt) {
  TBudget budget(100);
  budget.StartSearch(0);
  EXPECT_TRUE(budget.ChargeStep(3));  // 3 entries: 96 units
  EXPECT_FALSE(budget.Exhausted());
  EXPECT_FALSE(budget.ChargeStep(1));  // 128
  EXPECT_TRUE(budget.Exhausted());
}

// The integer programs' allowance is bought with the budget's units, and with three times as many
// for a function of at most eight variables, whose search keeps 40% of the budget and leaves the
// programs the time; none stays none.
TEST(Budget, TheProgramsOfSmallFunctionsHaveMore) {
  struct TCase {
    std::uint64_t units;
    std::size_t variables;
    std::uint64_t program, search;
  };
  const TCase cases[] = {
      {8'000, 1, 24'000, 3'200},
      {8'000, 8, 24'000, 3'200},
      {8'000, 9, 8'000, 8'000},
      {8'000, 16, 8'000, 8'000},
      {8'000, 0, 8'000, 8'000},  // not known: the budget's own
      {0, 8, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.units) + " units, " + std::to_string(c.variables) + " variables");
    TBudget budget(c.units);
    EXPECT_EQ(budget.ProgramUnits(c.variables), c.program);
    budget.StartSearch(0, c.variables);
    EXPECT_EQ(budget.Left(), c.search);
  }
  // The work before the search is charged at most half the search's share.
  TBudget small(8'000);
  small.ChargePrimes(1'000);
  small.StartSearch(0, 8);
  EXPECT_EQ(small.Left(), 1'600u);
}

TEST(Budget, NoneNeverRunsOut) {
  TBudget budget(0);
  budget.ChargeTable(1'000'000, 1'000'000);
  budget.ChargePrimes(1'000'000);
  budget.StartSearch(1'000'000);
  EXPECT_TRUE(budget.ChargeStep(1'000'000'000));
  EXPECT_TRUE(budget.ChargeBoundRound(1'000'000'000));
  EXPECT_FALSE(budget.Exhausted());
}

}  // namespace
