// The exact minimum cover: the prime implicant table reduced by essential columns and dominance,
// split into independent parts, and each part solved by branch and bound.
#include <algorithm>
#include <limits>
#include <numeric>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "internal.h"

namespace analysis {

namespace {

using TRow = std::vector<std::uint32_t>;
using TRows = std::vector<TRow>;

// A product costs more than all the literals any cover can hold, so that fewer products always win
// and literals only decide between covers of as many products.
constexpr std::uint64_t kProductCost = std::uint64_t{1} << 24;

// The budget counts an entry of the table that the Lagrangian bound looks at as one unit, and a
// step of the search (reductions, the simple bound, the split and the branching) as this many
// units per entry of its table: about what the two take in time.
constexpr std::uint64_t kStepWeight = 32;

// The subgradient steps of the Lagrangian bound at each step of the search.
constexpr int kLagrangianIterations = 40;

// Whether the sorted list inner is contained in the sorted list outer.
bool Includes(std::span<const std::uint32_t> outer, std::span<const std::uint32_t> inner) {
  return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
}

// For each column of a table, numbered locally, the rows that hold it in increasing order: one
// flat list, so that building it costs no allocation per column.
class TColumnRows {
 public:
  std::span<const std::uint32_t> operator[](std::size_t k) const {
    return {fRows.data() + fStart[k], fStart[k + 1] - fStart[k]};
  }

 private:
  friend class TCoverSearch;
  std::vector<std::uint32_t> fStart;  // per column, and one past the last
  std::vector<std::uint32_t> fRows;
};

class TCoverSearch {
 public:
  TCoverSearch(const std::vector<std::uint64_t>& costs, std::uint64_t budget, TPoller& poller)
      : fCosts(costs), fBudget(budget), fPoller(poller), fMark(costs.size(), 0), fLocal(costs.size(), 0) {}

  bool OutOfBudget() const { return fOutOfBudget; }

  // Spends units of the budget on work outside the search; the search's next step sees them.
  void Charge(std::uint64_t units) { fSpent += units; }
  bool Cancelled() const { return fCancelled; }

  // Applies the reductions until none applies; the columns they force join chosen. False when some
  // row can no longer be covered.
  bool Reduce(TRows& rows, TRow& chosen, std::uint64_t& cost) {
    for (;;) {
      if (!TakeEssentials(rows, chosen, cost)) return false;
      if (rows.empty()) return true;
      const bool rowsRemoved = RemoveDominatedRows(rows);
      const bool columnsRemoved = RemoveDominatedColumns(rows);
      if (fCancelled) return false;
      if (!rowsRemoved && !columnsRemoved) return true;
    }
  }

  // Splits rows into parts that share no column.
  std::vector<TRows> Components(TRows rows) {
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
    std::unordered_map<std::uint32_t, std::size_t> partOf;
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
      const auto [found, added] = partOf.try_emplace(find(r), parts.size());
      if (added) parts.emplace_back();
      parts[found->second].push_back(std::move(rows[r]));
    }
    return parts;
  }

  // The best cover of rows: exact unless the budget runs out or the call is cancelled. The budget
  // is shared by every call on one search.
  TRow Solve(TRows rows, std::uint64_t& cost) {
    fBest = Greedy(rows);
    fBestCost = CostOf(fBest);
    Branch(std::move(rows), {}, 0);
    cost = fBestCost;
    return fBest;
  }

 private:
  bool Stopped() {
    if (!fCancelled && fPoller.Stop()) fCancelled = true;
    return fCancelled;
  }

  std::uint32_t NextGeneration() {
    if (++fGeneration == 0) {
      std::fill(fMark.begin(), fMark.end(), 0);
      fGeneration = 1;
    }
    return fGeneration;
  }

  std::uint64_t CostOf(const TRow& columns) const {
    std::uint64_t cost = 0;
    for (std::uint32_t c : columns) cost += fCosts[c];
    return cost;
  }

