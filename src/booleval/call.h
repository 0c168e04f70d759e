// One call at a time: the mark an evaluator carries while a call on it runs, for every entry point
// (Evaluate, Compile, DumpTokens and the step-by-step evaluation alike).
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "booleval.h"

// Marks a call in progress for as long as it runs, however it ends. A second call while one runs
// can only come from a handler of the first, and would pull its state from under it: refused.
class TBooleanEvaluator::TCall {
 public:
  TCall(TBooleanEvaluator& evaluator, const std::string& expression) : fEvaluator(evaluator) {
    if (evaluator.fInCall)
      throw std::logic_error("TBooleanEvaluator: called from one of its own handlers during a call");
    // Positions are int32_t, and the name table keeps offsets in 31 bits.
    if (expression.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw std::length_error("TBooleanEvaluator: expression longer than the largest position");
    evaluator.fInCall = true;
  }
  ~TCall() { fEvaluator.fInCall = false; }
  TCall(const TCall&) = delete;
  TCall& operator=(const TCall&) = delete;

 private:
  TBooleanEvaluator& fEvaluator;
};
