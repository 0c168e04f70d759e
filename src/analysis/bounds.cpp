// The lower bounds of the exact search: independent rows, and the Lagrangian relaxation.
#include <algorithm>
#include <limits>
#include <numeric>
#include <span>
#include <vector>

#include "bounds.h"

namespace analysis {

std::uint64_t IndependentSetBound(TCoverTable& table, const TRows& rows, const TColumnRows& columnRows,
                                  std::uint32_t& generation) {
  std::vector<std::uint64_t> weight(rows.size(), 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::uint32_t c : rows[r]) weight[r] += columnRows[table.Local(c)].size();
  }
  std::vector<std::uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    return rows[a].size() != rows[b].size() ? rows[a].size() < rows[b].size() : weight[a] < weight[b];
  });
  generation = table.NextGeneration();
  std::uint64_t bound = 0;
  for (std::uint32_t r : order) {
    const TRow& row = rows[r];
    if (std::any_of(row.begin(), row.end(), [&](std::uint32_t c) { return table.Marked(c, generation); }))
      continue;
    std::uint64_t cheapest = std::numeric_limits<std::uint64_t>::max();
    for (std::uint32_t c : row) {
      table.Mark(c, generation);
      cheapest = std::min(cheapest, table.Cost(c));
    }
    bound += cheapest;
  }
  return bound;
}

double LagrangianBound(TCoverTable& table, TBudget& budget, const TRows& rows, const TRow& columns,
                       const TColumnRows& columnRows, double target, int iterations) {
  const std::size_t m = rows.size();
  std::vector<double> u(m), step(m), cost(columns.size());
  for (std::size_t k = 0; k < columns.size(); ++k) cost[k] = static_cast<double>(table.Cost(columns[k]));
  for (std::size_t r = 0; r < m; ++r) {
    double least = std::numeric_limits<double>::max();
    for (std::uint32_t c : rows[r]) {
      const std::uint32_t k = table.Local(c);
      least = std::min(least, cost[k] / static_cast<double>(columnRows[k].size()));
    }
    u[r] = least;
  }
  std::uint64_t entries = 0;
  for (const TRow& row : rows) entries += row.size();
  // Per row, how many of its columns have a negative reduced cost: counted from the columns' side,
  // which visits the negative columns alone.
  std::vector<int> taken(m);
  double best = 0, lambda = 2.0;
  int stale = 0;
  for (int it = 0; it < iterations; ++it) {
    // The bound stops short of the budget and leaves the step that asked to spend the rest; it
    // is valid after any number of steps.
    if (!budget.ChargeBoundRound(entries) || table.Stopped()) break;
    double bound = 0;
    for (std::size_t r = 0; r < m; ++r) bound += u[r];
    std::fill(taken.begin(), taken.end(), 0);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      if ((k & 4095) == 4095 && table.Stopped()) return best;  // a large table takes long to go through
      const std::span<const std::uint32_t> mine = columnRows[k];
      double rc = cost[k];
      for (std::uint32_t r : mine) rc -= u[r];
      if (rc < 0) {
        bound += rc;
        for (std::uint32_t r : mine) ++taken[r];
      }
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
      step[r] = 1.0 - taken[r];
      if (u[r] <= 0 && step[r] < 0) step[r] = 0;
      norm += step[r] * step[r];
    }
    if (norm == 0) break;  // the relaxation's solution is a cover: the bound is exact
    const double t = lambda * (target - bound) / norm;
    for (std::size_t r = 0; r < m; ++r) u[r] = std::max(0.0, u[r] + t * step[r]);
  }
  return best;
}

}  // namespace analysis
