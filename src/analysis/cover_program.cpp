// The integer programs of a covering table: first the fewest columns, then the least cost with
// exactly that many, each run by the CBC module (program_run.h) and checked here.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>

#include "cover_local.h"
#include "cover_program.h"
#include "program_run.h"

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

using TRunProgram = void (*)(const TRunRequest*, TRun*);

// Where the module that runs the integer programs is: in the build tree for a program of the build
// tree, else in the library directory of an installed program; empty when the program's own path
// is unknown.
std::string ModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  // A program of the build tree (the tests, and the programs before they are installed) loads the
  // module built there; an installed one never looks into a build tree.
  const std::filesystem::path tree = TARNIVEL_BUILD_TREE;
  const auto [end, _] = std::mismatch(tree.begin(), tree.end(), program.begin(), program.end());
  if (end == tree.end()) return TARNIVEL_PROGRAM_MODULE_BUILT;
  return (program.parent_path() / TARNIVEL_PROGRAM_MODULE_INSTALLED).lexically_normal().string();
}

// The module's entry point, the module loaded the first time a table needs it; null when it cannot
// be loaded, and the search's covers then stand unproven.
TRunProgram LoadRunProgram() {
  static const TRunProgram run = [] {
    const std::string path = ModulePath();
    void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    return module == nullptr ? nullptr
                             : reinterpret_cast<TRunProgram>(dlsym(module, TARNIVEL_RUN_PROGRAM_SYMBOL));
  }();
  return run;
}

struct TPolledRun : TRun {
  bool Cancelled = false;
};

// Minimises objective over the covers of table of exactly maxColumns columns (any number when 0),
// from the cover start, within pivots pivots after the root; nothing found, and nothing proven, when
// the module cannot be loaded.
TPolledRun Run(const TLocalTable& table, const std::vector<double>& objective, std::size_t maxColumns,
               const std::vector<char>& start, std::int64_t pivots, const std::vector<int>* priorities,
               TPoller& poller) {
  TPolledRun run;
  const TRunProgram program = LoadRunProgram();
  if (program == nullptr) return run;
  TRunRequest request;
  request.Table = &table;
  request.Objective = &objective;
  request.MaxColumns = maxColumns;
  request.Start = &start;
  request.Pivots = pivots;
  request.Stop = [](void* context) { return static_cast<TPoller*>(context)->Stop(); };
  request.Context = &poller;
  request.Priorities = priorities;
  program(&request, &run);
  if (poller.Stopped()) {
    run.Solution.clear();
    run.Proven = false;
    run.Cancelled = true;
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
                                std::uint64_t& localWork, TPoller& poller) {
  TProgramCover result;
  result.Columns = cover;
  std::sort(result.Columns.begin(), result.Columns.end());
  for (std::uint32_t c : cover) result.Cost += costs[c];

  std::uint64_t entries = 0;
  for (const TRow& row : rows) entries += row.size();
  if (entries > TProgramAllowance::kMaxEntries || rows.empty()) return result;

  // The programs find the optimum, and prove it, much sooner from a good cover.
  const TRow start = ImproveColumns(rows, costs, cover, localWork, poller);
  if (poller.Stopped()) {
    result.Cancelled = true;
    return result;
  }
  result.Columns = start;
  result.Cost = 0;
  for (std::uint32_t c : start) result.Cost += costs[c];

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
  for (std::uint32_t c : start) {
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
  // The cost beyond countCost per column. Both programs branch on the cheapest columns first (the
  // products of fewest literals): on the tables of eight variables that the search leaves, that
  // makes the slowest proofs several times shorter.
  std::vector<double> rest(table.Columns);
  std::vector<int> priorities(table.Columns);
  for (std::size_t j = 0; j < table.Columns; ++j) {
    const std::uint64_t beyond = costs[columns[j]] - countCost;
    rest[j] = static_cast<double>(beyond);
    priorities[j] = static_cast<int>(std::min<std::uint64_t>(beyond, std::numeric_limits<int>::max()));
  }
  const TPolledRun fewest =
      Run(table, std::vector<double>(table.Columns, 1.0), 0, best, firstPivots, &priorities, poller);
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
  const TPolledRun cheapest = Run(table, rest, count(best), best, secondPivots, &priorities, poller);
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
