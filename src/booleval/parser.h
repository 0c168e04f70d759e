// Operators and the reading by precedence: each operator's rank and meaning, the precedence parser,
// and its two sinks, which evaluate as they read or write the postfix program down.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "booleval.h"

// The binding rank of an operator symbol: NOT 1, AND 2, OR 3, any other character 255. A lower
// rank binds tighter; operators of equal rank apply from the left.
constexpr std::uint8_t RankOf(char symbol) {
  switch (symbol) {
    case kNotSign:
      return 1;
    case '&':
      return 2;
    case '^':
      return 3;
    default:
      return 255;
  }
}

// The operation an operator symbol stands for: & AND, ^ OR, ¬ NOT.
constexpr TCompiledExpression::TOp OperationOf(char symbol) {
  switch (symbol) {
    case '&':
      return TCompiledExpression::TOp::AND;
    case '^':
      return TCompiledExpression::TOp::OR;
    default:
      return TCompiledExpression::TOp::NOT;
  }
}

// Reads a token sequence that has passed the checks by precedence. The caller hands each operand to
// the sink itself and everything else to Take; operators wait on an explicit stack (never the call
// stack) until one of the same or a looser rank, a ')' or the end arrives, and reach the sink's
// Apply in the order in which they take effect. A NOT waits only for what directly follows it.
template <typename TSink>
class TPrecedenceParser {
 public:
  explicit TPrecedenceParser(TSink& sink) : fSink(sink) { fWaiting.reserve(64); }

  // Takes a bracket or an operator; false, taking nothing, for an operand.
  bool Take(TTokenKind kind, char symbol) {
    switch (kind) {
      case TTokenKind::BO:
        fWaiting.push_back('(');
        return true;
      case TTokenKind::BC:
        Release(kLoosest);
        if (!fWaiting.empty()) fWaiting.pop_back();  // its '('
        return true;
      case TTokenKind::PREFIXOP:
        fWaiting.push_back(symbol);
        return true;
      case TTokenKind::INFIXOP:
        Release(RankOf(symbol));
        fWaiting.push_back(symbol);
        return true;
      default:
        return false;
    }
  }

  // Applies every operator still waiting.
  void Finish() { Release(kLoosest); }

 private:
  static constexpr std::uint8_t kLoosest = 255;

  void Release(std::uint8_t rank) {
    while (!fWaiting.empty() && fWaiting.back() != '(' && RankOf(fWaiting.back()) <= rank) {
      fSink.Apply(OperationOf(fWaiting.back()));
      fWaiting.pop_back();
    }
  }

  TSink& fSink;
  std::vector<char> fWaiting;  // operator symbols, and '(' for an open bracket
};

// The operand stack of a one-pass evaluation: each operator applied as the parser releases it.
class TTruthSink {
 public:
  TTruthSink() { fValues.reserve(64); }

  void Push(bool value) { fValues.push_back(value); }
  void Apply(TCompiledExpression::TOp op) {
    using TOp = TCompiledExpression::TOp;
    if (op == TOp::NOT) {
      fValues.back() = !fValues.back();
      return;
    }
    const bool right = fValues.back();
    fValues.pop_back();
    fValues.back() = op == TOp::AND ? (fValues.back() && right) : (fValues.back() || right);
  }
  // The one value left once the parser has finished.
  bool Value() const { return fValues.back(); }

 private:
  std::vector<std::uint8_t> fValues;
};

// Writes the program as the parser releases operators: operands as they come, each operator once
// its operands are on the stack. The one builder of TCompiledExpression.
class TProgramSink {
 public:
  using TOp = TCompiledExpression::TOp;

  void Reserve(std::size_t steps) { fCompiled.fSteps.reserve(steps); }

  // The index of a new variable, numbered in order of first occurrence.
  std::uint32_t AddVariable(std::string name) {
    fCompiled.fVariables.push_back(std::move(name));
    return static_cast<std::uint32_t>(fCompiled.fVariables.size() - 1);
  }
  void PushVariable(std::uint32_t index) { Push({TOp::PUSHVAR, index}); }
  void PushConstant(bool value) { Push({TOp::PUSHCONST, value ? 1u : 0u}); }
  void Apply(TOp op) {
    if (op != TOp::NOT) --fDepth;
    fCompiled.fSteps.push_back({op});
  }

  TCompiledExpression Take() { return std::move(fCompiled); }

 private:
  void Push(TCompiledExpression::TStep step) {
    fCompiled.fMaxDepth = std::max(fCompiled.fMaxDepth, ++fDepth);
    fCompiled.fSteps.push_back(step);
  }

  TCompiledExpression fCompiled;
  std::size_t fDepth = 0;  // operands on the stack after the steps so far
};
