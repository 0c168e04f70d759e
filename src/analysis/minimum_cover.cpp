// The exact minimum cover: the table of the function's minterms against its prime implicants,
// handed to the covering search; the recursive irredundant cover where that table would not fit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "cover_search.h"
#include "improve_cover.h"
#include "improve_cubes.h"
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

// The other orders of the variables that the short cover starts from, up to this many variables
// (beyond, the reordering itself takes long).
constexpr std::size_t kReorderedStarts = 3;
constexpr std::size_t kMostReorderedVariables = 20;
// The short cover's work up to 16 variables, in the budget's heuristic work.
constexpr std::uint64_t kShortCoverWorkFactor = 2;
// The work of the iteration on cubes above 16 variables, in the budget's heuristic work (a cube
// operation or a word of a cofactor's table takes about a nanosecond or less, a minterm visited
// several).
constexpr std::uint64_t kCubeWorkFactor = 40;
// Above 16 variables the iteration on cubes runs while a round of it costs no more than this many
// times one of the iteration on minterms, and the one on minterms while a round of it visits no more
// than this many minterms per row of the truth table (beyond, its work runs out long before the
// cover is short); one of them always runs. Each stops at a local optimum of its own, and neither
// is always the shorter.
constexpr std::uint64_t kCubesPerMinterm = 16;
constexpr std::uint64_t kMintermsPerRow = 8;
// Beyond this many entries a covering table would not fit in the memory a minimisation may take
// (each entry is held twice while the table is first reduced).
constexpr std::size_t kMaxEntries = 10'000'000;
// The primes that the iterations on cubes meet are covered anew up to this many variables (beyond,
// the table of the minterms is too long to build).
constexpr std::size_t kMostPoolVariables = 20;
// A cover the search leaves unproven is tried against the short cover too, up to this many
// variables (beyond, the short cover takes long and has not been seen to gain).
constexpr std::size_t kMostVariablesShortenedTwice = 10;

bool Shorter(const std::vector<TCube>& a, const std::vector<TCube>& b) {
  auto literals = [](const std::vector<TCube>& cubes) {
    std::size_t count = 0;
    for (const TCube& cube : cubes) count += static_cast<std::size_t>(LiteralCount(cube));
    return count;
  };
  return a.size() != b.size() ? a.size() < b.size() : literals(a) < literals(b);
}

// Whether start is worth improving beside cover: a start shorter than cover always is, and so is
// one of fewer than twice its cubes; a longer one (a sum of minterms) is not, since cover is then no
// longer than it already and would rarely gain from it.
bool WorthTrying(const std::vector<TCube>& start, const std::vector<TCube>& cover) {
  return !start.empty() && (Shorter(start, cover) || start.size() < 2 * cover.size());
}

// Replaces cover by start improved, when that is worth trying and comes out shorter. False when
// cancelled.
bool TryStart(const TBits& on, std::size_t variables, const TBudget& budget, TPoller& poller,
              const std::vector<TCube>& start, std::vector<TCube>& cover) {
  if (!WorthTrying(start, cover)) return true;
  std::vector<TCube> cubes = start;
  if (!ImproveCover(on, variables, cubes, budget.HeuristicWork(variables), poller)) return false;
  if (Shorter(cubes, cover)) cover = std::move(cubes);
  return true;
}

