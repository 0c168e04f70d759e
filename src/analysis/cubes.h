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
