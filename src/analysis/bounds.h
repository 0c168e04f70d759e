// Lower bounds on the cost of covering the rows of a covering table.
#pragma once

#include <cstdint>

#include "budget.h"
#include "cover_table.h"

namespace analysis {

// Both bounds take the index of rows (TCoverTable::ColumnRows, whose local numbers are still the
// table's): the search builds it once for both and for its branch.

// Rows that share no column need one column each: the cheapest of each gives a lower bound. The
// rows are taken shortest first, and of equal length those whose columns cover least. On return
// the columns of the chosen rows are marked in table with the returned generation.
std::uint64_t IndependentSetBound(TCoverTable& table, const TRows& rows, const TColumnRows& columnRows,
                                  std::uint32_t& generation);

// A lower bound on the cost of covering rows from the Lagrangian relaxation of the covering
// problem: for any weights u >= 0 on the rows, sum(u) plus the negative parts of the columns'
// reduced costs (cost less the weights of the rows the column covers) bounds every cover from
// below. The weights start at each row's cheapest share of a column and improve by subgradient
// steps toward target, the cost to beat; the best bound met is returned as soon as it reaches
// target. Each of at most `iterations` rounds is paid from budget; the bound stops short of the
// budget, and is valid after any number of rounds.
double LagrangianBound(TCoverTable& table, TBudget& budget, const TRows& rows, const TRow& columns,
                       const TColumnRows& columnRows, double target, int iterations);

}  // namespace analysis
