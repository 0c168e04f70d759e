// The trace of an evaluation step by step: the steps of hand-checked expressions in the order of
// the literal reduction, each step's texts consistent with the one before, the value Evaluate
// gives, Evaluate's failures, and the refusal of expressions too long to read.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "booleval_steps.h"
#include "not_sign.h"

namespace {

// A trace as "after | part => value" per step, after the start.
std::vector<std::string> Written(const TEvaluationTrace& trace) {
  std::vector<std::string> steps = {trace.Start};
  for (const TEvaluationStep& step : trace.Steps)
    steps.push_back(step.Expression + " | " + step.Part + " => " + (step.Value ? "TRUE" : "FALSE"));
  return steps;
}

struct TTraceCase {
  std::string Expression;
  std::map<std::string, bool> Values;
  std::vector<std::string> Steps;  // as Written writes them
};

TEST(Trace, TakesTheStepsOfTheLiteralReduction) {
  const std::vector<TTraceCase> cases = {
      {"TRUE", {}, {"TRUE"}},
      {"a&b", {{"A", true}, {"B", false}}, {"TRUE & FALSE", "FALSE | TRUE & FALSE => FALSE"}},
      // The innermost pair, the last '(' first: groups go from right to left.
      {"((" + kNot + "false) ^ (false & false))",
       {},
       {"((" + kNot + "FALSE) ^ (FALSE & FALSE))", "((" + kNot + "FALSE) ^ FALSE) | (FALSE & FALSE) => FALSE",
        "(TRUE ^ FALSE) | (" + kNot + "FALSE) => TRUE", "TRUE | (TRUE ^ FALSE) => TRUE"}},
      {"(a & b) ^ (c & d)",
       {{"A", true}, {"B", true}, {"C", false}, {"D", true}},
       {"(TRUE & TRUE) ^ (FALSE & TRUE)", "(TRUE & TRUE) ^ FALSE | (FALSE & TRUE) => FALSE",
        "TRUE ^ FALSE | (TRUE & TRUE) => TRUE", "TRUE | TRUE ^ FALSE => TRUE"}},
      // AND before OR, NOT before AND, the leftmost first among equals.
      {"TRUE ^ TRUE & FALSE",
       {},
       {"TRUE ^ TRUE & FALSE", "TRUE ^ FALSE | TRUE & FALSE => FALSE", "TRUE | TRUE ^ FALSE => TRUE"}},
      {"FALSE & TRUE ^ TRUE & TRUE",
       {},
       {"FALSE & TRUE ^ TRUE & TRUE", "FALSE ^ TRUE & TRUE | FALSE & TRUE => FALSE",
        "FALSE ^ TRUE | TRUE & TRUE => TRUE", "TRUE | FALSE ^ TRUE => TRUE"}},
      {kNot + "a & " + kNot + "b",
       {{"A", true}, {"B", false}},
       {kNot + "TRUE & " + kNot + "FALSE", "FALSE & " + kNot + "FALSE | " + kNot + "TRUE => FALSE",
        "FALSE & TRUE | " + kNot + "FALSE => TRUE", "FALSE | FALSE & TRUE => FALSE"}},
      {"a ^ b ^ c",
       {{"A", false}, {"B", false}, {"C", true}},
       {"FALSE ^ FALSE ^ TRUE", "FALSE ^ TRUE | FALSE ^ FALSE => FALSE", "TRUE | FALSE ^ TRUE => TRUE"}},
      // A negated pair; a pair inside a pair; a pair around a lone constant is a step of its own.
      {kNot + "(" + kNot + "a)",
       {{"A", true}},
       {kNot + "(" + kNot + "TRUE)", kNot + "FALSE | (" + kNot + "TRUE) => FALSE",
        "TRUE | " + kNot + "FALSE => TRUE"}},
      {"(((a)))",
       {{"A", false}},
       {"(((FALSE)))", "((FALSE)) | (FALSE) => FALSE", "(FALSE) | (FALSE) => FALSE",
        "FALSE | (FALSE) => FALSE"}},
      {"(TRUE) & a",
       {{"A", true}},
       {"(TRUE) & TRUE", "TRUE & TRUE | (TRUE) => TRUE", "TRUE | TRUE & TRUE => TRUE"}},
      // The slice inside the pair reduced at depth 2, then the rest of the pair with its brackets.
      {"(a ^ b & c)",
       {{"A", false}, {"B", true}, {"C", true}},
       {"(FALSE ^ TRUE & TRUE)", "(FALSE ^ TRUE) | TRUE & TRUE => TRUE", "TRUE | (FALSE ^ TRUE) => TRUE"}},
      {"x & (y ^ (z))",
       {{"X", true}, {"Y", false}, {"Z", false}},
       {"TRUE & (FALSE ^ (FALSE))", "TRUE & (FALSE ^ FALSE) | (FALSE) => FALSE",
        "TRUE & FALSE | (FALSE ^ FALSE) => FALSE", "FALSE | TRUE & FALSE => FALSE"}},
  };
  for (const TTraceCase& test : cases) {
    SCOPED_TRACE(test.Expression);
    TSteppedEvaluator evaluator;
    const TEvaluationTrace trace = evaluator.Trace(test.Expression, test.Values);
    ASSERT_EQ(trace.Status, TTraceStatus::DONE) << evaluator.ErrorMessage();
    EXPECT_EQ(Written(trace), test.Steps);
  }
}

TEST(Trace, LinesAlignTheExpressionsAndShowWhatWasReduced) {
  TSteppedEvaluator evaluator;
  const TEvaluationTrace trace =
      evaluator.Trace(kNot + "a & (b ^ c)", {{"A", false}, {"B", true}, {"C", false}});
  const std::vector<std::string> want = {
      kNot + "FALSE & (TRUE ^ FALSE)",
      kNot + "FALSE & TRUE            (TRUE ^ FALSE)  =>  TRUE",
      "TRUE & TRUE              " + kNot + "FALSE  =>  TRUE",
      "TRUE                     TRUE & TRUE  =>  TRUE",
  };
  EXPECT_EQ(TraceLines(trace), want);
  EXPECT_TRUE(TraceLines(TEvaluationTrace{}).empty());
}

class TTraceGenerator {
 public:
  explicit TTraceGenerator(std::uint32_t seed) : fRandom(seed) {}

