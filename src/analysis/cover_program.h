// The covering problems that the branch and bound cannot settle within its budget, solved as integer
// programs by CBC (COIN-OR branch and cut): fewest columns first, then least cost among those.
#pragma once

#include <cstdint>
#include <vector>

#include "cover_table.h"
#include "poller.h"

namespace analysis {

// What the integer program found for one part of a covering table.
struct TProgramCover {
  TRow Columns;  // sorted; the given cover when nothing better was found
  std::uint64_t Cost = 0;
  // Whether no cover of the part costs less: both programs (fewest columns, then least cost with
  // that many) finished with their optimum proven, and the cover was checked.
  bool Proven = false;
  bool Cancelled = false;
};

// The work the integer programs may do for one minimisation, in lines: a pivot of the simplex
// method on a table of r rows and c columns is r + c lines, times the square of the ratio of its
// entries to kLargeTable on a larger table (whose pivots take longer, and which needs more of them
// to settle anything); a program's root (its first relaxation) is kRootLinesPerEntry lines per
// entry. Every part the search left unproven draws on it, in order, until it is spent. Pivots,
// unlike the clock, come alike on every run, so that the same input always gives the same form.
class TProgramAllowance {
 public:
  // The entries beyond which a pivot costs more lines than the table's rows and columns.
  static constexpr std::uint64_t kLargeTable = 1'000;
  // The root of a program, per entry of its table.
  static constexpr std::uint64_t kRootLinesPerEntry = 50;
  // A line costs about what this many units of the search's budget (TBudget) buy: a budget of
  // 8,000,000 units leaves the programs a million lines, some 40 ms on a desktop core.
  static constexpr std::uint64_t kUnitsPerLine = 8;
  // Above this many entries a part's programs rarely finish within the allowance: it is left to the
  // search's cover.
  static constexpr std::uint64_t kMaxEntries = 2'000;

  // The allowance bought by a search budget of units (0: none, and then the programs are unbounded).
  explicit TProgramAllowance(std::uint64_t units) : fUnbounded(units == 0), fLeft(units / kUnitsPerLine) {}

  // The pivots a program on a table of entries, rows and columns may take after its root;
  // negative when the allowance cannot pay for the root.
  std::int64_t Pivots(std::uint64_t entries, std::uint64_t rows, std::uint64_t columns) const;
  // The lines of a pivot on a table of entries, rows and columns.
  static std::uint64_t PivotLines(std::uint64_t entries, std::uint64_t rows, std::uint64_t columns);
  // Charges a program on such a table that took pivots after its root.
  void Charge(std::uint64_t entries, std::uint64_t rows, std::uint64_t columns, std::uint64_t pivots);

 private:
  bool fUnbounded;
  std::uint64_t fLeft;
};

// The cheapest cover of rows (each a sorted list of columns of costs), when a cover that is no
// dearer than cover exists: each column's cost holds countCost once, and countCost exceeds what the
// rest of all the columns' costs add up to, so that fewer columns always cost less. The first
// program finds the fewest columns that cover rows, the second the cover of least cost of that many
// (no cover has fewer), each starting from the best cover known: the first from cover as a local
// search improves it (cover_local.h), with the work localWork has left. Draws on allowance and
// localWork; polls poller.
TProgramCover SolveCoverProgram(const TRows& rows, const std::vector<std::uint64_t>& costs,
                                std::uint64_t countCost, const TRow& cover, TProgramAllowance& allowance,
                                std::uint64_t& localWork, TPoller& poller);

}  // namespace analysis
