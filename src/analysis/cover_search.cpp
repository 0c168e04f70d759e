// The branch and bound of the exact cover: a greedy cover to beat, then at each step the
// reductions, the bounds, the split into independent parts, and a branch on the row with fewest
// columns.
#include <algorithm>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>
#include <utility>

#include "bounds.h"
#include "cover_program.h"
#include "cover_search.h"
#include "cover_table.h"

namespace analysis {

namespace {

// The subgradient rounds of the Lagrangian bound at each step of the search.
constexpr int kLagrangianIterations = 40;

class TCoverSearch {
 public:
  TCoverSearch(TCoverTable& table, TBudget& budget) : fTable(table), fBudget(budget) {}

  // The best cover of rows: exact unless the budget runs out or the call is cancelled. The budget
  // is shared by every call on one search.
  TRow Solve(TRows rows, std::uint64_t& cost);

 private:
  // Takes the column that covers most rows not yet covered (the cheaper, then the lower number, of
  // equals) until all are covered, then drops the columns the others make redundant.
  TRow Greedy(const TRows& rows);
  // A step of the search: the covers of rows, added to chosen (of cost cost), that beat the best.
  void Branch(TRows rows, TRow chosen, std::uint64_t cost);
  // Reduces the step's table, and drops the columns that the independent-set bound rules out,
  // until neither changes it; false when that settles the step (it cannot beat the best cover, or
  // it has become a cover and the best). On true, columns and columnRows index the rows left.
  bool ReduceAndBound(TRows& rows, TRow& chosen, std::uint64_t& cost, TRow& columns, TColumnRows& columnRows);
  // Solves parts that share no column one by one, each to its own minimum.
  void SolveParts(std::vector<TRows> parts, TRow chosen, std::uint64_t cost);
  // Whether the Lagrangian bound shows that no cover of rows beats the best (or the call was
  // cancelled meanwhile).
  bool BoundedAway(const TRows& rows, const TRow& columns, const TColumnRows& columnRows, std::uint64_t cost);
  // The branches on the row of rows with fewest columns.
  void BranchOnRow(const TRows& rows, const TColumnRows& columnRows, const TRow& chosen, std::uint64_t cost);

  // A row to fill, from the rows of the steps that have ended when there is one (its storage is
  // reused; a step's rows would otherwise each cost an allocation).
  TRow SpareRow();
  // The rows' storage, for the steps to come.
  void GiveBack(TRows& rows);

  TCoverTable& fTable;
  TBudget& fBudget;
  std::vector<TRow> fSpare;
  TRow fBest;
  std::uint64_t fBestCost = std::numeric_limits<std::uint64_t>::max();
};

TRow TCoverSearch::Solve(TRows rows, std::uint64_t& cost) {
  fBest = Greedy(rows);
  fBestCost = fTable.CostOf(fBest);
  Branch(std::move(rows), {}, 0);
  cost = fBestCost;
  return fBest;
}

TRow TCoverSearch::Greedy(const TRows& rows) {
  TRow columns;
  const TColumnRows columnRows = fTable.ColumnRows(rows, columns);
  std::vector<std::uint32_t> open(columns.size());
  for (std::size_t k = 0; k < columns.size(); ++k) open[k] = static_cast<std::uint32_t>(columnRows[k].size());
  std::vector<std::uint32_t> coveredBy(rows.size(), 0);
  std::size_t uncovered = rows.size();
  // A heap of (open rows, column) by most open rows, then the cheaper, then the lower number.
  // Open counts only fall: an entry whose count is out of date goes back with the current one.
  using TEntry = std::pair<std::uint32_t, std::uint32_t>;
  auto later = [&](const TEntry& a, const TEntry& b) {
    if (a.first != b.first) return a.first < b.first;
    if (fTable.Cost(columns[a.second]) != fTable.Cost(columns[b.second]))
      return fTable.Cost(columns[a.second]) > fTable.Cost(columns[b.second]);
    return a.second > b.second;
  };
  std::vector<TEntry> heap;
  for (std::uint32_t k = 0; k < columns.size(); ++k) heap.emplace_back(open[k], k);
  std::make_heap(heap.begin(), heap.end(), later);
  TRow picked;
  while (uncovered > 0) {
    if (fTable.Stopped()) return {};
    std::pop_heap(heap.begin(), heap.end(), later);
    const auto [count, best] = heap.back();
    heap.pop_back();
    if (count != open[best]) {
      heap.emplace_back(open[best], best);
      std::push_heap(heap.begin(), heap.end(), later);
      continue;
    }
    picked.push_back(best);
    for (std::uint32_t r : columnRows[best]) {
      if (coveredBy[r]++ > 0) continue;
      --uncovered;
      for (std::uint32_t c : rows[r]) --open[fTable.Local(c)];
    }
  }
  // The dearest columns are tried first for removal.
  std::vector<std::uint32_t> order = picked;
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return fTable.Cost(columns[a]) > fTable.Cost(columns[b]);
  });
  std::vector<bool> dropped(columns.size(), false);
  for (std::uint32_t k : order) {
    const std::span<const std::uint32_t> mine = columnRows[k];
    if (std::all_of(mine.begin(), mine.end(), [&](std::uint32_t r) { return coveredBy[r] > 1; })) {
      dropped[k] = true;
      for (std::uint32_t r : mine) --coveredBy[r];
    }
  }
  TRow result;
  for (std::uint32_t k : picked) {
    if (!dropped[k]) result.push_back(columns[k]);
  }
  std::sort(result.begin(), result.end());
  return result;
}

