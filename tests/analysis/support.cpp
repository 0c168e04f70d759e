/*
 * Builds expression text, compiles it, and tabulates the result over a caller's list of names.
 * Generated text carries the one-byte NOT sign, while hand-written text may hold the UTF-8 form,
 * which is converted before compiling. Chain and Operand call each other, dividing an operand
 * budget until single leaves remain. Variables are single letters counted up from 'A', and bit j
 * of a row number belongs to the j-th name throughout.
 */
#include "support.h"

#include <gtest/gtest.h>

#include <stdexcept>

std::string Bytes(std::string text) {
  // Each replacement shortens the text by one byte, so the loop ends even though every search
  // restarts at the front.
  for (std::size_t at; (at = text.find("\xC2\xAC")) != std::string::npos;) text.replace(at, 2, kNot);
  return text;
}

TCompiledExpression CompileChecked(const std::string& text) {
  const std::string expression = Bytes(text);
  TBooleanEvaluator evaluator;
  std::optional<TCompiledExpression> compiled = evaluator.Compile(expression);
  if (!compiled) {
    // ADD_FAILURE only records the failure; the throw is what leaves the test, as there is no
    // compiled value to return.
    ADD_FAILURE() << "rejected: " << expression << ": " << evaluator.ErrorMessage();
    throw std::runtime_error("the expression was rejected");
  }
  return *compiled;
}

std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.emplace_back(1, static_cast<char>('A' + i));
  return names;
}

namespace {

std::string Operand(std::mt19937& random, int variables, int operands, int depth);

// A chain of operands joined by & and ^, unbracketed, so precedence decides its shape.
std::string Chain(std::mt19937& random, int variables, int operands, int depth) {
  const int parts = std::min(operands, 2 + static_cast<int>(random() % 3));
  std::string text;
  int left = operands;
  for (int p = 0; p < parts; ++p) {
    // The last part takes whatever is left, so the shares add up to operands: 7 over 3 parts gives
    // 2, 2 and 3.
    const int share = p + 1 == parts ? left : std::max(1, left / (parts - p));
    left -= share;
    if (p > 0) text += random() % 2 ? " & " : " ^ ";
    text += Operand(random, variables, share, depth + 1);
  }
  return text;
}

std::string Operand(std::mt19937& random, int variables, int operands, int depth) {
  // Past depth 12 a leaf stands in for the whole share, so the text can then hold fewer operands
  // than asked for.
  if (operands <= 1 || depth > 12) {
    std::string leaf =
        random() % 12 == 0
            ? (random() % 2 ? "TRUE" : "false")
            : std::string(1, static_cast<char>('A' + random() % static_cast<unsigned>(variables)));
    return random() % 3 == 0 ? kNot + leaf : leaf;
  }
  const std::string inner = "(" + Chain(random, variables, operands, depth) + ")";
  return random() % 3 == 0 ? kNot + inner : inner;
}

}  // namespace

std::string RandomExpression(std::mt19937& random, int variables, int operands) {
  return operands <= 1 ? Operand(random, variables, 1, 0) : Chain(random, variables, operands, 0);
}

std::vector<bool> TruthTable(const TCompiledExpression& expression, const std::vector<std::string>& names) {
  const std::vector<std::string>& mine = expression.Variables();
  std::vector<std::size_t> column(mine.size());
  for (std::size_t i = 0; i < mine.size(); ++i) {
    // For names {A, B} and an expression listing B before A, column is {1, 0}, so row 2 sets B
    // true and A false.
    column[i] = static_cast<std::size_t>(std::find(names.begin(), names.end(), mine[i]) - names.begin());
    if (column[i] == names.size()) throw std::invalid_argument("a variable without a name: " + mine[i]);
  }
  std::vector<bool> table(std::size_t{1} << names.size());
  std::vector<bool> values(mine.size());
  for (std::size_t m = 0; m < table.size(); ++m) {
    for (std::size_t i = 0; i < mine.size(); ++i) values[i] = (m >> column[i]) & 1;
    table[m] = expression.Evaluate(values);
  }
  return table;
}

std::string SumOfMinterms(int count, const std::function<bool(std::uint32_t)>& included) {
  std::string text;
  for (int j = 0; j < count; ++j) text += std::string(1, static_cast<char>('A' + j)) + " & ";
  text += "FALSE";
  // The shift needs count below 32.
  for (std::uint32_t m = 0; m < (std::uint32_t{1} << count); ++m) {
    if (!included(m)) continue;
    text += " ^ ";
    for (int j = 0; j < count; ++j) {
      if (j > 0) text += " & ";
      if (!((m >> j) & 1)) text += kNot;
      text += static_cast<char>('A' + j);
    }
  }
  return text;
}