  // A row with one column left forces it; the rows it covers go.
  bool TakeEssentials(TRows& rows, TRow& chosen, std::uint64_t& cost) {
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

  // The columns of rows numbered locally (fLocal), in order of first occurrence, and for each the
  // rows that hold it, in order.
  TColumnRows ColumnRows(const TRows& rows, TRow& columns) {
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

  // A row that holds every column of another row is covered whenever that one is: it goes.
  bool RemoveDominatedRows(TRows& rows) {
    std::sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
      return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    const std::size_t before = rows.size();
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    TRow columns;
    const TColumnRows columnRows = ColumnRows(rows, columns);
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
      for (std::uint32_t j : candidates) {
        if (j == i || dead[j] || rows[j].size() <= rows[i].size()) continue;
        if (Includes(rows[j], rows[i])) {
          dead[j] = true;
          any = true;
        }
      }
    }
    if (any) {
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
  bool RemoveDominatedColumns(TRows& rows) {
    TRow columns;
    const TColumnRows columnRows = ColumnRows(rows, columns);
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
        if (fCosts[d] > fCosts[c] || theirs.size() < mine.size()) continue;
        if (theirs.size() == mine.size() && fCosts[d] == fCosts[c] && d > c) continue;
        if (Includes(theirs, mine)) {
          dead[k] = true;
          any = true;
          break;
        }
      }
    }
    if (!any) return false;
    for (TRow& row : rows) {
      std::erase_if(row, [&](std::uint32_t c) { return dead[fLocal[c]]; });
    }
    return true;
  }

  // Rows that share no column need one column each: the cheapest of each gives a lower bound. The
  // rows are taken shortest first, and of equal length those whose columns cover least. On return
  // the columns of the chosen rows are marked with the returned generation.
  std::uint64_t LowerBound(const TRows& rows, std::uint32_t& generation) {
    TRow columns;
    const TColumnRows columnRows = ColumnRows(rows, columns);
    std::vector<std::uint64_t> weight(rows.size(), 0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      for (std::uint32_t c : rows[r]) weight[r] += columnRows[fLocal[c]].size();
    }
    std::vector<std::uint32_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return rows[a].size() != rows[b].size() ? rows[a].size() < rows[b].size() : weight[a] < weight[b];
    });
    generation = NextGeneration();
    std::uint64_t bound = 0;
    for (std::uint32_t r : order) {
      const TRow& row = rows[r];
      if (std::any_of(row.begin(), row.end(), [&](std::uint32_t c) { return fMark[c] == generation; }))
        continue;
      std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
      for (std::uint32_t c : row) {
        fMark[c] = generation;
        cheapest = std::min(cheapest, fCosts[c]);
      }
      bound += cheapest;
    }
    return bound;
  }

  // A lower bound on the cost of covering rows from the Lagrangian relaxation of the covering
  // problem: for any weights u >= 0 on the rows, sum(u) plus the negative parts of the columns'
  // reduced costs (cost less the weights of the rows the column covers) bounds every cover from
  // below. The weights start at each row's cheapest share of a column and improve by subgradient
  // steps toward target, the cost to beat; the best bound met is returned as soon as it reaches
  // target.
  double LagrangianBound(const TRows& rows, double target, int iterations) {
    TRow columns;
    const TColumnRows columnRows = ColumnRows(rows, columns);
    const std::size_t m = rows.size();
    std::vector<double> u(m), reduced(columns.size()), step(m);
    for (std::size_t r = 0; r < m; ++r) {
      double least = std::numeric_limits<double>::max();
      for (std::uint32_t c : rows[r]) {
        least = std::min(least,
                         static_cast<double>(fCosts[c]) / static_cast<double>(columnRows[fLocal[c]].size()));
      }
      u[r] = least;
    }
    std::uint64_t entries = 0;
    for (const TRow& row : rows) entries += row.size();
    double best = 0, lambda = 2.0;
    int stale = 0;
    for (int it = 0; it < iterations; ++it) {
      // The bound stops short of the budget and leaves the step that asked to spend the rest; it
      // is valid after any number of steps.
      if (fBudget != 0 && fSpent + entries > fBudget) break;
      if (Stopped()) break;
      fSpent += entries;
      double bound = 0;
      for (std::size_t r = 0; r < m; ++r) bound += u[r];
      for (std::size_t k = 0; k < columns.size(); ++k) {
        if ((k & 4095) == 4095 && Stopped()) return best;  // a large table takes long to go through
        double rc = static_cast<double>(fCosts[columns[k]]);
        for (std::uint32_t r : columnRows[k]) rc -= u[r];
        reduced[k] = rc;
        if (rc < 0) bound += rc;
      }
      if (bound > best) {
        best = bound;
        stale = 0;
      } else if (++stale >= 5) {
        lambda /= 2;
        stale = 0;
      }
      if (best >= target || lambda < 1e-3) break;
      double norm = 0;
      for (std::size_t r = 0; r < m; ++r) {
        int taken = 0;
        for (std::uint32_t c : rows[r]) taken += reduced[fLocal[c]] < 0;
        step[r] = 1.0 - taken;
        if (u[r] <= 0 && step[r] < 0) step[r] = 0;
        norm += step[r] * step[r];
      }
      if (norm == 0) break;  // the relaxation's solution is a cover: the bound is exact
      const double t = lambda * (target - bound) / norm;
      for (std::size_t r = 0; r < m; ++r) u[r] = std::max(0.0, u[r] + t * step[r]);
    }
    return best;
  }

