// Cubes (products of literals) over the variables of a function, and covers of a function by them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bits.h"
#include "poller.h"

namespace analysis {

// A product of literals: the variables whose bit is set in Care occur, positive where Value has the
// bit set and negated where it has not. It covers minterm m when (m & Care) == Value.
struct TCube {
  std::uint32_t Care = 0;
  std::uint32_t Value = 0;

  friend bool operator==(const TCube&, const TCube&) = default;
};

inline int LiteralCount(TCube cube) { return __builtin_popcount(cube.Care); }

// The cube's minterms in a word of a function of `variables` variables: the low six variables'
// part as a lane pattern.
inline std::uint64_t CubeWordPattern(TCube cube, std::size_t variables) {
  std::uint64_t pattern = UsedBits(variables);
  for (std::size_t j = 0; j < 6 && j < variables; ++j) {
    if (!((cube.Care >> j) & 1)) continue;
    pattern &= (cube.Value >> j) & 1 ? kLowBitLanes[j] : ~kLowBitLanes[j];
  }
  return pattern;
}

// Calls visit(w) on each word w that holds minterms of the cube, those whose number agrees with
// the cube on the variables from 6 up, until visit returns false; false then.
template <typename TVisit>
bool ForEachCubeWord(TCube cube, std::size_t variables, TVisit&& visit) {
  if (variables <= 6) return visit(std::size_t{0});
  const std::uint32_t care = cube.Care >> 6;
  const std::uint32_t value = (cube.Value & cube.Care) >> 6;
  const std::uint32_t freeWords = ~care & static_cast<std::uint32_t>(WordCount(variables) - 1);
  // Every subset of freeWords, added to value.
  std::uint32_t subset = 0;
  do {
    if (!visit(std::size_t{value | subset})) return false;
    subset = (subset - freeWords) & freeWords;
  } while (subset != 0);
  return true;
}

// Whether every minterm of cube is in bits.
bool CubeInside(TCube cube, const TBits& bits, std::size_t variables);

// The function a cover computes over `variables` variables (at most 24): the minterms of its cubes,
// a word at a time; nothing when the caller cancels.
std::optional<TBits> CoverBits(const std::vector<TCube>& cubes, std::size_t variables, TPoller& poller);

// Removes the cubes whose minterms the other cubes all cover, the dearest first (then the later).
void DropRedundantCubes(std::vector<TCube>& cubes, std::size_t variables);

// How a cover was found.
struct TCoverResult {
  std::vector<TCube> Cubes;
  bool Proven = false;           // a minimum: fewest cubes, then fewest literals
  bool StoppedAtBudget = false;  // the exact search ran out of budget
  bool Cancelled = false;
};

}  // namespace analysis
