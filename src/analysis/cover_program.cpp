// The integer programs of a covering table, solved by CBC's branch and cut over CLP's relaxations:
// x_j in {0, 1} per column, every row's columns summing to at least 1; first the fewest columns, then
// the least cost with exactly that many.
#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>
#include <algorithm>
#include <limits>

#include "cover_program.h"

namespace analysis {

std::uint64_t TProgramAllowance::PivotLines(std::uint64_t entries, std::uint64_t rows,
                                            std::uint64_t columns) {
  const std::uint64_t scale = std::max(entries, kLargeTable);
  return (rows + columns) * scale / kLargeTable * scale / kLargeTable;
}

std::int64_t TProgramAllowance::Pivots(std::uint64_t entries, std::uint64_t rows,
                                       std::uint64_t columns) const {
  if (fUnbounded) return std::numeric_limits<int>::max();
  const std::uint64_t root = entries * kRootLinesPerEntry;
  if (fLeft < root) return -1;
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>((fLeft - root) / std::max<std::uint64_t>(PivotLines(entries, rows, columns), 1),
                              std::numeric_limits<int>::max()));
}

void TProgramAllowance::Charge(std::uint64_t entries, std::uint64_t rows, std::uint64_t columns,
                               std::uint64_t pivots) {
  const std::uint64_t spent = entries * kRootLinesPerEntry + pivots * PivotLines(entries, rows, columns);
  fLeft = spent >= fLeft ? 0 : fLeft - spent;
}

namespace {

// Stops the branch and cut, at its next node, once the caller cancels or it has taken more pivots
// than it may.
class TStopHandler : public CbcEventHandler {
 public:
  TStopHandler(TPoller& poller, std::int64_t pivots) : fPoller(&poller), fPivots(pivots) {}
  CbcEventHandler* clone() const override { return new TStopHandler(*this); }
  CbcAction event(CbcEvent) override {
    if (fPoller->Stop()) return stop;
    return model_ != nullptr && model_->getIterationCount() > fPivots ? stop : noAction;
  }

 private:
  TPoller* fPoller;
  std::int64_t fPivots;
};

// A covering table numbered locally: rows of column numbers 0 to Columns - 1.
struct TLocalTable {
  TRows Rows;
  std::size_t Columns = 0;
  std::uint64_t Entries = 0;
};

struct TRun {
  std::vector<char> Solution;  // empty when the program found none
  std::uint64_t Pivots = 0;    // after the root
  bool Proven = false;
  bool Cancelled = false;
};

// Minimises objective over the covers of table of exactly maxColumns columns (any number when 0),
// from the cover start, within pivots pivots after the root.
TRun Run(const TLocalTable& table, const std::vector<double>& objective, std::size_t maxColumns,
         const std::vector<char>& start, std::int64_t pivots, TPoller& poller) {
  const int columns = static_cast<int>(table.Columns);
  // The rows one after another, packed at once: appended one by one, each would copy the matrix.
  std::vector<int> indexes, starts, lengths;
  indexes.reserve(table.Entries + (maxColumns > 0 ? table.Columns : 0));
  for (const TRow& row : table.Rows) {
    starts.push_back(static_cast<int>(indexes.size()));
    lengths.push_back(static_cast<int>(row.size()));
    indexes.insert(indexes.end(), row.begin(), row.end());
  }
  std::vector<double> rowLower(table.Rows.size(), 1.0), rowUpper(table.Rows.size(), COIN_DBL_MAX);
  if (maxColumns > 0) {
    starts.push_back(static_cast<int>(indexes.size()));
    lengths.push_back(columns);
    for (int j = 0; j < columns; ++j) indexes.push_back(j);
    // As many columns as that: no cover has fewer, and the relaxation, which would take fewer, is
    // much tighter held to as many.
    rowLower.push_back(static_cast<double>(maxColumns));
    rowUpper.push_back(static_cast<double>(maxColumns));
  }
  const std::vector<double> ones(indexes.size(), 1.0);
  const CoinPackedMatrix matrix(false, columns, static_cast<int>(starts.size()),
                                static_cast<CoinBigIndex>(indexes.size()), ones.data(), indexes.data(),
                                starts.data(), lengths.data());
  const std::vector<double> columnLower(table.Columns, 0.0), columnUpper(table.Columns, 1.0);
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  solver.loadProblem(matrix, columnLower.data(), columnUpper.data(), objective.data(), rowLower.data(),
                     rowUpper.data());
  for (int j = 0; j < columns; ++j) solver.setInteger(j);

  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  // Strong branching costs more than it saves on covering tables, and so do cuts: none are added.
  // The branches go by pseudo-costs from the first node on (trusted at once); on tables of eight
  // variables that halves the time of the slowest proofs.
  model.setNumberStrong(0);
  model.setNumberBeforeTrust(0);
  const TStopHandler handler(poller, pivots);
  model.passInEventHandler(&handler);
  std::vector<double> x(start.begin(), start.end());
  double value = 0;
  for (std::size_t j = 0; j < table.Columns; ++j) value += objective[j] * x[j];
  model.setBestSolution(x.data(), columns, value, true);
  model.branchAndBound();

  TRun run;
  run.Pivots = static_cast<std::uint64_t>(std::max(model.getIterationCount(), 0));
  if (poller.Stopped()) {
    run.Cancelled = true;
    return run;
  }
  run.Proven = model.isProvenOptimal();
  if (const double* best = model.bestSolution()) {
    run.Solution.resize(table.Columns);
    for (std::size_t j = 0; j < table.Columns; ++j) run.Solution[j] = best[j] > 0.5;
  }
  return run;
}

// Whether solution covers every row of table.
bool Covers(const TLocalTable& table, const std::vector<char>& solution) {
  if (solution.size() != table.Columns) return false;
  return std::all_of(table.Rows.begin(), table.Rows.end(), [&](const TRow& row) {
    return std::any_of(row.begin(), row.end(), [&](std::uint32_t c) { return solution[c] != 0; });
  });
}

}  // namespace

