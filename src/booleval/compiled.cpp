// Compiled expressions: one pass over a checked token list gives a postfix program.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_map>

#include "booleval.h"
#include "grammar.h"

namespace {

using TOp = TCompiledExpression::TOp;

[[noreturn]] void Reject(const std::string& why) {
  throw EEvaluationError("Cannot compile a token list that has not passed the checks: " + why);
}

// The operator of an INFIXOP or PREFIXOP token.
TOp OperatorOf(const TToken& token) {
  if (token.Value == "&") return TOp::AND;
  if (token.Value == "^") return TOp::OR;
  return TOp::NOT;
}

// Whether the token's fields are those the tokenizer (or binding, for a CONST) gives its kind.
bool IsWellFormed(const TToken& token) {
  switch (token.Kind) {
    case TTokenKind::BO:
      return token.Value == "(";
    case TTokenKind::BC:
      return token.Value == ")";
    case TTokenKind::INFIXOP:
      return token.Value == "&" || token.Value == "^";
    case TTokenKind::PREFIXOP:
      return token.Value == std::string(1, kNotSign);
    case TTokenKind::VAR:
      return !token.Text.empty() &&
             std::all_of(token.Text.begin(), token.Text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    case TTokenKind::CONST:
      return token.Value == "TRUE" || token.Value == "FALSE";
  }
  return false;
}

}  // namespace

// Operator precedence parsing: operands go straight to the program, operators wait on a stack
// until an operator of the same or a looser rank (or a ')' or the end) arrives. Waiting operators of
// equal rank leave first, so AND and OR apply from the left; a NOT always leaves before the next
// infix operator, so it takes only the operand (or bracket) directly after it.
TCompiledExpression TCompiledExpression::Compile(const TTokenList& list) {
  if (list.empty()) Reject("the list is empty");
  TCompiledExpression compiled;
  std::unordered_map<std::string, std::uint32_t> indexOf;
  // Pending operators; a '(' is held as an entry with no operator.
  struct TPending {
    bool isBracket;
    TOp op;
    std::uint8_t rank;  // Precedence of the operator's token: a lower rank binds tighter
  };
  std::vector<TPending> pending;
  std::size_t depth = 0;
  auto emit = [&](TStep step) {
    if (step.Op == TOp::PUSHVAR || step.Op == TOp::PUSHCONST) {
      compiled.fMaxDepth = std::max(compiled.fMaxDepth, ++depth);
    } else if (step.Op != TOp::NOT) {
      --depth;
    }
    compiled.fSteps.push_back(step);
  };
  auto release = [&](std::uint8_t rank) {
    while (!pending.empty() && !pending.back().isBracket && pending.back().rank <= rank) {
      emit({pending.back().op});
      pending.pop_back();
    }
  };

  for (std::size_t i = 0; i < list.size(); ++i) {
    const TToken& token = list[i];
    if (!IsWellFormed(token)) Reject("token " + std::to_string(i) + " is malformed");
    const bool placed =
        i == 0 ? grammar::MayStart(token.Kind) : grammar::MayFollow(list[i - 1].Kind, token.Kind);
    if (!placed) Reject("token " + std::to_string(i) + " may not stand there");
    switch (token.Kind) {
      case TTokenKind::BO:
        pending.push_back({true, TOp::NOT, 255});
        break;
      case TTokenKind::BC:
        release(255);
        if (pending.empty()) Reject("a ')' at token " + std::to_string(i) + " closes no '('");
        pending.pop_back();
        break;
      case TTokenKind::PREFIXOP:
        pending.push_back({false, TOp::NOT, Precedence(token)});
        break;
      case TTokenKind::INFIXOP: {
        const std::uint8_t rank = Precedence(token);
        release(rank);
        pending.push_back({false, OperatorOf(token), rank});
        break;
      }
      case TTokenKind::VAR: {
        const auto [found, added] =
            indexOf.try_emplace(token.Text, static_cast<std::uint32_t>(compiled.fVariables.size()));
        if (added) compiled.fVariables.push_back(token.Text);
        emit({TOp::PUSHVAR, found->second});
        break;
      }
      case TTokenKind::CONST:
        emit({TOp::PUSHCONST, token.Value == "TRUE" ? 1u : 0u});
        break;
    }
  }
  if (!grammar::MayEnd(list.back().Kind)) Reject("the last token may not end an expression");
  release(255);
  if (!pending.empty()) Reject("a '(' is never closed");
  return compiled;
}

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
