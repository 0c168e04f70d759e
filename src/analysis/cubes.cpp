// Cubes: whether one lies inside a function, and dropping the redundant ones from a cover.
#include <algorithm>

#include "cubes.h"

namespace analysis {

bool CubeInside(TCube cube, const TBits& bits, std::size_t variables) {
  // The cube's minterms in a word: the low six variables' part as a lane pattern.
  std::uint64_t pattern = UsedBits(variables);
  for (std::size_t j = 0; j < 6 && j < variables; ++j) {
    if (!((cube.Care >> j) & 1)) continue;
    pattern &= (cube.Value >> j) & 1 ? kLowBitLanes[j] : ~kLowBitLanes[j];
  }
  if (variables <= 6) return (bits[0] & pattern) == pattern;
  // The words whose number agrees with the cube on the variables from 6 up.
  const std::uint32_t care = cube.Care >> 6;
  const std::uint32_t value = cube.Value >> 6;
  const std::uint32_t freeWords = ~care & static_cast<std::uint32_t>(WordCount(variables) - 1);
  // Every subset of freeWords, added to value.
  std::uint32_t subset = 0;
  do {
    if ((bits[value | subset] & pattern) != pattern) return false;
    subset = (subset - freeWords) & freeWords;
  } while (subset != 0);
  return true;
}

void DropRedundantCubes(std::vector<TCube>& cubes, std::size_t variables) {
  const std::uint32_t all = static_cast<std::uint32_t>((std::uint64_t{1} << variables) - 1);
  std::vector<std::uint32_t> count(std::size_t{1} << variables, 0);
  auto forEachMinterm = [&](TCube cube, auto&& visit) {
    const std::uint32_t freeBits = ~cube.Care & all;
    std::uint32_t subset = 0;
    do {
      if (!visit(cube.Value | subset)) return false;
      subset = (subset - freeBits) & freeBits;
    } while (subset != 0);
    return true;
  };
  for (const TCube& cube : cubes) {
    forEachMinterm(cube, [&](std::uint32_t m) {
      ++count[m];
      return true;
    });
  }
  std::vector<std::size_t> order(cubes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return LiteralCount(cubes[a]) != LiteralCount(cubes[b]) ? LiteralCount(cubes[a]) > LiteralCount(cubes[b])
                                                            : a > b;
  });
  std::vector<bool> dropped(cubes.size(), false);
  for (std::size_t i : order) {
    const bool redundant = forEachMinterm(cubes[i], [&](std::uint32_t m) { return count[m] > 1; });
    if (!redundant) continue;
    dropped[i] = true;
    forEachMinterm(cubes[i], [&](std::uint32_t m) {
      --count[m];
      return true;
    });
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    if (!dropped[i]) cubes[kept++] = cubes[i];
  }
  cubes.resize(kept);
}

}  // namespace analysis