TProgramCover SolveCoverProgram(const TRows& rows, const std::vector<std::uint64_t>& costs,
                                std::uint64_t countCost, const TRow& cover, TProgramAllowance& allowance,
                                TPoller& poller) {
  TProgramCover result;
  result.Columns = cover;
  std::sort(result.Columns.begin(), result.Columns.end());
  for (std::uint32_t c : cover) result.Cost += costs[c];

  std::uint64_t entries = 0;
  for (const TRow& row : rows) entries += row.size();
  if (entries > TProgramAllowance::kMaxEntries || rows.empty()) return result;

  // The columns of rows, numbered in increasing order.
  TRow columns;
  for (const TRow& row : rows) columns.insert(columns.end(), row.begin(), row.end());
  std::sort(columns.begin(), columns.end());
  columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
  auto local = [&](std::uint32_t c) {
    return static_cast<std::uint32_t>(std::lower_bound(columns.begin(), columns.end(), c) - columns.begin());
  };
  TLocalTable table;
  table.Columns = columns.size();
  for (const TRow& row : rows) {
    TRow numbered;
    for (std::uint32_t c : row) numbered.push_back(local(c));
    table.Entries += numbered.size();
    table.Rows.push_back(std::move(numbered));
  }
  std::vector<char> best(table.Columns, 0);
  for (std::uint32_t c : cover) {
    const std::uint32_t k = local(c);
    if (k < columns.size() && columns[k] == c) best[k] = 1;
  }
  if (!Covers(table, best)) return result;

  auto costOf = [&](const std::vector<char>& solution) {
    std::uint64_t cost = 0;
    for (std::size_t j = 0; j < table.Columns; ++j) cost += solution[j] ? costs[columns[j]] : 0;
    return cost;
  };
  auto count = [](const std::vector<char>& solution) {
    return static_cast<std::size_t>(std::count(solution.begin(), solution.end(), 1));
  };
  auto take = [&](const TRun& run) {
    if (!Covers(table, run.Solution) || costOf(run.Solution) >= costOf(best)) return;
    best = run.Solution;
  };
  auto finish = [&](bool proven) {
    result.Columns.clear();
    for (std::size_t j = 0; j < table.Columns; ++j) {
      if (best[j]) result.Columns.push_back(columns[j]);
    }
    result.Cost = costOf(best);
    result.Proven = proven;
    return result;
  };

  // The fewest columns.
  const std::size_t rowCount = table.Rows.size();
  const std::int64_t firstPivots = allowance.Pivots(table.Entries, rowCount, table.Columns);
  if (firstPivots < 0) return result;
  const TRun fewest = Run(table, std::vector<double>(table.Columns, 1.0), 0, best, firstPivots, poller);
  allowance.Charge(table.Entries, rowCount, table.Columns, fewest.Pivots);
  if (fewest.Cancelled) {
    result.Cancelled = true;
    return result;
  }
  take(fewest);
  if (!fewest.Proven || !Covers(table, fewest.Solution) || count(fewest.Solution) != count(best))
    return finish(false);

  // The least cost with that many columns: the cost beyond countCost per column.
  const std::int64_t secondPivots =
      allowance.Pivots(table.Entries + table.Columns, rowCount + 1, table.Columns);
  if (secondPivots < 0) return finish(false);
  std::vector<double> rest(table.Columns);
  for (std::size_t j = 0; j < table.Columns; ++j)
    rest[j] = static_cast<double>(costs[columns[j]] - countCost);
  const TRun cheapest = Run(table, rest, count(best), best, secondPivots, poller);
  allowance.Charge(table.Entries + table.Columns, rowCount + 1, table.Columns, cheapest.Pivots);
  if (cheapest.Cancelled) {
    result.Cancelled = true;
    return result;
  }
  take(cheapest);
  return finish(cheapest.Proven && Covers(table, cheapest.Solution) &&
                count(cheapest.Solution) == count(best) && costOf(cheapest.Solution) == costOf(best));
}

}  // namespace analysis