  // Takes the column that covers most rows not yet covered (the cheaper, then the lower number, of
  // equals) until all are covered, then drops the columns the others make redundant.
  TRow Greedy(const TRows& rows) {
    TRow columns;
    const TColumnRows columnRows = ColumnRows(rows, columns);
    std::vector<std::uint32_t> open(columns.size());
    for (std::size_t k = 0; k < columns.size(); ++k)
      open[k] = static_cast<std::uint32_t>(columnRows[k].size());
    std::vector<std::uint32_t> coveredBy(rows.size(), 0);
    std::size_t uncovered = rows.size();
    // A heap of (open rows, column) by most open rows, then the cheaper, then the lower number.
    // Open counts only fall: an entry whose count is out of date goes back with the current one.
    using TEntry = std::pair<std::uint32_t, std::uint32_t>;
    auto later = [&](const TEntry& a, const TEntry& b) {
      if (a.first != b.first) return a.first < b.first;
      if (fCosts[columns[a.second]] != fCosts[columns[b.second]])
        return fCosts[columns[a.second]] > fCosts[columns[b.second]];
      return a.second > b.second;
    };
    std::vector<TEntry> heap;
    for (std::uint32_t k = 0; k < columns.size(); ++k) heap.emplace_back(open[k], k);
    std::make_heap(heap.begin(), heap.end(), later);
    TRow picked;
    while (uncovered > 0) {
      if (Stopped()) return {};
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
        for (std::uint32_t c : rows[r]) --open[fLocal[c]];
      }
    }
    // The dearest columns are tried first for removal.
    std::vector<std::uint32_t> order = picked;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
      return fCosts[columns[a]] > fCosts[columns[b]];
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

