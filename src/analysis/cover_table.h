// The covering table of the exact search and its reductions: rows to cover, each the sorted list of
// the columns that cover it, with a cost per column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "poller.h"

namespace analysis {

// A row of a covering table: the columns that cover it, sorted.
using TRow = std::vector<std::uint32_t>;
using TRows = std::vector<TRow>;

// For each column of a table, numbered locally, the rows that hold it in increasing order: one
// flat list, so that building it costs no allocation per column.
class TColumnRows {
 public:
  std::span<const std::uint32_t> operator[](std::size_t k) const {
    return {fRows.data() + fStart[k], fStart[k + 1] - fStart[k]};
  }

 private:
  friend class TCoverTable;
  std::vector<std::uint32_t> fStart;  // per column, and one past the last
  std::vector<std::uint32_t> fRows;
};

// The columns of one covering problem: their costs, the scratch marks and numbers that the
// techniques working on its rows share, and whether the caller cancelled meanwhile. The rows
// themselves are the techniques' own (a search step works on a smaller copy of its parent's).
class TCoverTable {
 public:
  TCoverTable(const std::vector<std::uint64_t>& costs, TPoller& poller)
      : fCosts(costs), fPoller(poller), fMark(costs.size(), 0), fLocal(costs.size(), 0) {}

  std::uint64_t Cost(std::uint32_t column) const { return fCosts[column]; }
  std::uint64_t CostOf(const TRow& columns) const;

  // True once the caller has cancelled, or the reductions have done more than the work limit;
  // polls the cancel flag until then.
  bool Stopped();
  bool Cancelled() const { return fCancelled; }
  // Bounds the work of the reductions that follow (the entries of rows compared; 0: none). Going
  // past it stops them as a cancel does, and OverWork says so.
  void SetWorkLimit(std::uint64_t limit) {
    fWorkLimit = limit;
    fWork = 0;
  }
  bool OverWork() const { return fOverWork; }

  // A fresh mark: no column carries it until Mark gives it.
  std::uint32_t NextGeneration();
  void Mark(std::uint32_t column, std::uint32_t generation) { fMark[column] = generation; }
  bool Marked(std::uint32_t column, std::uint32_t generation) const { return fMark[column] == generation; }

  // The columns of rows, in order of first occurrence, numbered locally in that order (Local), and
  // for each the rows that hold it, in order.
  TColumnRows ColumnRows(const TRows& rows, TRow& columns);
  // A column's local number from the last ColumnRows that met it.
  std::uint32_t Local(std::uint32_t column) const { return fLocal[column]; }
  // Numbers columns locally again as the ColumnRows that gave them did, after other work on the
  // table (Components) has used the numbers.
  void Renumber(const TRow& columns) {
    for (std::uint32_t k = 0; k < columns.size(); ++k) fLocal[columns[k]] = k;
  }

  // Applies the reductions (essential columns, dominated rows, dominated columns) until none
  // applies; the columns they force join chosen, their cost cost. False when some row can no longer
  // be covered, or when cancelled.
  bool Reduce(TRows& rows, TRow& chosen, std::uint64_t& cost);
  // The index (ColumnRows) of the rows that the last Reduce left, which its last round built and
  // found nothing to remove with, its local numbers given back; false when it has none (the rows
  // ran out, or it was taken).
  bool TakeIndex(TRow& columns, TColumnRows& columnRows);
  // Splits rows into parts that share no column.
  std::vector<TRows> Components(TRows rows);

 private:
  bool TakeEssentials(TRows& rows, TRow& chosen, std::uint64_t& cost);
  bool RemoveDominatedRows(TRows& rows);
  bool RemoveDominatedColumns(TRows& rows);
  // The index of the rows as the reductions last saw them: it holds for them while fIndexed.
  void Index(const TRows& rows);

  const std::vector<std::uint64_t>& fCosts;
  TPoller& fPoller;
  std::vector<std::uint32_t> fMark;   // per column: marked when equal to the generation asked for
  std::vector<std::uint32_t> fLocal;  // per column: scratch number
  TRow fIndexColumns;
  TColumnRows fIndex;
  bool fIndexed = false;
  std::uint32_t fGeneration = 0;
  bool fCancelled = false;
  std::uint64_t fWorkLimit = 0;
  std::uint64_t fWork = 0;
  bool fOverWork = false;
};

}  // namespace analysis
