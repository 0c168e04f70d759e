// Classification and equivalence, with the method of deciding them chosen by the caller.
#pragma once

#include <cstdint>

#include "analysis.h"

namespace analysis {

// How Classify and CheckEquivalence decide: the truth table while it is cheap, and beyond it sample
// assignments, then the SAT solver (CHEAPEST); or the table alone, or the solver alone (the tests
// compare them).
enum class TMethod : std::uint8_t { CHEAPEST, TABLE, SAT };

// The work of TBooleanAnalyser's Classify and CheckEquivalence.
TClassification Classify(const TCompiledExpression& expression, const TVariableValues& fixed,
                         const TAnalysisControl& control, TMethod method = TMethod::CHEAPEST);
TEquivalence CheckEquivalence(const TCompiledExpression& left, const TCompiledExpression& right,
                              const TVariableValues& fixed, const TAnalysisControl& control,
                              TMethod method = TMethod::CHEAPEST);

}  // namespace analysis