// The recursive irredundant cover of on with its variables taken in another order (order[j] is
// where variable j goes), numbered as on's again.
std::optional<std::vector<TCube>> ReorderedCover(const TBits& on, std::size_t variables,
                                                 const std::vector<std::uint32_t>& order, TPoller& poller) {
  TBits reordered(on.size(), 0);
  for (std::uint64_t m = 0; m < (std::uint64_t{1} << variables); ++m) {
    if (!((on[m / 64] >> (m % 64)) & 1)) continue;
    std::uint64_t moved = 0;
    for (std::size_t j = 0; j < variables; ++j) moved |= ((m >> j) & 1) << order[j];
    reordered[moved / 64] |= std::uint64_t{1} << (moved % 64);
  }
  const TCoverResult cover = IrredundantCover(reordered, variables, poller);
  if (cover.Cancelled) return std::nullopt;
  std::vector<TCube> cubes;
  for (const TCube& cube : cover.Cubes) {
    TCube back;
    for (std::size_t j = 0; j < variables; ++j) {
      back.Care |= ((cube.Care >> order[j]) & 1) << j;
      back.Value |= ((cube.Value >> order[j]) & 1) << j;
    }
    cubes.push_back(back);
  }
  return cubes;
}

// The recursive covers of on in kReorderedStarts other orders of its variables, in turn, up to 20
// variables (beyond, the reordering itself takes long); false from visit, or nothing when
// cancelled, stops them.
template <typename Visit>
bool ForEachReorderedCover(const TBits& on, std::size_t variables, TPoller& poller, Visit&& visit) {
  std::mt19937 random(1);
  for (std::size_t round = 0; round < kReorderedStarts && variables <= kMostReorderedVariables; ++round) {
    std::vector<std::uint32_t> order(variables);
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), random);
    std::optional<std::vector<TCube>> cubes = ReorderedCover(on, variables, order, poller);
    if (!cubes || !visit(*cubes)) return false;
  }
  return true;
}

// cover, the recursive cover of on, improved by the iteration on minterms; so are the recursive
// covers in other orders of the variables, with half the work each, and start (TryStart); the
// shortest wins. False when cancelled.
bool ShortenByMinterms(const TBits& on, std::size_t variables, const TBudget& budget, TPoller& poller,
                       const std::vector<TCube>& start, std::vector<TCube>& cover) {
  // Up to 16 variables a function comes here only when its covering table is too large to build
  // or to reduce, which leaves the time of the exact search to the iteration.
  const std::uint64_t work = budget.HeuristicWork(variables) * (variables <= 16 ? kShortCoverWorkFactor : 1);
  if (!ImproveCover(on, variables, cover, work, poller)) return false;
  // The recursive cover depends much on the order of the variables, and the iteration on where it
  // starts.
  const bool reordered = ForEachReorderedCover(on, variables, poller, [&](std::vector<TCube>& cubes) {
    if (!ImproveCover(on, variables, cubes, work / 2, poller)) return false;
    if (Shorter(cubes, cover)) cover = std::move(cubes);
    return true;
  });
  return reordered && TryStart(on, variables, budget, poller, start, cover);
}

// The entries of the covering table of primes: their minterms, counted once per prime.
std::size_t TableEntries(const std::vector<TCube>& primes, std::size_t variables) {
  std::size_t entries = 0;
  for (const TCube& cube : primes)
    entries += std::size_t{1} << (variables - static_cast<std::size_t>(LiteralCount(cube)));
  return entries;
}

// The covering table of the function that primes cover: the rows its minterms, each with the
// primes that cover it (minterms covered by the same primes are one row), and the primes' costs;
// nothing when cancelled.
std::optional<TCoverProblem> PrimeTable(const std::vector<TCube>& primes, std::size_t variables,
                                        TPoller& poller) {
  const std::size_t minterms = std::size_t{1} << variables;
  std::vector<std::vector<std::uint32_t>> coveredBy(minterms);
  {
    // Each row at its final size at once: a row grown by doubling would hold up to twice that.
    std::vector<std::uint32_t> counts(minterms, 0);
    for (const TCube& cube : primes) {
      const std::uint32_t freeBits = ~cube.Care & static_cast<std::uint32_t>(minterms - 1);
      std::uint32_t subset = 0;
      do {
        ++counts[cube.Value | subset];
        subset = (subset - freeBits) & freeBits;
      } while (subset != 0);
    }
    for (std::size_t m = 0; m < minterms; ++m) coveredBy[m].reserve(counts[m]);
  }
  for (std::uint32_t p = 0; p < primes.size(); ++p) {
    const TCube cube = primes[p];
    const std::uint32_t freeBits = ~cube.Care & static_cast<std::uint32_t>(minterms - 1);
    std::uint32_t subset = 0;
    do {
      coveredBy[cube.Value | subset].push_back(p);
      subset = (subset - freeBits) & freeBits;
    } while (subset != 0);
    if (poller.Stop()) return std::nullopt;
  }
  TCoverProblem problem;
  for (std::vector<std::uint32_t>& row : coveredBy) {
    if (!row.empty()) problem.Rows.push_back(std::move(row));
  }
  for (const TCube& cube : primes)
    problem.Costs.push_back(kProductCost + static_cast<std::uint64_t>(LiteralCount(cube)));
  problem.CountCost = kProductCost;
  problem.Variables = variables;
  return problem;
}

