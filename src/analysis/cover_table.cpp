// The covering table: column costs, the shared scratch marks, and the index from columns to rows.
#include <algorithm>
#include <utility>

#include "cover_table.h"

namespace analysis {

std::uint64_t TCoverTable::CostOf(const TRow& columns) const {
  std::uint64_t cost = 0;
  for (std::uint32_t c : columns) cost += fCosts[c];
  return cost;
}

bool TCoverTable::Stopped() {
  if (!fCancelled && fPoller.Stop()) fCancelled = true;
  if (!fCancelled && fWorkLimit != 0 && fWork > fWorkLimit) fCancelled = fOverWork = true;
  return fCancelled;
}

std::uint32_t TCoverTable::NextGeneration() {
  if (++fGeneration == 0) {
    std::fill(fMark.begin(), fMark.end(), 0);
    fGeneration = 1;
  }
  return fGeneration;
}

TColumnRows TCoverTable::ColumnRows(const TRows& rows, TRow& columns) {
  const std::uint32_t generation = NextGeneration();
  columns.clear();
  TColumnRows index;
  std::vector<std::uint32_t>& start = index.fStart;
  std::size_t entries = 0;
  for (const TRow& row : rows) {
    entries += row.size();
    for (std::uint32_t c : row) {
      if (fMark[c] != generation) {
        fMark[c] = generation;
        fLocal[c] = static_cast<std::uint32_t>(columns.size());
        columns.push_back(c);
        start.push_back(0);
      }
      ++start[fLocal[c]];
    }
  }
  // Counts to starts, then each start moves along as its rows are filled in.
  std::uint32_t sum = 0;
  for (std::uint32_t& count : start) sum += std::exchange(count, sum);
  start.push_back(sum);
  index.fRows.resize(entries);
  std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    for (std::uint32_t c : rows[r]) index.fRows[next[fLocal[c]]++] = r;
  }
  return index;
}

}  // namespace analysis