  void Branch(TRows rows, TRow chosen, std::uint64_t cost) {
    if (fOutOfBudget || fCancelled) return;
    if (Stopped()) return;
    // The work of a step is about the size of its table.
    std::uint64_t work = 1;
    for (const TRow& row : rows) work += row.size();
    fSpent += work * kStepWeight;
    if (fBudget != 0 && fSpent > fBudget) {
      fOutOfBudget = true;
      return;
    }
    for (;;) {
      if (!Reduce(rows, chosen, cost)) return;
      if (cost >= fBestCost) return;
      if (rows.empty()) {
        std::sort(chosen.begin(), chosen.end());
        fBest = std::move(chosen);
        fBestCost = cost;
        return;
      }
      std::uint32_t independent = 0;
      const std::uint64_t bound = cost + LowerBound(rows, independent);
      if (bound >= fBestCost) return;
      // A cover that takes a column outside the independent rows costs at least the bound and that
      // column: where that reaches the best cover, the column can go.
      bool removed = false;
      for (TRow& row : rows) {
        removed |= std::erase_if(row, [&](std::uint32_t c) {
                     return fMark[c] != independent && bound + fCosts[c] >= fBestCost;
                   }) > 0;
      }
      if (!removed) break;
    }

    // Parts that share no column are solved one by one, each to its own minimum.
    std::vector<TRows> parts = Components(rows);
    if (parts.size() > 1) {
      TRow best = std::move(fBest);
      const std::uint64_t bestCost = fBestCost;
      for (TRows& part : parts) {
        std::uint64_t partCost = 0;
        const TRow columns = Solve(std::move(part), partCost);
        chosen.insert(chosen.end(), columns.begin(), columns.end());
        cost += partCost;
        if (fCancelled) break;
      }
      fBest = std::move(best);
      fBestCost = bestCost;
      if (!fCancelled && cost < fBestCost) {
        std::sort(chosen.begin(), chosen.end());
        fBest = std::move(chosen);
        fBestCost = cost;
      }
      return;
    }
    rows = std::move(parts.front());

    // The Lagrangian bound costs more than the one above but is far stronger, and only prunes: the
    // search goes as it would without it, less the branches that cannot beat the best cover. Costs
    // are whole numbers, so a bound above the best cost less one settles it (with a margin for
    // what rounding may have added to the bound).
    const std::uint64_t gap = fBestCost - cost;
    const double strong = LagrangianBound(rows, static_cast<double>(gap), kLagrangianIterations);
    if (fCancelled) return;
    if (strong > static_cast<double>(gap) - 1 + std::max(1e-3, 1e-9 * static_cast<double>(gap))) return;

    // Branch on the row with fewest columns: one of them is in every cover. The k-th branch takes
    // column k and leaves out the columns before it, so no cover is searched twice.
    std::size_t pivot = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      if (rows[r].size() < rows[pivot].size()) pivot = r;
    }
    TRow candidates = rows[pivot];
    {
      TRow columns;
      const TColumnRows columnRows = ColumnRows(rows, columns);
      std::vector<std::size_t> covers(candidates.size());
      for (std::size_t k = 0; k < candidates.size(); ++k)
        covers[k] = columnRows[fLocal[candidates[k]]].size();
      std::vector<std::size_t> order(candidates.size());
      std::iota(order.begin(), order.end(), std::size_t{0});
      std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (fCosts[candidates[a]] != fCosts[candidates[b]])
          return fCosts[candidates[a]] < fCosts[candidates[b]];
        return covers[a] > covers[b];
      });
      TRow sorted;
      for (std::size_t k : order) sorted.push_back(candidates[k]);
      candidates = std::move(sorted);
    }
    for (std::size_t k = 0; k < candidates.size(); ++k) {
      const std::uint32_t take = candidates[k];
      const std::uint32_t generation = NextGeneration();
      for (std::size_t e = 0; e < k; ++e) fMark[candidates[e]] = generation;
      TRows next;
      next.reserve(rows.size());
      bool feasible = true;
      for (const TRow& row : rows) {
        if (std::binary_search(row.begin(), row.end(), take)) continue;
        TRow kept;
        kept.reserve(row.size());
        for (std::uint32_t c : row) {
          if (fMark[c] != generation) kept.push_back(c);
        }
        if (kept.empty()) {
          feasible = false;
          break;
        }
        next.push_back(std::move(kept));
      }
      if (!feasible) continue;
      TRow nextChosen = chosen;
      nextChosen.push_back(take);
      Branch(std::move(next), std::move(nextChosen), cost + fCosts[take]);
      if (fOutOfBudget || fCancelled) return;
    }
  }

  const std::vector<std::uint64_t>& fCosts;
  std::uint64_t fBudget;
  std::uint64_t fSpent = 0;
  TPoller& fPoller;
  std::vector<std::uint32_t> fMark;   // per column: marked when equal to fGeneration
  std::vector<std::uint32_t> fLocal;  // per column: scratch number
  std::uint32_t fGeneration = 0;
  TRow fBest;
  std::uint64_t fBestCost = std::numeric_limits<std::uint64_t>::max();
  bool fOutOfBudget = false;
  bool fCancelled = false;
};

}  // namespace

