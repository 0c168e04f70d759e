// Compiled expressions: they must give what Evaluate gives, under every assignment.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <stdexcept>

#include "booleval_steps.h"
#include "not_sign.h"

namespace {

using ::testing::ElementsAre;

// The token list of an expression that passes the checks (the test fails otherwise).
TTokenList Checked(const std::string& expression) {
  TSteppedEvaluator evaluator;
  std::string normalised;
  TTokenList list;
  const bool failed = evaluator.CheckBrackets(expression) || evaluator.Normalise(expression, normalised) ||
                      evaluator.Tokenise(normalised, list) || evaluator.CheckSyntax(list);
  EXPECT_FALSE(failed) << expression << ": " << evaluator.ErrorMessage();
  return list;
}

// The value Evaluate gives when each variable is answered with its bit of `assignment`, bit i
// for the i-th name of `names`.
bool Reference(const std::string& expression, const std::vector<std::string>& names,
               std::uint64_t assignment) {
  std::map<std::string, bool> answers;
  for (std::size_t i = 0; i < names.size(); ++i) answers[names[i]] = (assignment >> i) & 1;
  TBooleanEvaluator evaluator;
  evaluator.OnGetValue = [&](const std::string& name, bool&, bool& value) { value = answers.at(name); };
  bool result = false;
  EXPECT_FALSE(evaluator.Evaluate(expression, result)) << expression;
  return result;
}

// Checks the compiled form of `expression` against Evaluate under all assignments, through both the
// one-at-a-time and the 64-at-a-time entry points.
void ExpectAgreesWithEvaluate(const std::string& expression) {
  SCOPED_TRACE(expression);
  const TCompiledExpression compiled = CompileTokenList(Checked(expression));
  const std::vector<std::string>& names = compiled.Variables();
  ASSERT_LE(names.size(), 6u) << "keep the cases to one 64-lane word";
  const std::uint64_t rows = std::uint64_t{1} << names.size();
  // Lane k of variable i carries bit i of k, so lane k is assignment k.
  std::vector<std::uint64_t> lanes(names.size(), 0);
  for (std::uint64_t k = 0; k < 64; ++k)
    for (std::size_t i = 0; i < names.size(); ++i) lanes[i] |= ((k >> i) & 1) << k;
  const std::uint64_t bitwise = compiled.EvaluateBitwise(lanes);
  for (std::uint64_t assignment = 0; assignment < rows; ++assignment) {
    std::vector<bool> values(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) values[i] = (assignment >> i) & 1;
    const bool expected = Reference(expression, names, assignment);
    EXPECT_EQ(compiled.Evaluate(values), expected) << "assignment " << assignment;
    EXPECT_EQ((bitwise >> assignment) & 1, expected ? 1u : 0u) << "lane " << assignment;
  }
}

TEST(Compiled, AgreesWithEvaluateOnPrecedenceAndBrackets) {
  const std::string cases[] = {
      "a",
      "true",
      "FALSE",
      kNot + "a",
      kNot + "(" + kNot + "a)",
      "a & b",
      "a ^ b",
      "a ^ b & c",  // AND before OR
      "a & b ^ c",
      "(a ^ b) & c",
      kNot + "a & b",  // NOT before AND
      kNot + "(a & b)",
      "a & " + kNot + "b ^ " + kNot + "c & d",
      "a ^ b ^ c & d & e ^ f",
      "((a))",
      "((" + kNot + "false) ^ (false & false))",
      "(a ^ (b & (c ^ " + kNot + "(d & e))))",
      "a & A ^ " + kNot + "a",  // one variable, any letter case
      "true & a ^ false",
      "b & a ^ b & " + kNot + "a",
  };
  for (const std::string& expression : cases) ExpectAgreesWithEvaluate(expression);
}

// Random well-formed expressions over a few variables catch what a hand-picked table misses.
std::string RandomExpression(std::mt19937& random, int depth) {
  const char* const operands[] = {"a", "b", "c", "d", "TRUE", "false"};
  std::string term;
  if (depth > 0 && random() % 3 == 0) {
    term = "(" + RandomExpression(random, depth - 1) + ")";
  } else {
    term = operands[random() % 6];
  }
  if (random() % 3 == 0) term = kNot + term;
  if (depth > 0 && random() % 2 == 0) {
    return term + (random() % 2 ? " & " : " ^ ") + RandomExpression(random, depth - 1);
  }
  return term;
}

TEST(Compiled, AgreesWithEvaluateOnRandomExpressions) {
  std::mt19937 random(20240611);
  for (int n = 0; n < 300; ++n) ExpectAgreesWithEvaluate(RandomExpression(random, 4));
}

TEST(Compiled, VariablesInOrderOfFirstOccurrenceOnce) {
  const TCompiledExpression compiled = CompileTokenList(Checked("b & A ^ B & " + kNot + "a ^ ab"));
  EXPECT_THAT(compiled.Variables(), ElementsAre("B", "A", "AB"));
  EXPECT_TRUE(CompileTokenList(Checked("true ^ false")).Variables().empty());
}

TEST(Compiled, BoundVariablesAreConstants) {
  TSteppedEvaluator evaluator;
  evaluator.OnGetValue = [](const std::string& name, bool&, bool& value) { value = name == "A"; };
  TTokenList list = Checked("a & " + kNot + "b");
  ASSERT_FALSE(evaluator.ResolveVariables(list));
  const TCompiledExpression compiled = CompileTokenList(list);
  EXPECT_TRUE(compiled.Variables().empty());
  EXPECT_TRUE(compiled.Evaluate({}));
}

TEST(Compiled, DeepNestingNeedsNoFixedStack) {
  // Each level leaves one operand waiting: far deeper than the fixed operand stack.
  std::string expression = "a";
  for (int level = 0; level < 500; ++level) expression = "b ^ (" + expression + ")";
  const TCompiledExpression compiled = CompileTokenList(Checked(expression));
  ASSERT_THAT(compiled.Variables(), ElementsAre("B", "A"));
  for (const bool b : {false, true}) {
    for (const bool a : {false, true}) {
      EXPECT_EQ(compiled.Evaluate({b, a}), Reference(expression, {"B", "A"}, (b ? 1 : 0) | (a ? 2 : 0)));
    }
  }
}

TEST(Compiled, RejectsListsThatHaveNotPassedTheChecks) {
  auto raw = [](const std::string& expression) {
    TSteppedEvaluator evaluator;
    TTokenList list;
    evaluator.Tokenise(expression, list);
    return list;
  };
  const TTokenList lists[] = {
      {},
      raw("A B"),
      raw("(A"),
      raw("A)"),
      raw(")A("),
      raw("()"),
      raw("A &"),
      raw(kNot + kNot + "A"),
      {MakeToken("X", "X", 1, 1, TTokenKind::CONST)},  // a constant that is neither TRUE nor FALSE
      {MakeToken("(", "(", 1, 1, TTokenKind::VAR)},
      {MakeToken("A", "A", 1, 1, static_cast<TTokenKind>(9))},
  };
  for (const TTokenList& list : lists) {
    EXPECT_THROW(CompileTokenList(list), EEvaluationError) << list.size();
  }
}

TEST(Compiled, WantsOneValuePerVariable) {
  const TCompiledExpression compiled = CompileTokenList(Checked("a & b"));
  EXPECT_THROW(compiled.Evaluate({true}), std::invalid_argument);
  EXPECT_THROW(compiled.EvaluateBitwise({1, 2, 3}), std::invalid_argument);
}

}  // namespace