TRow TCoverSearch::SpareRow() {
  if (fSpare.empty()) return {};
  TRow row = std::move(fSpare.back());
  fSpare.pop_back();
  row.clear();
  return row;
}

void TCoverSearch::GiveBack(TRows& rows) {
  for (TRow& row : rows) {
    if (row.capacity() > 0) fSpare.push_back(std::move(row));
  }
  rows.clear();
}

void TCoverSearch::Branch(TRows rows, TRow chosen, std::uint64_t cost) {
  // However the step ends, its rows' storage goes to the steps after it (parts, which may come to
  // hold them, outlives the guard).
  std::vector<TRows> parts;
  struct TGiveBack {
    TCoverSearch& Search;
    TRows* Rows;
    ~TGiveBack() { Search.GiveBack(*Rows); }
  } giveBack{*this, &rows};
  if (fBudget.Exhausted() || fTable.Cancelled()) return;
  if (fTable.Stopped()) return;
  // The work of a step is about the size of its table.
  std::uint64_t work = 1;
  for (const TRow& row : rows) work += row.size();
  if (!fBudget.ChargeStep(work)) return;
  TRow columns;
  TColumnRows columnRows;
  if (!ReduceAndBound(rows, chosen, cost, columns, columnRows)) return;
  parts = fTable.Components(std::move(rows));
  if (parts.size() > 1) {
    SolveParts(std::move(parts), std::move(chosen), cost);
    return;
  }
  // One part holds the rows in their order: the index of the last bound still holds for it, once
  // its local numbers, which Components used, are given back.
  giveBack.Rows = &parts.front();
  fTable.Renumber(columns);
  if (BoundedAway(parts.front(), columns, columnRows, cost)) return;
  BranchOnRow(parts.front(), columnRows, chosen, cost);
}

bool TCoverSearch::ReduceAndBound(TRows& rows, TRow& chosen, std::uint64_t& cost, TRow& columns,
                                  TColumnRows& columnRows) {
  for (;;) {
    if (!fTable.Reduce(rows, chosen, cost)) return false;
    if (cost >= fBestCost) return false;
    if (rows.empty()) {
      std::sort(chosen.begin(), chosen.end());
      fBest = std::move(chosen);
      fBestCost = cost;
      return false;
    }
    std::uint32_t independent = 0;
    if (!fTable.TakeIndex(columns, columnRows)) columnRows = fTable.ColumnRows(rows, columns);
    const std::uint64_t bound = cost + IndependentSetBound(fTable, rows, columnRows, independent);
    if (bound >= fBestCost) return false;
    // A cover that takes a column outside the independent rows costs at least the bound and that
    // column: where that reaches the best cover, the column can go.
    bool removed = false;
    for (TRow& row : rows) {
      removed |= std::erase_if(row, [&](std::uint32_t c) {
                   return !fTable.Marked(c, independent) && bound + fTable.Cost(c) >= fBestCost;
                 }) > 0;
    }
    if (!removed) return true;
  }
}

void TCoverSearch::SolveParts(std::vector<TRows> parts, TRow chosen, std::uint64_t cost) {
  TRow best = std::move(fBest);
  const std::uint64_t bestCost = fBestCost;
  for (TRows& part : parts) {
    std::uint64_t partCost = 0;
    const TRow columns = Solve(std::move(part), partCost);
    chosen.insert(chosen.end(), columns.begin(), columns.end());
    cost += partCost;
    if (fTable.Cancelled()) break;
  }
  fBest = std::move(best);
  fBestCost = bestCost;
  if (!fTable.Cancelled() && cost < fBestCost) {
    std::sort(chosen.begin(), chosen.end());
    fBest = std::move(chosen);
    fBestCost = cost;
  }
}

