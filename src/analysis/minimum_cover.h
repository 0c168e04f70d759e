// The exact minimum cover of a function by its prime implicants.
#pragma once

#include <cstddef>
#include <vector>

#include "bits.h"
#include "budget.h"
#include "cubes.h"
#include "poller.h"

namespace analysis {

// A minimum cover of a function of at most 16 variables by its prime implicants: exact unless the
// minimisation spends budget (which holds what the work before has charged), when it gives the
// best irredundant cover found.
// start, when not empty, is a cover of the function (the products the expression itself is written
// with) that a cover not proven minimal is never worse than.
TCoverResult MinimumCover(const TBits& on, std::size_t variables, TBudget budget, TPoller& poller,
                          const std::vector<TCube>& start = {});

// A short cover without the exact search, for any function of at most 24 variables: the recursive
// irredundant cover, and up to 20 variables that cover with the variables in a few other orders,
// each improved within the budget's heuristic work; start, when not empty, is improved as well; the
// shortest wins. Up to 16 variables the improving is the expand / irredundant / reduce iteration on
// minterms; above, the same iteration on cubes where the minterms would be too many to visit, the
// one on minterms where they are few, and both between; up to 20 variables the primes that the
// iteration on cubes met are then covered anew by the covering search. Not proven.
TCoverResult ShortCover(const TBits& on, std::size_t variables, const TBudget& budget, TPoller& poller,
                        const std::vector<TCube>& start = {});

}  // namespace analysis
