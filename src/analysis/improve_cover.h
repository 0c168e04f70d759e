// Improving a cover of a function by the expand / irredundant / reduce iteration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bits.h"
#include "cubes.h"
#include "poller.h"

namespace analysis {

// Improves cubes, a cover of the function on (at most 24 variables) by cubes inside it, and
// returns the best cover met: irredundant prime implicants, fewer cubes than the cover given or as
// many with no more literals (the cover given, made irredundant, when nothing better turns up).
// Each round reduces every cube to the part that no other covers, expands each again to a prime
// that takes in as much of the others' own parts as it can (dropping the cubes that so become
// redundant), and stops when a round gains nothing; then a last round starts from cubes reduced
// each on its own, and rounds in shuffled orders spend what work is left; a pass at the end expands
// each cube toward the prime of fewest literals. work bounds the minterms visited, the last pass
// a quarter more (0: no bound); the same input always stops alike. False, leaving cubes as given, when
// the caller cancels.
bool ImproveCover(const TBits& on, std::size_t variables, std::vector<TCube>& cubes, std::uint64_t work,
                  TPoller& poller);

}  // namespace analysis
