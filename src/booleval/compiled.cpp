// A compiled expression run: the postfix program on 64 assignments at once.
#include <array>
#include <stdexcept>

#include "booleval.h"

bool TCompiledExpression::Evaluate(const std::vector<bool>& values) const {
  if (values.size() != fVariables.size()) throw std::invalid_argument("one value per variable expected");
  std::vector<std::uint64_t> words(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) words[i] = values[i] ? ~std::uint64_t{0} : 0;
  return EvaluateBitwise(words) & 1;
}

std::uint64_t TCompiledExpression::EvaluateBitwise(const std::vector<std::uint64_t>& values) const {
  if (values.size() != fVariables.size()) throw std::invalid_argument("one word per variable expected");
  // Most expressions fit the fixed stack; deeply nested ones take the heap.
  std::array<std::uint64_t, 64> small{};
  std::vector<std::uint64_t> large;
  std::uint64_t* stack = small.data();
  if (fMaxDepth > small.size()) {
    large.resize(fMaxDepth);
    stack = large.data();
  }
  std::size_t top = 0;  // number of operands on the stack
  for (const TStep& step : fSteps) {
    switch (step.Op) {
      case TOp::PUSHVAR:
        stack[top++] = values[step.Operand];
        break;
      case TOp::PUSHCONST:
        stack[top++] = step.Operand ? ~std::uint64_t{0} : 0;
        break;
      case TOp::NOT:
        stack[top - 1] = ~stack[top - 1];
        break;
      case TOp::AND:
        --top;
        stack[top - 1] &= stack[top];
        break;
      case TOp::OR:
        --top;
        stack[top - 1] |= stack[top];
        break;
    }
  }
  return stack[0];
}
