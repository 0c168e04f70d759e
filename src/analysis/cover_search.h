// The exact search for a cheapest cover of a covering table, by branch and bound.
#pragma once

#include <cstdint>
#include <vector>

#include "budget.h"
#include "poller.h"

namespace analysis {

// The covering problem of the exact search: rows to cover, each the sorted list of the columns that
// cover it, and a cost per column.
struct TCoverProblem {
  std::vector<std::vector<std::uint32_t>> Rows;
  std::vector<std::uint64_t> Costs;
  // When not 0, each cost holds this once and it exceeds the rest of all costs together (fewer
  // columns always cost less): a part the search leaves unproven then goes to the integer program
  // (cover_program.h).
  std::uint64_t CountCost = 0;
  // The variables of the function whose table this is (0: not known), on which the integer
  // program's allowance depends (TBudget::ProgramUnits).
  std::size_t Variables = 0;
};
struct TCoverSolution {
  std::vector<std::uint32_t> Columns;  // sorted
  std::uint64_t Cost = 0;
  bool Proven = false;
  bool StoppedAtBudget = false;
  bool Cancelled = false;
  // The first reductions of the table took more work than the budget allows (no cover then).
  bool TableTooLarge = false;
};

// Solves problem exactly by branch and bound with the usual reductions (essential columns,
// dominated rows and columns, independent components) and bounds (independent rows, Lagrangian),
// paid from budget; when the budget runs out, the best cover found, not proven, unless the integer
// program (for a problem with a CountCost) proves it or a better one minimal. The first reductions
// of the whole table may take TBudget::ReductionWork(): beyond that, no cover.
TCoverSolution SolveCover(const TCoverProblem& problem, TBudget& budget, TPoller& poller);

}  // namespace analysis
