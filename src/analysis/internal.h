// The analyses' internal steps, one header per technique; this one gathers them for the sources and
// tests that use several. Only the library's own sources and its tests see these headers.
//
//   poller.h         polling the caller's cancel flag and progress hook
//   variables.h      free and fixed variables
//   bits.h           truth bits: functions as bit sets, lanes of 64 rows, the block evaluation
//   cubes.h          cubes and covers of a function by them
//   primes.h         prime implicants
//   isop.h           irredundant covers for functions too large for the exact one
//   improve_cover.h  the expand / irredundant / reduce iteration that shortens a cover
//   improve_cubes.h  the same iteration on cubes, for functions of many variables
//   budget.h         the minimisation's budget, which every charge goes through
//   cover_table.h    the covering table and its reductions
//   bounds.h         lower bounds on a cover (independent rows, Lagrangian)
//   cover_search.h   the branch and bound over a covering table
//   cover_program.h  the integer programs of the parts the branch and bound leaves unproven
//   minimum_cover.h  the exact minimum cover by prime implicants
//   minimise.h       minimal sums of products and products of sums
//   sat.h            the SAT solver's calls
//   gate_table.h     structural hashing of AND gates
//   cnf.h            the Tseitin encoder
//   witness_ladder.h witnesses by truth table, samples, then the SAT solver
//   decide.h         classification and equivalence
#pragma once

#include "analysis.h"
#include "bits.h"
#include "bounds.h"
#include "budget.h"
#include "cnf.h"
#include "cover_local.h"
#include "cover_program.h"
#include "cover_search.h"
#include "cover_table.h"
#include "cubes.h"
#include "decide.h"
#include "gate_table.h"
#include "improve_cover.h"
#include "improve_cubes.h"
#include "isop.h"
#include "minimise.h"
#include "minimum_cover.h"
#include "poller.h"
#include "primes.h"
#include "sat.h"
#include "variables.h"
#include "witness_ladder.h"