  std::size_t Below(std::size_t n) { return fRandom() % n; }

  std::string Expression(int depth) {
    static const char* const kOperands[] = {"a", "B", "ab", "c", "TRUE", "false", "xy"};
    std::string text;
    const std::size_t terms = 1 + Below(4);
    for (std::size_t t = 0; t < terms; ++t) {
      if (t > 0) text += Below(2) ? " & " : "^";
      if (Below(4) == 0) text += kNot;
      text += depth > 0 && Below(3) == 0 ? "(" + Expression(depth - 1) + ")" : kOperands[Below(7)];
    }
    return text;
  }

  // One piece of the language, or a character outside it, put in somewhere.
  std::string Broken(std::string text) {
    static const char* const kPieces[] = {"(", ")", "&", "^", "\xAC", " ", "1", "()"};
    text.insert(Below(text.size() + 1), kPieces[Below(8)]);
    return text;
  }

 private:
  std::mt19937 fRandom;
};

// Answers by the name, as a function of it, and records the names asked.
TGetValueEvent Answers(std::vector<std::string>& asked, std::uint32_t salt) {
  return [&asked, salt](const std::string& name, bool& abort, bool& value) {
    asked.push_back(name);
    std::uint32_t sum = salt;
    for (const char c : name) sum = sum * 31 + static_cast<unsigned char>(c);
    value = sum % 2 == 0;
    abort = sum % 11 == 0;
  };
}

// Each step replaces its part, where it stood, by its value; the part has that value, and every
// expression of the trace the value of the whole. The last is the value Evaluate gives.
TEST(Trace, EveryStepKeepsTheValueAndEndsInEvaluatesResult) {
  TTraceGenerator generator(20270103);
  for (int i = 0; i < 400; ++i) {
    const std::string expression = generator.Expression(3);
    const std::uint32_t salt = static_cast<std::uint32_t>(generator.Below(1000));
    SCOPED_TRACE(expression + " salt " + std::to_string(salt));
    std::vector<std::string> tracedAsked, evaluatedAsked;
    TSteppedEvaluator tracer;
    tracer.OnGetValue = Answers(tracedAsked, salt);
    TBooleanEvaluator evaluator;
    evaluator.OnGetValue = Answers(evaluatedAsked, salt);
    bool want = false;
    const bool failed = evaluator.Evaluate(expression, want);
    const TEvaluationTrace trace = tracer.Trace(expression);
    EXPECT_EQ(tracedAsked, evaluatedAsked);
    if (failed) {
      EXPECT_EQ(trace.Status, TTraceStatus::FAILED);
      EXPECT_EQ(tracer.ErrorPos(), evaluator.ErrorPos());
      EXPECT_EQ(tracer.ErrorMessage(), evaluator.ErrorMessage());
      continue;
    }
    ASSERT_EQ(trace.Status, TTraceStatus::DONE);
    EXPECT_EQ(trace.Result, want);
    const std::string& last = trace.Steps.empty() ? trace.Start : trace.Steps.back().Expression;
    EXPECT_EQ(last, want ? "TRUE" : "FALSE");
    for (std::size_t s = 0; s < trace.Steps.size(); ++s) {
      const TEvaluationStep& step = trace.Steps[s];
      const std::string& before = trace.Before(s);
      ASSERT_LE(static_cast<std::size_t>(step.PartStart) + step.Part.size(), before.size());
      EXPECT_EQ(before.substr(static_cast<std::size_t>(step.PartStart), step.Part.size()), step.Part);
      const std::string word = step.Value ? "TRUE" : "FALSE";
      EXPECT_EQ(step.Expression,
                before.substr(0, static_cast<std::size_t>(step.PartStart)) + word +
                    before.substr(static_cast<std::size_t>(step.PartStart) + step.Part.size()));
      EXPECT_EQ(step.ValueStart, step.PartStart);
      bool partValue = false, wholeValue = false;
      TBooleanEvaluator check;
      ASSERT_FALSE(check.Evaluate(step.Part, partValue)) << step.Part;
      EXPECT_EQ(partValue, step.Value) << step.Part;
      ASSERT_FALSE(check.Evaluate(step.Expression, wholeValue)) << step.Expression;
      EXPECT_EQ(wholeValue, want) << step.Expression;
    }
  }
}

TEST(Trace, FailsAsEvaluateFails) {
  TTraceGenerator generator(5);
  std::vector<std::string> expressions = {"",     " a", "a &", "(a", "a)", "a & 1", "()", kNot + kNot + "a",
                                          "a & b"};
  for (int i = 0; i < 300; ++i) expressions.push_back(generator.Broken(generator.Expression(2)));
  for (const std::string& expression : expressions) {
    SCOPED_TRACE("[" + expression + "]");
    // No handler: the evaluator's failure for an unassigned OnGetValue.
    TSteppedEvaluator tracer;
    TBooleanEvaluator evaluator;
    bool result = false;
    const bool failed = evaluator.Evaluate(expression, result);
    const TEvaluationTrace trace = tracer.Trace(expression);
    EXPECT_EQ(trace.Status, failed ? TTraceStatus::FAILED : TTraceStatus::DONE);
    EXPECT_EQ(tracer.ErrorPos(), evaluator.ErrorPos());
    EXPECT_EQ(tracer.ErrorMessage(), evaluator.ErrorMessage());
    if (!failed) {
      EXPECT_EQ(trace.Result, result);
    }
  }
}

TEST(Trace, ValuesFromAMap) {
  TSteppedEvaluator tracer;
  tracer.OnGetValue = [](const std::string&, bool& abort, bool&) { abort = true; };  // never asked
  TEvaluationTrace trace = tracer.Trace("a ^ B", {{"A", false}, {"B", true}});
  ASSERT_EQ(trace.Status, TTraceStatus::DONE);
  EXPECT_TRUE(trace.Result);
  // A name the map does not hold: as with no handler assigned, at its first occurrence.
  trace = tracer.Trace("a ^ b & c ^ c", {{"A", false}, {"B", true}});
  EXPECT_EQ(trace.Status, TTraceStatus::FAILED);
  EXPECT_EQ(tracer.ErrorPos(), 9);
  EXPECT_EQ(tracer.ErrorMessage(), "Event unassigned! Unable to obtain variable value at 9");
  // The handler is the caller's again.
  bool result = true;
  EXPECT_TRUE(tracer.EvaluateBySteps("a", result));
  EXPECT_EQ(tracer.ErrorMessage(), "User requested abort whilst obtaining value 1");
}

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// Up to kMostTraceSteps steps are shown; one more is refused before any value is asked, however
// the steps are made up: operators, pairs around a constant, or both.
TEST(Trace, RefusesMoreStepsThanCanBeRead) {
  struct TShape {
    std::string Name;
    std::string (*Make)(std::size_t steps);  // an expression of exactly that many steps
  };
  const std::vector<TShape> shapes = {
      {"flat", [](std::size_t steps) { return "a" + Repeated(" & a", steps); }},
      {"nested pairs", [](std::size_t steps) { return Repeated("(", steps) + "a" + Repeated(")", steps); }},
      // Each pair holds a NOT but the innermost, which holds a lone constant.
      {"negated pairs",
       [](std::size_t steps) { return Repeated(kNot + "(", steps - 1) + "a" + Repeated(")", steps - 1); }},
      // Two steps a group, the OR taking its pair along; then one step a pair around b.
      {"groups",
       [](std::size_t steps) {
         const std::string tail = steps % 2 ? "(b)" : "((b))";
         return Repeated("(a ^ b) & ", (steps - (steps % 2 ? 1 : 2)) / 2) + tail;
       }},
  };
  const std::size_t most = static_cast<std::size_t>(kMostTraceSteps);
  for (const TShape& shape : shapes) {
    SCOPED_TRACE(shape.Name);
    int asked = 0;
    TSteppedEvaluator tracer;
    tracer.OnGetValue = [&asked](const std::string&, bool&, bool& value) {
      ++asked;
      value = false;
    };
    const TEvaluationTrace fits = tracer.Trace(shape.Make(most));
    ASSERT_EQ(fits.Status, TTraceStatus::DONE) << tracer.ErrorMessage();
    EXPECT_EQ(fits.Steps.size(), most);
    asked = 0;
    const TEvaluationTrace refused = tracer.Trace(shape.Make(most + 1));
    EXPECT_EQ(refused.Status, TTraceStatus::TOO_LONG);
    EXPECT_EQ(refused.Note, "Too long to show step by step: more than 2000 steps");
    EXPECT_TRUE(refused.Steps.empty());
    EXPECT_EQ(asked, 0);
  }
}

// Ten megabytes: refused in one pass, or failed where Evaluate fails, without a token list.
TEST(Trace, LongExpressionsAreRefusedOrFailAsEvaluateFails) {
  TSteppedEvaluator tracer;
  const std::string flat = "a" + Repeated(" & a", 2'500'000);
  EXPECT_EQ(tracer.Trace(flat).Status, TTraceStatus::TOO_LONG);
  const std::string deep = Repeated("(", 5'000'000) + "a" + Repeated(")", 5'000'000);
  EXPECT_EQ(tracer.Trace(deep).Status, TTraceStatus::TOO_LONG);
  TBooleanEvaluator evaluator;
  bool result = false;
  const std::string broken = flat + " & 1";
  ASSERT_TRUE(evaluator.Evaluate(broken, result));
  EXPECT_EQ(tracer.Trace(broken).Status, TTraceStatus::FAILED);
  EXPECT_EQ(tracer.ErrorPos(), evaluator.ErrorPos());
  EXPECT_EQ(tracer.ErrorMessage(), evaluator.ErrorMessage());
  // A short expression of long names: the names are never copied step by step.
  const std::string name(20'000, 'n');
  const TEvaluationTrace trace =
      tracer.Trace(Repeated("(" + name + " & ", 500) + name + Repeated(")", 500), {{UpperCase(name), true}});
  ASSERT_EQ(trace.Status, TTraceStatus::DONE);
  EXPECT_EQ(trace.Steps.size(), 500u);
  EXPECT_EQ(trace.Start.size(), 500 * 8 + 4 + 500u);
}

}  // namespace
