// Evaluate's checks as one pass over the raw expression: the brackets, the blanks at either end,
// the characters and the order of the tokens, with what they find out on the way.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "failures.h"

// What the checks found out about an expression that passed them.
struct TCheckFacts {
  bool HasVariables = false;
  std::size_t VariableTokens = 0;
  std::size_t Operands = 0;   // constants and variables
  std::size_t Operators = 0;  // infix and prefix
  bool Value = false;         // the value, when there is no variable
};

// Evaluate's four checks on the raw expression, in their order: the brackets, the blanks at either
// end, the characters, then the order of the tokens. Gives the failure Evaluate reports, or nothing
// with facts filled in. Builds nothing and calls nothing, and evaluates an expression without
// variables on the way.
std::optional<TFailure> CheckExpression(std::string_view text, TCheckFacts& facts);