TCoverSolution SolveCover(const TCoverProblem& problem, std::uint64_t budget, TPoller& poller,
                          std::uint64_t spent) {
  TCoverSolution solution;
  TCoverSearch search(problem.Costs, budget, poller);
  TRows rows = problem.Rows;
  TRow chosen;
  std::uint64_t cost = 0;
  if (!search.Reduce(rows, chosen, cost)) {
    if (!search.Cancelled()) throw std::logic_error("a row of the cover table has no column");
    solution.Cancelled = true;
    return solution;
  }
  std::uint64_t entries = 0;
  for (const TRow& row : rows) entries += row.size();
  // The work before the search is paid from the budget, but never more than half of it: a long
  // expression, whose truth table alone would spend it all, still leaves the search half.
  search.Charge(std::min(spent + entries * kEntryCost, budget / 2));
  for (TRows& part : search.Components(std::move(rows))) {
    std::uint64_t partCost = 0;
    const TRow columns = search.Solve(std::move(part), partCost);
    if (search.Cancelled()) {
      solution.Cancelled = true;
      return solution;
    }
    chosen.insert(chosen.end(), columns.begin(), columns.end());
    cost += partCost;
  }
  solution.StoppedAtBudget = search.OutOfBudget();
  std::sort(chosen.begin(), chosen.end());
  solution.Columns = std::move(chosen);
  solution.Cost = cost;
  solution.Proven = !solution.StoppedAtBudget;
  return solution;
}

TCoverResult MinimumCover(const TBits& on, std::size_t variables, std::uint64_t budget, TPoller& poller,
                          std::uint64_t spent) {
  TCoverResult result;
  poller.Stage("Finding the prime implicants");
  bool overLimit = false;
  // Beyond this many primes the table would not fit in memory: the recursive cover takes over.
  constexpr std::size_t kMaxPrimes = 200'000;
  std::optional<std::vector<TCube>> primes = PrimeImplicants(on, variables, kMaxPrimes, poller, overLimit);
  if (!primes) {
    if (!overLimit) {
      result.Cancelled = true;
      return result;
    }
    result = IrredundantCover(on, variables, poller);
    result.StoppedAtBudget = !result.Cancelled;
    return result;
  }

  poller.Stage("Searching for a minimum cover");
  // The rows: the minterms of the function, each with the primes that cover it. Minterms covered by
  // the same primes are one row.
  const std::size_t minterms = std::size_t{1} << variables;
  std::size_t entries = 0;
  for (const TCube& cube : *primes)
    entries += std::size_t{1} << (variables - static_cast<std::size_t>(LiteralCount(cube)));
  // Beyond this many entries the table would not fit in memory either.
  constexpr std::size_t kMaxEntries = 32'000'000;
  if (entries > kMaxEntries) {
    result = IrredundantCover(on, variables, poller);
    result.StoppedAtBudget = !result.Cancelled;
    return result;
  }
  std::vector<TRow> coveredBy(minterms);
  for (std::uint32_t p = 0; p < primes->size(); ++p) {
    const TCube cube = (*primes)[p];
    const std::uint32_t freeBits = ~cube.Care & static_cast<std::uint32_t>(minterms - 1);
    std::uint32_t subset = 0;
    do {
      coveredBy[cube.Value | subset].push_back(p);
      subset = (subset - freeBits) & freeBits;
    } while (subset != 0);
    if (poller.Stop()) {
      result.Cancelled = true;
      return result;
    }
  }
  TCoverProblem problem;
  for (TRow& row : coveredBy) {
    if (!row.empty()) problem.Rows.push_back(std::move(row));
  }
  for (const TCube& cube : *primes)
    problem.Costs.push_back(kProductCost + static_cast<std::uint64_t>(LiteralCount(cube)));

  const TCoverSolution solution = SolveCover(problem, budget, poller, spent + primes->size() * kPrimeCost);
  if (solution.Cancelled) {
    result.Cancelled = true;
    return result;
  }
  for (std::uint32_t c : solution.Columns) result.Cubes.push_back((*primes)[c]);
  // A cover found before the budget ran out may hold a product the others make redundant.
  if (!solution.Proven) DropRedundantCubes(result.Cubes, variables);
  result.Proven = solution.Proven;
  result.StoppedAtBudget = solution.StoppedAtBudget;
  return result;
}

}  // namespace analysis
