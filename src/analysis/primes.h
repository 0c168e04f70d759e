// The prime implicants of a function.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "bits.h"
#include "cubes.h"
#include "poller.h"

namespace analysis {

// The prime implicants of a function of at most 16 variables, in order of their Care mask, then
// Value; nothing when cancelled or when there are more than limit.
std::optional<std::vector<TCube>> PrimeImplicants(const TBits& on, std::size_t variables, std::size_t limit,
                                                  TPoller& poller, bool& overLimit);

}  // namespace analysis
