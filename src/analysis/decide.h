// Classification and equivalence, with the method of deciding them chosen by the caller.
#pragma once

#include "analysis.h"
#include "witness_ladder.h"

namespace analysis {

// The work of TBooleanAnalyser's Classify and CheckEquivalence, by the ladder's method.
TClassification Classify(const TCompiledExpression& expression, const TVariableValues& fixed,
                         const TAnalysisControl& control, TMethod method = TMethod::CHEAPEST);
TEquivalence CheckEquivalence(const TCompiledExpression& left, const TCompiledExpression& right,
                              const TVariableValues& fixed, const TAnalysisControl& control,
                              TMethod method = TMethod::CHEAPEST);

}  // namespace analysis
