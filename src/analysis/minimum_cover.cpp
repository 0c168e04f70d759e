// The exact minimum cover: the table of the function's minterms against its prime implicants,
// handed to the covering search; the recursive irredundant cover where that table would not fit.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "cover_search.h"
#include "improve_cover.h"
#include "isop.h"
#include "minimum_cover.h"
#include "primes.h"

namespace analysis {

namespace {

// A product costs more than all the literals any cover can hold, so that fewer products always win
// and literals only decide between covers of as many products.
constexpr std::uint64_t kProductCost = std::uint64_t{1} << 24;

}  // namespace

namespace {

bool Shorter(const std::vector<TCube>& a, const std::vector<TCube>& b) {
  auto literals = [](const std::vector<TCube>& cubes) {
    std::size_t count = 0;
    for (const TCube& cube : cubes) count += static_cast<std::size_t>(LiteralCount(cube));
    return count;
  };
  return a.size() != b.size() ? a.size() < b.size() : literals(a) < literals(b);
}

// Replaces result's cubes by start improved, when start is shorter than they are (otherwise they
// are no longer than start already); false when cancelled.
bool TryStart(const TBits& on, std::size_t variables, const TBudget& budget, TPoller& poller,
              const std::vector<TCube>& start, TCoverResult& result) {
  if (start.empty() || !Shorter(start, result.Cubes)) return true;
  std::vector<TCube> cubes = start;
  if (!ImproveCover(on, variables, cubes, budget.HeuristicWork(variables), poller)) return false;
  if (Shorter(cubes, result.Cubes)) result.Cubes = std::move(cubes);
  return true;
}

}  // namespace

TCoverResult MinimumCover(const TBits& on, std::size_t variables, TBudget budget, TPoller& poller,
                          const std::vector<TCube>& start) {
  TCoverResult result;
  poller.Stage("Finding the candidate terms");
  bool overLimit = false;
  // Beyond this many primes the table would not fit in memory: the recursive cover takes over.
  constexpr std::size_t kMaxPrimes = 200'000;
  std::optional<std::vector<TCube>> primes = PrimeImplicants(on, variables, kMaxPrimes, poller, overLimit);
  if (!primes) {
    if (!overLimit) {
      result.Cancelled = true;
      return result;
    }
    result = ShortCover(on, variables, budget, poller, start);
    result.StoppedAtBudget = !result.Cancelled;
    return result;
  }

  poller.Stage("Searching for the shortest form");
  // The rows: the minterms of the function, each with the primes that cover it. Minterms covered by
  // the same primes are one row.
  const std::size_t minterms = std::size_t{1} << variables;
  std::size_t entries = 0;
  for (const TCube& cube : *primes)
    entries += std::size_t{1} << (variables - static_cast<std::size_t>(LiteralCount(cube)));
  // Beyond this many entries the table would not fit in the memory a minimisation may take (each
  // entry is held twice while the table is first reduced).
  constexpr std::size_t kMaxEntries = 10'000'000;
  if (entries > kMaxEntries) {
    result = ShortCover(on, variables, budget, poller, start);
    result.StoppedAtBudget = !result.Cancelled;
    return result;
  }
  std::vector<std::vector<std::uint32_t>> coveredBy(minterms);
  {
    // Each row at its final size at once: a row grown by doubling would hold up to twice that.
    std::vector<std::uint32_t> counts(minterms, 0);
    for (const TCube& cube : *primes) {
      const std::uint32_t freeBits = ~cube.Care & static_cast<std::uint32_t>(minterms - 1);
      std::uint32_t subset = 0;
      do {
        ++counts[cube.Value | subset];
        subset = (subset - freeBits) & freeBits;
      } while (subset != 0);
    }
    for (std::size_t m = 0; m < minterms; ++m) coveredBy[m].reserve(counts[m]);
  }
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
  for (std::vector<std::uint32_t>& row : coveredBy) {
    if (!row.empty()) problem.Rows.push_back(std::move(row));
  }
  for (const TCube& cube : *primes)
    problem.Costs.push_back(kProductCost + static_cast<std::uint64_t>(LiteralCount(cube)));

  budget.ChargePrimes(primes->size());
  const TCoverSolution solution = SolveCover(problem, budget, poller);
  if (solution.Cancelled) {
    result.Cancelled = true;
    return result;
  }
  if (solution.TableTooLarge) {
    result = ShortCover(on, variables, budget, poller, start);
    result.StoppedAtBudget = !result.Cancelled;
    return result;
  }
  for (std::uint32_t c : solution.Columns) result.Cubes.push_back((*primes)[c]);
  // A cover found before the budget ran out may hold a product the others make redundant, and the
  // expand / irredundant / reduce iteration may shorten it further.
  if (!solution.Proven) {
    DropRedundantCubes(result.Cubes, variables);
    if (!ImproveCover(on, variables, result.Cubes, budget.HeuristicWork(variables), poller) ||
        !TryStart(on, variables, budget, poller, start, result)) {
      result.Cubes.clear();
      result.Cancelled = true;
      return result;
    }
  }
  result.Proven = solution.Proven;
  result.StoppedAtBudget = solution.StoppedAtBudget;
  return result;
}

TCoverResult ShortCover(const TBits& on, std::size_t variables, const TBudget& budget, TPoller& poller,
                        const std::vector<TCube>& start) {
  TCoverResult result = IrredundantCover(on, variables, poller);
  if (result.Cancelled) return result;
  poller.Stage("Shortening the form");
  if (!ImproveCover(on, variables, result.Cubes, budget.HeuristicWork(variables), poller) ||
      !TryStart(on, variables, budget, poller, start, result)) {
    result.Cubes.clear();
    result.Cancelled = true;
  }
  return result;
}

}  // namespace analysis