namespace {

// The evaluator's Compile entry point fails exactly where Evaluate fails, and calls no event.
TEST(EvaluatorCompile, FailsAsEvaluateFails) {
  for (const std::string& expression :
       std::vector<std::string>{"", " a", "(a", "a)", "a1", "a b", "a & (", kNot + kNot + "a"}) {
    SCOPED_TRACE(expression);
    TBooleanEvaluator evaluating;
    bool result = true;
    ASSERT_TRUE(evaluating.Evaluate(expression, result));
    TBooleanEvaluator compiling;
    int events = 0;
    compiling.OnLog = [&](const std::string&) { ++events; };
    compiling.OnGetValue = [&](const std::string&, bool&, bool&) { ++events; };
    EXPECT_FALSE(compiling.Compile(expression).has_value());
    EXPECT_EQ(compiling.ErrorPos(), evaluating.ErrorPos());
    EXPECT_EQ(compiling.ErrorMessage(), evaluating.ErrorMessage());
    EXPECT_EQ(events, 0);
  }
}

TEST(EvaluatorCompile, GivesTheProgramWithFreeVariables) {
  TBooleanEvaluator evaluator;
  evaluator.OnGetValue = [](const std::string&, bool& abort, bool&) { abort = true; };
  const std::optional<TCompiledExpression> compiled = evaluator.Compile("b & a ^ " + kNot + "B");
  ASSERT_TRUE(compiled.has_value());
  EXPECT_THAT(compiled->Variables(), ElementsAre("B", "A"));
  EXPECT_TRUE(compiled->Evaluate({false, true}));
  EXPECT_FALSE(compiled->Evaluate({true, false}));
  EXPECT_EQ(evaluator.ErrorPos(), 0);
}

}  // namespace
