// The budget of a minimisation: every unit of work it pays for is charged here.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace analysis {

// The budget of one minimisation (TBooleanAnalyser::SetSearchBudget), in units of the exact
// search's work (an entry of the covering table looked at by the Lagrangian bound, some 6 ns). The
// work before the search is charged at about what it takes: the truth table a unit per
// kTableStepsPerUnit steps of the program run on one word of it, each prime implicant kPrimeCost,
// and each entry of the covering table that its first reductions leave kEntryCost (building and
// reducing the table). All that together is charged at most half the budget, so that the search
// always keeps the other half, however long the expression. The search pays kStepWeight units per
// entry of the table at each of its steps, and the Lagrangian bound a unit per entry at each of its
// rounds. A budget of 0 is none: the charges are counted and nothing runs out.
class TBudget {
 public:
  static constexpr std::uint64_t kTableStepsPerUnit = 16;
  static constexpr std::uint64_t kPrimeCost = 256;
  static constexpr std::uint64_t kEntryCost = 40;
  static constexpr std::uint64_t kStepWeight = 32;

  // A budget of units (0: none). Not explicit: a number of units is a budget.
  TBudget(std::uint64_t units) : fUnits(units) {}

  // The truth table: steps of the program, each run on words of the table.
  void ChargeTable(std::uint64_t steps, std::uint64_t words);
  // The prime implicants found.
  void ChargePrimes(std::uint64_t primes);
  // The search starts on a covering table of entries, of a function of `variables` variables (0:
  // not known): the work before it is charged now, at most half the budget. The search of a
  // function of at most kSmallFunction variables has kSmallSearchPercent of the budget: its table's
  // integer programs prove faster what the search leaves (ProgramUnits).
  void StartSearch(std::uint64_t entries, std::size_t variables = 0);
  // A step of the search on a table of work entries (and one); false, and from then on
  // Exhausted(), when that overruns the budget.
  bool ChargeStep(std::uint64_t work);
  // A round of the Lagrangian bound over entries; false, charging nothing, when it would overrun
  // the budget (the bound then stops short and leaves the rest to the search's next step).
  bool ChargeBoundRound(std::uint64_t entries);

  // The budget as set (0: none), and what is left of it for the search.
  std::uint64_t Units() const { return fUnits; }
  std::uint64_t Left() const { return fSearchUnits > fSpent ? fSearchUnits - fSpent : 0; }

  // The minterms that improving a cover of a function of `variables` variables, left at the budget
  // or found without the exact search, may visit: kHeuristicPerUnit per unit of the budget, but
  // at most kHeuristicPerMinterm per minterm of the function (a small function gains little from
  // more, and must stay fast), and kHeuristicAbove16 times the budget's share above 16 variables
  // (where there is no exact search, and more time); 0 (no bound) for no budget.
  static constexpr std::uint64_t kHeuristicPerUnit = 2;
  static constexpr std::uint64_t kHeuristicAbove16 = 12;
  static constexpr std::uint64_t kHeuristicPerMinterm = 256;
  std::uint64_t HeuristicWork(std::size_t variables) const {
    if (variables > 16) return fUnits * kHeuristicPerUnit * kHeuristicAbove16;
    return std::min(fUnits * kHeuristicPerUnit, (std::uint64_t{1} << variables) * kHeuristicPerMinterm);
  }

  // The units that buy the integer programs' allowance (TProgramAllowance) for a function of
  // `variables` variables (0: not known): the budget's own, and kSmallProgramFactor times as many
  // up to kSmallFunction variables. Such a function's table has at most 256 rows and its programs'
  // pivots are quick: with the search held to its share (StartSearch), the whole minimisation
  // still ends within 0.1 s when they take all of it, and they then prove what the search leaves
  // of random functions of 8 variables. 0 (no bound) for no budget.
  static constexpr std::size_t kSmallFunction = 8;
  static constexpr std::uint64_t kSmallSearchPercent = 40;
  static constexpr std::uint64_t kSmallProgramFactor = 3;
  std::uint64_t ProgramUnits(std::size_t variables) const {
    return Small(variables) ? fUnits * kSmallProgramFactor : fUnits;
  }

  // The entries of the covering table that the local search (cover_local.h) may look at, on the
  // covers that the search leaves at the budget: the budget's units over kLocalSearchShare (an
  // entry some 3 ns, a unit some 6), some 5 ms at the default budget; 0 for no budget, whose
  // search never stops short.
  static constexpr std::uint64_t kLocalSearchShare = 4;
  std::uint64_t LocalSearchWork() const { return fUnits / kLocalSearchShare; }

  // The entries the first reductions of the covering table may compare: kReductionPerUnit per
  // unit of the budget (some 0.1 ns each), 0 (no bound) for no budget. A table that takes more is
  // too large for the exact search within the budget.
  static constexpr std::uint64_t kReductionPerUnit = 64;
  std::uint64_t ReductionWork() const { return fUnits * kReductionPerUnit; }

  // Whether a step of the search overran the budget.
  bool Exhausted() const { return fExhausted; }

 private:
  static bool Small(std::size_t variables) { return variables != 0 && variables <= kSmallFunction; }

  std::uint64_t fUnits;
  std::uint64_t fSearchUnits = fUnits;  // what the search may spend of them (StartSearch)
  std::uint64_t fBefore = 0;            // charged before the search, not yet counted against the budget
  std::uint64_t fSpent = 0;
  bool fExhausted = false;
};

}  // namespace analysis
