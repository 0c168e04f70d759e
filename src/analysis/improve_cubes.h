// Improving a cover of a function of many variables by the expand / irredundant / reduce iteration
// on cubes, with the function's complement held as cubes too: the work goes by cube, not by minterm,
// so that a wide function with large cubes costs what its covers hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bits.h"
#include "cubes.h"
#include "poller.h"

namespace analysis {

// How the iteration asks whether a cube lies inside the function, whether the other cubes of a cover
// hold it, and what part of it they leave. PLAIN: by looking at each cube of the complement and of
// the cover, and by splitting the space of the cube's free variables into halves until the answer
// is plain. INDEXED: from indexes of the complement's and the cover's cubes by the literals they
// allow, from a table of the space's minterms once it is narrow enough, and from minterms of each
// cube that no other held the last time it was looked at, while that still holds. INDEXED is the
// faster and the one used; PLAIN stays to check it against.
enum class TCubeChecks { PLAIN, INDEXED };

// Improves cubes, a cover of the function on (at most 24 variables) by cubes inside it, whose
// complement off covers exactly, and returns the best cover met: fewer cubes than the cover given,
// or as many with no more literals (the cover given when nothing better turns up). Each cube is
// expanded to a prime that takes in as many others as it can, the cubes the others cover go, and
// the cover is reduced and expanded again while that gains; then the last gasp (each cube reduced on
// its own, expanded toward the others so reduced) is tried before the iteration gives up. work
// bounds the cube operations (0: no bound); the same input always stops alike. False, leaving cubes
// as given, when the caller cancels. When primes is not null, the primes of the covers met join it
// (with repeats). Both kinds of checks give the same cover when the work is not bounded.
bool ImproveCubeCover(const TBits& on, std::size_t variables, const std::vector<TCube>& off,
                      std::vector<TCube>& cubes, std::uint64_t work, TPoller& poller,
                      std::vector<TCube>* primes = nullptr, TCubeChecks checks = TCubeChecks::INDEXED);

}  // namespace analysis
