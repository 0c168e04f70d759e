// A local search for cheaper covers of a covering table, for the cover that the exact search
// leaves when its budget runs out: the integer programs then start from the better cover, and
// prove it sooner.
#pragma once

#include <cstdint>
#include <vector>

#include "cover_table.h"
#include "poller.h"

namespace analysis {

// Improves cover, a cover of rows, looking at about work entries of the table at most (what it
// looked at is taken off work; with 0 nothing is done). In turn, until the work runs out or
// neither finds anything:
// - cheaper swaps: up to three columns of the cover, linked by the rows they cover, for as many
//   others or fewer that cost less;
// - a cover of one column fewer, sought by taking a column out and one in at each step, each row
//   weighing more the longer it stays uncovered.
// costs are the columns' costs. The result is a cover of rows no dearer than cover, sorted, and
// the same on every run; cover, sorted, when cancelled.
TRow ImproveColumns(const TRows& rows, const std::vector<std::uint64_t>& costs, const TRow& cover,
                    std::uint64_t& work, TPoller& poller);

}  // namespace analysis
