// Irredundant covers by prime implicants, for functions too large for the exact cover.
#pragma once

#include <cstddef>

#include "bits.h"
#include "cubes.h"
#include "poller.h"

namespace analysis {

// An irredundant cover by prime implicants (recursive on the variables), for up to 24 variables.
TCoverResult IrredundantCover(const TBits& on, std::size_t variables, TPoller& poller);

}  // namespace analysis