bool TCoverSearch::BoundedAway(const TRows& rows, const TRow& columns, const TColumnRows& columnRows,
                               std::uint64_t cost) {
  // The Lagrangian bound costs more than the independent-set bound but is far stronger, and only
  // prunes: the search goes as it would without it, less the branches that cannot beat the best
  // cover. Costs are whole numbers, so a bound above the best cost less one settles it (with a
  // margin for what rounding may have added to the bound).
  const std::uint64_t gap = fBestCost - cost;
  const double strong = LagrangianBound(fTable, fBudget, rows, columns, columnRows, static_cast<double>(gap),
                                        kLagrangianIterations);
  if (fTable.Cancelled()) return true;
  return strong > static_cast<double>(gap) - 1 + std::max(1e-3, 1e-9 * static_cast<double>(gap));
}

void TCoverSearch::BranchOnRow(const TRows& rows, const TColumnRows& columnRows, const TRow& chosen,
                               std::uint64_t cost) {
  // Branch on the row with fewest columns: one of them is in every cover. The k-th branch takes
  // column k and leaves out the columns before it, so no cover is searched twice.
  std::size_t pivot = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() < rows[pivot].size()) pivot = r;
  }
  TRow candidates = rows[pivot];
  {
    std::vector<std::size_t> covers(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k)
      covers[k] = columnRows[fTable.Local(candidates[k])].size();
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      if (fTable.Cost(candidates[a]) != fTable.Cost(candidates[b]))
        return fTable.Cost(candidates[a]) < fTable.Cost(candidates[b]);
      return covers[a] > covers[b];
    });
    TRow sorted;
    for (std::size_t k : order) sorted.push_back(candidates[k]);
    candidates = std::move(sorted);
  }
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    const std::uint32_t take = candidates[k];
    const std::uint32_t generation = fTable.NextGeneration();
    for (std::size_t e = 0; e < k; ++e) fTable.Mark(candidates[e], generation);
    TRows next;
    next.reserve(rows.size());
    bool feasible = true;
    for (const TRow& row : rows) {
      if (std::binary_search(row.begin(), row.end(), take)) continue;
      TRow kept = SpareRow();
      kept.reserve(row.size());
      for (std::uint32_t c : row) {
        if (!fTable.Marked(c, generation)) kept.push_back(c);
      }
      next.push_back(std::move(kept));
      if (next.back().empty()) {
        feasible = false;
        break;
      }
    }
    if (!feasible) {
      GiveBack(next);
      continue;
    }
    TRow nextChosen = chosen;
    nextChosen.push_back(take);
    Branch(std::move(next), std::move(nextChosen), cost + fTable.Cost(take));
    if (fBudget.Exhausted() || fTable.Cancelled()) return;
  }
}

}  // namespace

TCoverSolution SolveCover(const TCoverProblem& problem, TBudget& budget, TPoller& poller) {
  TCoverSolution solution;
  TCoverTable table(problem.Costs, poller);
  TRows rows = problem.Rows;
  TRow chosen;
  std::uint64_t cost = 0;
  table.SetWorkLimit(budget.ReductionWork());
  const bool reduced = table.Reduce(rows, chosen, cost);
  table.SetWorkLimit(0);
  if (table.OverWork()) {
    solution.StoppedAtBudget = true;
    solution.TableTooLarge = true;
    return solution;
  }
  if (!reduced) {
    if (!table.Cancelled()) throw std::logic_error("a row of the cover table has no column");
    solution.Cancelled = true;
    return solution;
  }
  std::uint64_t entries = 0;
  for (const TRow& row : rows) entries += row.size();
  budget.StartSearch(entries, problem.Variables);
  TCoverSearch search(table, budget);
  TProgramAllowance allowance(budget.ProgramUnits(problem.Variables));
  std::uint64_t localWork = budget.LocalSearchWork();
  bool proven = true;
  for (TRows& part : table.Components(std::move(rows))) {
    std::uint64_t partCost = 0;
    TRow columns = search.Solve(part, partCost);
    if (table.Cancelled()) {
      solution.Cancelled = true;
      return solution;
    }
    if (budget.Exhausted()) {
      // The budget ran out on this part or before it: the integer program may yet settle it.
      TProgramCover program = problem.CountCost == 0
                                  ? TProgramCover{}
                                  : SolveCoverProgram(part, problem.Costs, problem.CountCost, columns,
                                                      allowance, localWork, poller);
      if (program.Cancelled) {
        solution.Cancelled = true;
        return solution;
      }
      if (problem.CountCost != 0 && program.Cost < partCost) {
        columns = std::move(program.Columns);
        partCost = program.Cost;
      }
      proven = proven && program.Proven;
    }
    chosen.insert(chosen.end(), columns.begin(), columns.end());
    cost += partCost;
  }
  solution.StoppedAtBudget = !proven;
  std::sort(chosen.begin(), chosen.end());
  solution.Columns = std::move(chosen);
  solution.Cost = cost;
  solution.Proven = proven;
  return solution;
}

}  // namespace analysis
