// Minimal sums of products and products of sums of a compiled expression.
#pragma once

#include <cstdint>

#include "analysis.h"

namespace analysis {

// MinimiseSumOfProducts (productOfSums false) and MinimiseProductOfSums (true), within a budget of
// searchBudget units (TBudget; 0: none).
TMinimalForm Minimise(const TCompiledExpression& expression, const TVariableValues& fixed,
                      const TAnalysisControl& control, std::uint64_t searchBudget, bool productOfSums);

}  // namespace analysis