// The primes met by the iterations, as the columns of a covering table: its cheapest cover within
// the budget replaces cover when shorter. Nothing happens beyond 20 variables or when the table
// would be large. False when cancelled.
bool PoolCover(std::size_t variables, const TBudget& budget, TPoller& poller, std::vector<TCube> primes,
               std::vector<TCube>& cover) {
  std::sort(primes.begin(), primes.end(),
            [](TCube a, TCube b) { return a.Care != b.Care ? a.Care < b.Care : a.Value < b.Value; });
  primes.erase(std::unique(primes.begin(), primes.end()), primes.end());
  if (variables > kMostPoolVariables || primes.size() <= cover.size()) return true;
  if (TableEntries(primes, variables) > kMaxEntries) return true;
  const std::optional<TCoverProblem> problem = PrimeTable(primes, variables, poller);
  if (!problem) return false;
  TBudget search(budget.Units());
  const TCoverSolution solution = SolveCover(*problem, search, poller);
  if (solution.Cancelled) return false;
  if (solution.TableTooLarge || solution.Columns.empty()) return true;
  std::vector<TCube> cubes;
  for (std::uint32_t c : solution.Columns) cubes.push_back(primes[c]);
  DropRedundantCubes(cubes, variables);
  if (Shorter(cubes, cover)) cover = std::move(cubes);
  return true;
}

// cover, the recursive cover of on, improved by the iteration on cubes against the recursive cover
// of the complement; so are the recursive covers in other orders of the variables, and start when
// it is worth trying; the shortest wins. The work is shared out so that all of it together takes
// no more than the budget's heuristic work kCubeWorkFactor times over, and a quarter more for
// start. False when cancelled.
bool ShortenByCubes(const TBits& on, std::size_t variables, const TBudget& budget, TPoller& poller,
                    const std::vector<TCube>& start, std::vector<TCube>& cover) {
  const TCoverResult off = IrredundantCover(Complement(on, variables), variables, poller);
  poller.Stage("Shortening the form");
  const std::uint64_t work = budget.HeuristicWork(variables) * kCubeWorkFactor;
  // With the other orders: half for the first, a sixth for each of the others.
  const bool reorders = variables <= kMostReorderedVariables;
  std::vector<TCube> primes;
  if (off.Cancelled ||
      !ImproveCubeCover(on, variables, off.Cubes, cover, reorders ? work / 2 : work, poller, &primes))
    return false;
  const bool reordered = ForEachReorderedCover(on, variables, poller, [&](std::vector<TCube>& cubes) {
    if (!ImproveCubeCover(on, variables, off.Cubes, cubes, work / (2 * kReorderedStarts), poller, &primes))
      return false;
    if (Shorter(cubes, cover)) cover = std::move(cubes);
    return true;
  });
  if (!reordered) return false;
  if (WorthTrying(start, cover)) {
    std::vector<TCube> cubes = start;
    if (!ImproveCubeCover(on, variables, off.Cubes, cubes, work / 4, poller, &primes)) return false;
    if (Shorter(cubes, cover)) cover = std::move(cubes);
  }
  return PoolCover(variables, budget, poller, primes, cover);
}

