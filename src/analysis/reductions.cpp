// The reductions of a covering table: essential columns, dominated rows and columns, and the split
// into parts that share no column.
#include <algorithm>
#include <numeric>
#include <span>
#include <unordered_map>

#include "cover_table.h"

namespace analysis {

namespace {

// Whether the sorted list inner is contained in the sorted list outer.
bool Includes(std::span<const std::uint32_t> outer, std::span<const std::uint32_t> inner) {
  return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

}  // namespace

bool TCoverTable::Reduce(TRows& rows, TRow& chosen, std::uint64_t& cost) {
  for (;;) {
    fIndexed = false;
    if (!TakeEssentials(rows, chosen, cost)) return false;
    if (rows.empty()) return true;
    const bool rowsRemoved = RemoveDominatedRows(rows);
    const bool columnsRemoved = RemoveDominatedColumns(rows);
    if (fCancelled) return false;
    if (!rowsRemoved && !columnsRemoved) return true;
  }
}

bool TCoverTable::TakeIndex(TRow& columns, TColumnRows& columnRows) {
  if (!fIndexed) return false;
  fIndexed = false;
  columns = std::move(fIndexColumns);
  columnRows = std::move(fIndex);
  Renumber(columns);
  return true;
}

void TCoverTable::Index(const TRows& rows) {
  fIndex = ColumnRows(rows, fIndexColumns);
  fIndexed = true;
}

std::vector<TRows> TCoverTable::Components(TRows rows) {
  // Union-find over the rows, joined through the first row met for each column.
  std::vector<std::uint32_t> parent(rows.size());
  std::iota(parent.begin(), parent.end(), 0u);
  auto find = [&](std::uint32_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  const std::uint32_t generation = NextGeneration();
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    for (std::uint32_t c : rows[r]) {
      if (fMark[c] != generation) {
        fMark[c] = generation;
        fLocal[c] = r;
      } else {
        parent[find(r)] = find(fLocal[c]);
      }
    }
  }
  std::vector<TRows> parts;
  if (rows.empty()) return parts;
  // Mostly the rows hang together: one part, the rows as they were.
  const std::uint32_t first = find(0);
  bool one = true;
  for (std::uint32_t r = 1; r < rows.size() && one; ++r) one = find(r) == first;
  if (one) {
    parts.push_back(std::move(rows));
    return parts;
  }
  std::unordered_map<std::uint32_t, std::size_t> partOf;
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    const auto [found, added] = partOf.try_emplace(find(r), parts.size());
    if (added) parts.emplace_back();
    parts[found->second].push_back(std::move(rows[r]));
  }
  return parts;
}

// A row with one column left forces it; the rows it covers go.
bool TCoverTable::TakeEssentials(TRows& rows, TRow& chosen, std::uint64_t& cost) {
  for (;;) {
    const std::uint32_t generation = NextGeneration();
    bool any = false;
    for (const TRow& row : rows) {
      if (row.empty()) return false;
      if (row.size() == 1 && fMark[row[0]] != generation) {
        fMark[row[0]] = generation;
        chosen.push_back(row[0]);
        cost += fCosts[row[0]];
        any = true;
      }
    }
    if (!any) return true;
    std::erase_if(rows, [&](const TRow& row) {
      return std::any_of(row.begin(), row.end(), [&](std::uint32_t c) { return fMark[c] == generation; });
    });
  }
}

// A row that holds every column of another row is covered whenever that one is: it goes.
bool TCoverTable::RemoveDominatedRows(TRows& rows) {
  std::sort(rows.begin(), rows.end(),
            [](const TRow& a, const TRow& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
  const std::size_t before = rows.size();
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  Index(rows);
  const TColumnRows& columnRows = fIndex;
  std::vector<bool> dead(rows.size(), false);
  bool any = rows.size() != before;
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    // A large table takes long to reduce: the caller may cancel meanwhile.
    if ((i & 255) == 0 && Stopped()) return false;
    if (dead[i]) continue;
    // Only rows through the row's rarest column can hold all of it.
    std::span<const std::uint32_t> candidates;
    bool found = false;
    for (std::uint32_t c : rows[i]) {
      const std::span<const std::uint32_t> list = columnRows[fLocal[c]];
      if (!found || list.size() < candidates.size()) candidates = list;
      found = true;
    }
    fWork += candidates.size();
    for (std::uint32_t j : candidates) {
      if (j == i || dead[j] || rows[j].size() <= rows[i].size()) continue;
      fWork += rows[j].size();
      if (Includes(rows[j], rows[i])) {
        dead[j] = true;
        any = true;
      }
    }
  }
  if (any) {
    fIndexed = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (dead[i]) continue;
      if (kept != i) rows[kept] = std::move(rows[i]);  // a vector moved onto itself would empty
      ++kept;
    }
    rows.resize(kept);
  }
  return any;
}

// A column whose rows another column of no greater cost also covers is never needed: it goes. Of
// two columns with the same rows and cost the lower number stays.
bool TCoverTable::RemoveDominatedColumns(TRows& rows) {
  // The rows as the dominated rows left them, when those removed none: their index still holds.
  if (!fIndexed) Index(rows);
  const TRow& columns = fIndexColumns;
  const TColumnRows& columnRows = fIndex;
  std::vector<bool> dead(columns.size(), false);
  bool any = false;
  for (std::uint32_t k = 0; k < columns.size(); ++k) {
    if ((k & 255) == 0 && Stopped()) return false;
    const std::uint32_t c = columns[k];
    const std::span<const std::uint32_t> mine = columnRows[k];
    for (std::uint32_t d : rows[mine.front()]) {
      const std::uint32_t other = fLocal[d];
      if (d == c || dead[other]) continue;
      const std::span<const std::uint32_t> theirs = columnRows[other];
      ++fWork;
      if (fCosts[d] > fCosts[c] || theirs.size() < mine.size()) continue;
      fWork += theirs.size();
      if (theirs.size() == mine.size() && fCosts[d] == fCosts[c] && d > c) continue;
      if (Includes(theirs, mine)) {
        dead[k] = true;
        any = true;
        break;
      }
    }
  }
  if (!any) return false;
  fIndexed = false;
  for (TRow& row : rows) {
    std::erase_if(row, [&](std::uint32_t c) { return dead[fLocal[c]]; });
  }
  return true;
}

}  // namespace analysis
