// Evaluate's compact engine against the steps run one by one, and against the steps with the
// literal splicing reduction, on generated expressions: well-formed ones and ones broken at
// random. Every observable must agree: the outcome, the error fields (kept across a run of
// expressions on one evaluator, so that a success leaving the last failure is compared too), the
// names asked in their order, and the log.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "booleval_steps.h"
#include "not_sign.h"

namespace {

// How an evaluation is run.
enum class TPath { Compact, Steps, Splicing };

// An evaluator that records what its handlers see, and runs one path.
struct TObserved : TSteppedEvaluator {
  std::vector<std::string> events;  // "ask NAME" and "log LINE", in order

  explicit TObserved(int handler) {
    OnLog = [this](const std::string& line) { events.push_back("log " + line); };
    // 0: no handler; 1: answers by the name; 2: also aborts on some names.
    if (handler == 0) return;
    OnGetValue = [this, handler](const std::string& name, bool& abort, bool& value) {
      events.push_back("ask " + name + (abort ? " abort" : "") + (value ? "" : " false"));
      std::size_t sum = 0;
      for (const char c : name) sum += static_cast<unsigned char>(c);
      value = sum % 2 == 0;
      abort = handler == 2 && sum % 5 == 0;
    };
  }

  // "failed POS MESSAGE" or "True"/"False".
  std::string Run(const std::string& expression, TPath path) {
    bool result = true;
    bool failed = false;
    switch (path) {
      case TPath::Compact:
        failed = Evaluate(expression, result);
        break;
      case TPath::Steps:
        failed = EvaluateBySteps(expression, result);
        break;
      case TPath::Splicing: {
        result = false;
        std::string normalised;
        TTokenList list;
        failed = CheckBrackets(expression) || Normalise(expression, normalised) ||
                 Tokenise(normalised, list) || CheckSyntax(list) || ResolveVariables(list);
        if (!failed) {
          ReduceBySplicing(list, 0);
          result = IsTrueText(list.front().Value);
        }
        break;
      }
    }
    if (failed && result) return "a failure with the result true";
    // The error fields after every call, whatever it gave: a success must leave them alone.
    return (failed ? std::string("failed") : BoolToStr(result)) + " | " + std::to_string(ErrorPos()) + " " +
           ErrorMessage();
  }
};

class TGenerator {
 public:
  explicit TGenerator(std::uint32_t seed) : fRandom(seed) {}

  std::size_t Below(std::size_t n) { return fRandom() % n; }

  std::string Operand() {
    static const char* const kOperands[] = {"a",    "B",     "ab",   "Ab",    "c",
                                            "TRUE", "false", "tRuE", "trueX", "xy"};
    return kOperands[Below(10)];
  }

  std::string Expression(int depth) {
    std::string text;
    const std::size_t terms = 1 + Below(3);
    for (std::size_t t = 0; t < terms; ++t) {
      if (t > 0) text += Below(2) ? " & " : "^";
      if (Below(4) == 0) text += kNot;
      text += depth > 0 && Below(3) == 0 ? "(" + Expression(depth - 1) + ")" : Operand();
    }
    return text;
  }

  // A few random edits: a piece of the language, or a character outside it, inserted, or a
  // character removed.
  std::string Broken(std::string text) {
    static const char* const kPieces[] = {"(", ")",    "&", "^",  "\xAC", " ",
                                          "a", "TRUE", "1", "\t", "\xA0", "()"};
    const std::size_t edits = 1 + Below(3);
    for (std::size_t e = 0; e < edits; ++e) {
      const std::size_t at = Below(text.size() + 1);
      if (Below(3) == 0 && !text.empty()) {
        text.erase(std::min(at, text.size() - 1), 1);
      } else {
        text.insert(at, kPieces[Below(12)]);
      }
    }
    return text;
  }

 private:
  std::mt19937 fRandom;
};

TEST(Differential, EvaluateAgreesWithTheSteps) {
  TGenerator generator(20261215);
  for (int run = 0; run < 150; ++run) {
    // One sequence of expressions per run, on one evaluator per path and handler.
    std::vector<std::string> expressions;
    for (int i = 0; i < 20; ++i) {
      const std::string expression = generator.Expression(3);
      expressions.push_back(generator.Below(2) ? expression : generator.Broken(expression));
    }
    for (const int handler : {0, 1, 2}) {
      TObserved compact(handler), steps(handler), splicing(handler);
      for (const std::string& expression : expressions) {
        SCOPED_TRACE("[" + expression + "] with handler " + std::to_string(handler));
        const std::string want = splicing.Run(expression, TPath::Splicing);
        EXPECT_EQ(steps.Run(expression, TPath::Steps), want);
        EXPECT_EQ(compact.Run(expression, TPath::Compact), want);
        EXPECT_EQ(steps.events, splicing.events);
        EXPECT_EQ(compact.events, splicing.events);
      }
    }
  }
}

// Compile fails where Evaluate's checks fail, and otherwise its program is the one compiled from
// the checked token list, giving what Evaluate gives.
TEST(Differential, CompileAgreesWithEvaluateAndTheTokenList) {
  TGenerator generator(7);
  for (int i = 0; i < 1500; ++i) {
    const std::string fine = generator.Expression(3);
    const std::string expression = generator.Below(2) ? fine : generator.Broken(fine);
    SCOPED_TRACE("[" + expression + "]");
    TSteppedEvaluator evaluator;
    std::vector<std::string> asked;
    evaluator.OnGetValue = [&](const std::string& name, bool&, bool& value) {
      asked.push_back(name);
      value = name.size() % 2 == 1;
    };
    bool result = false;
    const bool failed = evaluator.Evaluate(expression, result);
    TSteppedEvaluator compiling;
    const std::optional<TCompiledExpression> compiled = compiling.Compile(expression);
    ASSERT_EQ(compiled.has_value(), !failed);
    if (failed) {
      EXPECT_EQ(compiling.ErrorPos(), evaluator.ErrorPos());
      EXPECT_EQ(compiling.ErrorMessage(), evaluator.ErrorMessage());
      continue;
    }
    std::string normalised;
    TTokenList list;
    ASSERT_FALSE(compiling.Normalise(expression, normalised) || compiling.Tokenise(normalised, list));
    const TCompiledExpression fromList = CompileTokenList(list);
    EXPECT_EQ(compiled->Variables(), fromList.Variables());
    EXPECT_EQ(compiled->Variables(), asked);
    ASSERT_EQ(compiled->Steps().size(), fromList.Steps().size());
    for (std::size_t k = 0; k < fromList.Steps().size(); ++k) {
      EXPECT_EQ(compiled->Steps()[k].Op, fromList.Steps()[k].Op) << k;
      EXPECT_EQ(compiled->Steps()[k].Operand, fromList.Steps()[k].Operand) << k;
    }
    std::vector<bool> values;
    for (const std::string& name : asked) values.push_back(name.size() % 2 == 1);
    EXPECT_EQ(compiled->Evaluate(values), result);
  }
}

}  // namespace