// Whether every cube of cover is a minterm that is a prime: then each is the only prime that holds
// its minterm, and the cover the one minimum (the parity of the variables, say).
bool PrimeMinterms(const TBits& on, std::size_t variables, const std::vector<TCube>& cover) {
  const auto all = static_cast<std::uint32_t>((std::uint64_t{1} << variables) - 1);
  return std::all_of(cover.begin(), cover.end(), [&](TCube cube) {
    if (cube.Care != all) return false;
    for (std::uint32_t bits = all; bits != 0; bits &= bits - 1) {
      const std::uint32_t bit = bits & (~bits + 1);
      if (CubeInside({cube.Care & ~bit, cube.Value & ~bit}, on, variables)) return false;
    }
    return true;
  });
}

// What a round of each iteration looks at on cover: the one on cubes compares each cube with the
// others, the one on minterms visits each cube's minterms.
struct TIterationCosts {
  std::uint64_t Cubes = 0;
  std::uint64_t Minterms = 0;
};

TIterationCosts IterationCosts(const std::vector<TCube>& cover, std::size_t variables) {
  TIterationCosts costs;
  costs.Cubes = static_cast<std::uint64_t>(cover.size()) * cover.size();
  for (const TCube& cube : cover)
    costs.Minterms += std::uint64_t{1} << (variables - static_cast<std::size_t>(LiteralCount(cube)));
  return costs;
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
  if (TableEntries(*primes, variables) > kMaxEntries) {
    result = ShortCover(on, variables, budget, poller, start);
    result.StoppedAtBudget = !result.Cancelled;
    return result;
  }
  std::optional<TCoverProblem> problem = PrimeTable(*primes, variables, poller);
  if (!problem) {
    result.Cancelled = true;
    return result;
  }

  budget.ChargePrimes(primes->size());
  const TCoverSolution solution = SolveCover(*problem, budget, poller);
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
        !TryStart(on, variables, budget, poller, start, result.Cubes)) {
      result.Cubes.clear();
      result.Cancelled = true;
      return result;
    }
    // A small function's search often stops at a cover the iteration cannot leave, where the
    // short cover's other starts reach further; it costs a few milliseconds there.
    if (variables <= kMostVariablesShortenedTwice) {
      TCoverResult other = ShortCover(on, variables, budget, poller, start);
      if (other.Cancelled) {
        result.Cubes.clear();
        result.Cancelled = true;
        return result;
      }
      if (Shorter(other.Cubes, result.Cubes)) result.Cubes = std::move(other.Cubes);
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
  bool done = true;
  if (variables <= TBooleanAnalyser::kMaxExactVariables) {
    done = ShortenByMinterms(on, variables, budget, poller, start, result.Cubes);
  } else if (!PrimeMinterms(on, variables, result.Cubes)) {
    // Each iteration that is not too slow on the cover (the one on cubes when neither is fast); the
    // shorter form wins.
    const TIterationCosts costs = IterationCosts(result.Cubes, variables);
    const bool byMinterms = costs.Minterms <= kMintermsPerRow * (std::uint64_t{1} << variables);
    const bool byCubes = costs.Cubes <= kCubesPerMinterm * costs.Minterms || !byMinterms;
    std::vector<TCube> byMintermsCover = result.Cubes;
    if (byCubes) done = ShortenByCubes(on, variables, budget, poller, start, result.Cubes);
    if (done && byMinterms) {
      done = ShortenByMinterms(on, variables, budget, poller, start, byMintermsCover);
      if (done && (!byCubes || Shorter(byMintermsCover, result.Cubes)))
        result.Cubes = std::move(byMintermsCover);
    }
  }
  if (!done) {
    result.Cubes.clear();
    result.Cancelled = true;
  }
  return result;
}

}  // namespace analysis
