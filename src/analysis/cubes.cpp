// Cubes: whether one lies inside a function, and dropping the redundant ones from a cover.
#include <algorithm>

#include "cubes.h"

namespace analysis {

bool CubeInside(TCube cube, const TBits& bits, std::size_t variables) {
  const std::uint64_t pattern = CubeWordPattern(cube, variables);
  return ForEachCubeWord(cube, variables, [&](std::size_t w) { return (bits[w] & pattern) == pattern; });
}

std::optional<TBits> CoverBits(const std::vector<TCube>& cubes, std::size_t variables, TPoller& poller) {
  TBits bits(WordCount(variables), 0);
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    if ((i & 1023) == 0 && poller.Stop(static_cast<double>(i) / static_cast<double>(cubes.size())))
      return std::nullopt;
    const std::uint64_t pattern = CubeWordPattern(cubes[i], variables);
    ForEachCubeWord(cubes[i], variables, [&](std::size_t w) {
      bits[w] |= pattern;
      return true;
    });
  }
  return bits;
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
