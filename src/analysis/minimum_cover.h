// The exact minimum cover of a function by its prime implicants.
#pragma once

#include <cstddef>

#include "bits.h"
#include "budget.h"
#include "cubes.h"
#include "poller.h"

namespace analysis {

// A minimum cover of a function of at most 16 variables by its prime implicants: exact unless the
// minimisation spends budget (which holds what the work before has charged), when it gives the
// best irredundant cover found.
TCoverResult MinimumCover(const TBits& on, std::size_t variables, TBudget budget, TPoller& poller);

}  // namespace analysis
