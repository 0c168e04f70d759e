// The evaluator object: results, the error fields, events and variable binding.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include "booleval_steps.h"
#include "not_sign.h"

namespace {

using ::testing::ElementsAre;

// An evaluator whose OnGetValue answers from a table (unknown names: the handler changes nothing)
// and records the questions, and whose OnLog records the lines. Run evaluates with Evaluate, or with
// the steps one by one when bySteps is set.
struct Recorder {
  TSteppedEvaluator evaluator;
  bool bySteps = false;
  std::map<std::string, bool> answers;
  // Compared with the name as the evaluator passes it, which is in capitals: abortOn has to be "B"
  // to catch a variable written b.
  std::string abortOn;
  std::vector<std::string> asked;
  std::vector<std::string> logged;

  // Both handlers capture this, so a Recorder has to stay where it was built. The handlers of a
  // copy would still write to the asked and logged of the first object.
  Recorder() {
    evaluator.OnLog = [this](const std::string& line) { logged.push_back(line); };
    evaluator.OnGetValue = [this](const std::string& name, bool& abort, bool& value) {
      // abort and value arrive preset to false and true, and these checks hold the evaluator to
      // it. A name missing from answers therefore binds true.
      EXPECT_FALSE(abort);
      EXPECT_TRUE(value);
      asked.push_back(name);
      if (name == abortOn) abort = true;
      if (const auto found = answers.find(name); found != answers.end()) value = found->second;
    };
  }
  // The result, or a failure as "failed: <pos> <message>".
  std::string Run(const std::string& expression) {
    bool result = false;
    // Both calls return true for a failure and false for success; the value itself comes back
    // through result.
    if (bySteps ? evaluator.EvaluateBySteps(expression, result) : evaluator.Evaluate(expression, result)) {
      EXPECT_FALSE(result);
      return "failed: " + std::to_string(evaluator.ErrorPos()) + " " + evaluator.ErrorMessage();
    }
    return BoolToStr(result);
  }
};

TEST(Evaluator, NewEvaluatorHasNoErrorAndNoEvents) {
  TSteppedEvaluator evaluator;
  EXPECT_EQ(evaluator.ErrorPos(), 0);
  EXPECT_EQ(evaluator.ErrorMessage(), "");
  EXPECT_TRUE(evaluator.Tokens().empty());
  EXPECT_FALSE(evaluator.OnLog);
  EXPECT_FALSE(evaluator.OnGetValue);
  evaluator.Log("nobody listens");  // must not fail without a handler
}

TEST(Evaluator, ResultsOfConstantExpressions) {
  struct Row {
    std::string expression;
    std::string outcome;
  };
  // "^" is OR here and "&" is AND. The row TRUE ^ TRUE & FALSE tells the precedence apart: AND
  // first gives TRUE ^ FALSE, which is True, while plain left to right would give TRUE & FALSE,
  // which is False.
  const Row rows[] = {
      {"TRUE", "True"},
      {"true", "True"},
      {"False", "False"},
      {kNot + "TRUE", "False"},
      {"((" + kNot + "false) ^ (false & false))", "True"},
      {"TRUE ^ TRUE & FALSE", "True"},  // AND before OR
      {"FALSE & TRUE ^ TRUE & TRUE", "True"},
      {kNot + "TRUE & FALSE", "False"},  // NOT before AND
      {kNot + "(TRUE & FALSE)", "True"},
      {kNot + "(" + kNot + "TRUE)", "True"},
      {"(TRUE)", "True"},
      {"(((FALSE)))", "False"},
      {"(TRUE ^ FALSE & FALSE)", "True"},
      {"FALSE^FALSE^FALSE^TRUE", "True"},
      {"TRUE&TRUE&TRUE&FALSE", "False"},
      {"(FALSE ^ TRUE) & (" + kNot + "FALSE ^ FALSE)", "True"},
      {"TRUE & (FALSE ^ (TRUE & " + kNot + "(FALSE ^ TRUE)))", "False"},
  };
  for (const Row& row : rows) {
    Recorder r;
    EXPECT_EQ(r.Run(row.expression), row.outcome) << row.expression;
    EXPECT_TRUE(r.asked.empty());
    EXPECT_TRUE(r.logged.empty()) << "a well-formed list trips no guard";
  }
}

// Precedence by equivalence with the bracketed form, over every assignment of three variables.
TEST(Evaluator, PrecedenceMatchesTheBracketedForm) {
  const std::pair<std::string, std::string> pairs[] = {
      {"A ^ B & C", "A ^ (B & C)"},
      {"A & B ^ C", "(A & B) ^ C"},
      {kNot + "A & B", "(" + kNot + "A) & B"},
      {kNot + "A ^ B", "(" + kNot + "A) ^ B"},
      {"A & " + kNot + "B ^ C", "(A & (" + kNot + "B)) ^ C"},
      {"A ^ B ^ C", "(A ^ B) ^ C"},
  };
  for (const auto& [plain, bracketed] : pairs) {
    // Each of the three low bits sets one variable. With bits 1, A is true and B and C are false:
    // A ^ (B & C) is True where (A ^ B) & C would be False, so a wrong grouping shows.
    for (int bits = 0; bits < 8; ++bits) {
      Recorder r;
      r.answers = {{"A", (bits & 1) != 0}, {"B", (bits & 2) != 0}, {"C", (bits & 4) != 0}};
      EXPECT_EQ(r.Run(plain), r.Run(bracketed)) << plain << " with " << bits;
    }
  }
}

// The error fields are written on a failure and not cleared by a success, so a caller has to look
// at the return value first and read them only after a true.
TEST(Evaluator, ASuccessKeepsTheLastFailure) {
  Recorder r;
  EXPECT_EQ(r.Run("A1"), "failed: 2 Syntax error at 2");
  EXPECT_EQ(r.Run("TRUE"), "True");
  EXPECT_EQ(r.evaluator.ErrorPos(), 2);
  EXPECT_EQ(r.evaluator.ErrorMessage(), "Syntax error at 2");
  // -1 is no place in the text: the whitespace failure names no character. For "((" the field says
  // 2, the last character, while the message says 3, one past it.
  EXPECT_EQ(r.Run(" A"), "failed: -1 Leading or trailing whitespace detected");
  EXPECT_EQ(r.Run("(("), "failed: 2 Unmatched Parenthesis error at 3");
}

TEST(Evaluator, RepeatedEvaluationStartsAfresh) {
  for (const bool bySteps : {false, true}) {
    Recorder r;
    r.bySteps = bySteps;
    r.answers = {{"A", false}};
    EXPECT_EQ(r.Run("A ^ " + kNot + "A"), "True");
    EXPECT_EQ(r.Run("A ^ " + kNot + "A"), "True");
    EXPECT_THAT(r.asked, ElementsAre("A", "A")) << "every evaluation asks again";
    if (bySteps) {
      ASSERT_EQ(r.evaluator.Tokens().size(), 1u);
    }
  }
}

TEST(Evaluator, EndStateIsOneConstToken) {
  Recorder r;
  r.bySteps = true;
  r.answers = {{"A", false}};
  // Brackets around one operand hand the bound token itself back.
  EXPECT_EQ(r.Run("(((a)))"), "False");
  // The a stands behind three brackets, at position 4 with length 1. The token keeps its own name,
  // in capitals, and takes the answer as its value.
  EXPECT_THAT(r.evaluator.Tokens(), ElementsAre(MakeToken("A", "FALSE", 4, 1, TTokenKind::CONST)));
  EXPECT_EQ(r.Run("true"), "True");
  EXPECT_THAT(r.evaluator.Tokens(), ElementsAre(MakeToken("TRUE", "TRUE", 1, 4, TTokenKind::CONST)));
  // Any operator leaves a result token, in capitals.
  EXPECT_EQ(r.Run("(A & TRUE) ^ A"), "False");
  ASSERT_EQ(r.evaluator.Tokens().size(), 1u);
  EXPECT_EQ(r.evaluator.Tokens()[0].Value, "FALSE");
  EXPECT_EQ(r.evaluator.Tokens()[0].Kind, TTokenKind::CONST);
}

TEST(Binding, AsksOncePerNameInOrderOfFirstOccurrence) {
  struct Row {
    std::string expression;
    std::vector<std::string> asked;
  };
  // Names are compared whole and without regard to case: a & A is one question, A & AB two, and
  // TRUEX is a name although it begins with TRUE. The last row shows that the order is that of the
  // text, not of evaluation: x & z is innermost, yet Z and Y are asked first.
  const Row rows[] = {
      {"TRUE & FALSE", {}},      {"a & A", {"A"}},
      {"A ^ B ^ A", {"A", "B"}}, {"B & A", {"B", "A"}},
      {"A & AB", {"A", "AB"}},   {"b & A ^ B & " + kNot + "a", {"B", "A"}},
      {"TRUEX", {"TRUEX"}},      {"(z & (y ^ (x & z)) ^ y)", {"Z", "Y", "X"}},
  };
  for (const Row& row : rows) {
    Recorder r;
    r.Run(row.expression);
    EXPECT_EQ(r.asked, row.asked) << row.expression;
  }
}

TEST(Binding, BindsEveryOccurrenceToItsAnswer) {
  Recorder r;
  r.answers = {{"B", false}, {"A", true}};
  TTokenList list;
  ASSERT_FALSE(r.evaluator.Tokenise("B & A ^ B & " + kNot + "A", list));
  ASSERT_FALSE(r.evaluator.ResolveVariables(list));
  std::vector<std::string> values;
  for (const TToken& token : list) values.push_back(token.Value);
  EXPECT_THAT(values, ElementsAre("FALSE", "&", "TRUE", "^", "FALSE", "&", kNot, "TRUE"));
  // Token 4 is the second B, at character 9. Its value and kind change when B is answered,
  // although the question came from the first B at character 1.
  EXPECT_EQ(list[4], MakeToken("B", "FALSE", 9, 1, TTokenKind::CONST)) << "name and place are kept";
}

TEST(Binding, AbortEndsTheScanWithTheNamesAskedSoFarBound) {
  Recorder r;
  r.answers = {{"B", false}};
  r.abortOn = "A";
  TTokenList list;
  // B at 1 is answered and bound at tokens 0 and 4. A at 5 is then aborted, so tokens 2 and 7 stay
  // VAR, and so does C at token 9, which the scan does not reach.
  ASSERT_FALSE(r.evaluator.Tokenise("B & A ^ B & " + kNot + "A ^ C", list));
  EXPECT_TRUE(r.evaluator.ResolveVariables(list));
  EXPECT_EQ(r.evaluator.ErrorPos(), 5);
  EXPECT_EQ(r.evaluator.ErrorMessage(), "User requested abort whilst obtaining value 5");
  EXPECT_THAT(r.asked, ElementsAre("B", "A"));
  EXPECT_EQ(list[0].Kind, TTokenKind::CONST);
  EXPECT_EQ(list[4].Kind, TTokenKind::CONST) << "the later B was bound with the first";
  EXPECT_EQ(list[2].Kind, TTokenKind::VAR);
  EXPECT_EQ(list[7].Kind, TTokenKind::VAR);
  EXPECT_EQ(list[9].Kind, TTokenKind::VAR);
}

TEST(Binding, Failures) {
  struct Row {
    std::string expression;
    bool assigned;
    std::string abortOn;
    std::string outcome;
  };
  // The handler is needed as soon as there is a variable and not before: constants evaluate
  // without one. Positions point at the first occurrence of the name, so A & (B ^ b) fails at 6
  // and not at 10.
  const Row rows[] = {
      {"TRUE & FALSE", false, "", "False"},
      {"A", false, "", "failed: 1 Event unassigned! Unable to obtain variable value at 1"},
      {"TRUE & x", false, "", "failed: 8 Event unassigned! Unable to obtain variable value at 8"},
      {"A", true, "A", "failed: 1 User requested abort whilst obtaining value 1"},
      {"A & B", true, "B", "failed: 5 User requested abort whilst obtaining value 5"},
      {"A & (B ^ b)", true, "B", "failed: 6 User requested abort whilst obtaining value 6"},
      {"A", true, "", "True"},  // a handler that changes nothing binds true
  };
  for (const Row& row : rows) {
    Recorder r;
    r.abortOn = row.abortOn;
    if (!row.assigned) r.evaluator.OnGetValue = nullptr;
    EXPECT_EQ(r.Run(row.expression), row.outcome) << row.expression;
  }
}

TEST(Binding, NoFurtherNameIsAskedAfterAnAbort) {
  Recorder r;
  r.abortOn = "A";
  EXPECT_EQ(r.Run("A & B & C"), "failed: 1 User requested abort whilst obtaining value 1");
  EXPECT_THAT(r.asked, ElementsAre("A"));
}

TEST(Binding, ValuesAreReadWhenAsked) {
  // The same handler object gives a different answer on each evaluation.
  TBooleanEvaluator evaluator;
  bool next = false;
  evaluator.OnGetValue = [&](const std::string&, bool&, bool& value) { value = next; };
  bool result = true;
  EXPECT_FALSE(evaluator.Evaluate("P ^ P", result));
  EXPECT_FALSE(result);
  next = true;
  EXPECT_FALSE(evaluator.Evaluate("P ^ P", result));
  EXPECT_TRUE(result);
}

TEST(Binding, AHandlerMayReplaceItselfMidEvaluation) {
  TBooleanEvaluator evaluator;
  std::vector<std::string> asked;
  evaluator.OnGetValue = [&](const std::string& name, bool&, bool& value) {
    asked.push_back(name);
    value = false;
    // Assigning to the std::function that is running may destroy this closure, so the assignment
    // comes last and nothing captured is read after it. The new handler answers the next name: A
    // is FALSE, B keeps the preset TRUE, and the OR is True.
    evaluator.OnGetValue = [&](const std::string& later, bool&, bool&) { asked.push_back("2:" + later); };
  };
  bool result = false;
  EXPECT_FALSE(evaluator.Evaluate("A ^ B", result));
  EXPECT_TRUE(result);
  EXPECT_THAT(asked, ElementsAre("A", "2:B"));
}

TEST(Binding, AnExceptionFromTheHandlerPassesOutAndLeavesTheErrorFields) {
  Recorder r;
  EXPECT_EQ(r.Run("A1"), "failed: 2 Syntax error at 2");
  r.evaluator.OnGetValue = [](const std::string&, bool&, bool&) { throw std::runtime_error("boom"); };
  // Starting from true shows that Evaluate has put false in result by the time the exception
  // leaves it; otherwise the caller would be left with an old true.
  bool result = true;
  EXPECT_THROW(r.evaluator.Evaluate("A & B", result), std::runtime_error);
  EXPECT_FALSE(result);
  EXPECT_EQ(r.evaluator.ErrorPos(), 2);
  EXPECT_EQ(r.evaluator.ErrorMessage(), "Syntax error at 2");
}

// A handler that calls its own evaluator again gets std::logic_error from that call, and the call
// in progress goes on as if nothing had happened. The long names are there for AddressSanitizer:
// an inner call that went ahead would free the text that the outer one is binding from.
TEST(Reentrancy, ANestedCallIsRefusedAndTheOuterCallGoesOn) {
  // Forty characters do not fit the small in-object buffer of the common std::string
  // implementations, so the text lies on the heap, where a read after it was freed can be
  // detected.
  const std::string a(40, 'A');
  const std::string b(40, 'B');
  const std::string expression = a + " & " + b;
  using TNested = std::function<void(TSteppedEvaluator&)>;
  const std::pair<const char*, TNested> nestedCalls[] = {
      {"Evaluate",
       [](TSteppedEvaluator& e) {
         bool inner = false;
         e.Evaluate("x ^ y", inner);
       }},
      {"Compile", [](TSteppedEvaluator& e) { e.Compile("x ^ y"); }},
      {"DumpTokens", [](TSteppedEvaluator& e) { e.DumpTokens("x ^ y"); }},
      {"EvaluateBySteps",
       [](TSteppedEvaluator& e) {
         bool inner = false;
         e.EvaluateBySteps("x ^ y", inner);
       }},
  };
  for (const bool bySteps : {false, true}) {
    for (const auto& nestedCall : nestedCalls) {
      const TNested& nested = nestedCall.second;
      SCOPED_TRACE(std::string(nestedCall.first) +
                   (bySteps ? " inside EvaluateBySteps" : " inside Evaluate"));
      TSteppedEvaluator evaluator;
      std::vector<std::string> asked;
      int refused = 0;
      evaluator.OnGetValue = [&](const std::string& variable, bool&, bool& value) {
        asked.push_back(variable);
        value = variable == a;
        // The nested call waits for the second name. By then a is bound to TRUE, so an inner run
        // that overwrote the outer state would have something to damage.
        if (variable != b) return;
        try {
          nested(evaluator);
        } catch (const std::logic_error&) {
          ++refused;
        }
      };
      bool result = true;
      const bool failed =
          bySteps ? evaluator.EvaluateBySteps(expression, result) : evaluator.Evaluate(expression, result);
      EXPECT_FALSE(failed);
      EXPECT_FALSE(result) << "TRUE & FALSE";
      EXPECT_EQ(refused, 1);
      EXPECT_THAT(asked, ElementsAre(a, b));
      EXPECT_EQ(evaluator.ErrorPos(), 0);
      EXPECT_EQ(evaluator.ErrorMessage(), "");
    }
  }
}

TEST(Reentrancy, ARefusalThatPassesOutLeavesTheEvaluatorUsable) {
  TBooleanEvaluator evaluator;
  // The refusal covers both events: here the nested call comes from OnLog, below it comes from
  // OnGetValue. Neither handler catches, so the exception leaves the outer call as well.
  evaluator.OnLog = [&](const std::string&) { evaluator.DumpTokens("a"); };
  EXPECT_THROW(evaluator.DumpTokens("a & b"), std::logic_error);
  evaluator.OnGetValue = [&](const std::string&, bool&, bool&) {
    bool inner = false;
    evaluator.Evaluate("TRUE", inner);
  };
  bool result = true;
  EXPECT_THROW(evaluator.Evaluate("a", result), std::logic_error);
  EXPECT_FALSE(result);
  // The evaluator has to stop counting as busy when an exception unwinds it, or this call would be
  // refused too. TRUE has no variable, so the handler that nests is not run.
  EXPECT_FALSE(evaluator.Evaluate("TRUE", result));
  EXPECT_TRUE(result);
  evaluator.OnGetValue = nullptr;
  EXPECT_TRUE(evaluator.Evaluate("a", result));
  EXPECT_EQ(evaluator.ErrorMessage(), "Event unassigned! Unable to obtain variable value at 1");
}

// Another evaluator is a separate object: a handler may use one freely.
TEST(Reentrancy, AHandlerMayUseAnotherEvaluator) {
  TBooleanEvaluator outer;
  TBooleanEvaluator helper;
  // helper writes its result straight into the value of the outer question. A gets FALSE and B
  // gets TRUE, and their OR is True. ASSERT_FALSE can stand here because the lambda returns
  // nothing; on failure it leaves just the handler, not the test.
  outer.OnGetValue = [&](const std::string& name, bool&, bool& value) {
    ASSERT_FALSE(helper.Evaluate(name == "A" ? "FALSE" : "TRUE", value));
  };
  bool result = false;
  EXPECT_FALSE(outer.Evaluate("a ^ b", result));
  EXPECT_TRUE(result);
}

TEST(Logging, DumpTokensLogsTheCheckedTokensBeforeBinding) {
  Recorder r;
  // Each line holds name, value, position, length and kind. The variables still show their own
  // name as value and the kind VAR, since no question has been asked; true, at 11 with length 4,
  // is the one CONST.
  ASSERT_FALSE(r.evaluator.DumpTokens("b & " + kNot + "(a ^ true)"));
  EXPECT_TRUE(r.asked.empty());
  EXPECT_THAT(r.logged, ElementsAre("\"B\", \"B\", 1, 1, VAR", "\"&\", \"&\", 3, 1, INFIXOP",
                                    "\"\xAC\", \"\xAC\", 5, 1, PREFIXOP", "\"(\", \"(\", 6, 1, BO",
                                    "\"A\", \"A\", 7, 1, VAR", "\"^\", \"^\", 9, 1, INFIXOP",
                                    "\"TRUE\", \"TRUE\", 11, 4, CONST", "\")\", \")\", 15, 1, BC"));
  // A failure logs nothing and reports as Evaluate does.
  r.logged.clear();
  EXPECT_TRUE(r.evaluator.DumpTokens("a b"));
  EXPECT_TRUE(r.logged.empty());
  EXPECT_EQ(r.evaluator.ErrorPos(), 3);
  EXPECT_EQ(r.evaluator.ErrorMessage(), "Syntax error at 3");
}

TEST(Logging, DumpTokenArray) {
  Recorder r;
  // An empty list gives one line of its own instead of silence, so a reader of the log can tell it
  // from a call that was not made.
  r.evaluator.DumpTokenArray({});
  EXPECT_THAT(r.logged, ElementsAre("DumpTokenArray FAILED: Empty list"));
  r.logged.clear();
  TTokenList list;
  ASSERT_FALSE(r.evaluator.Tokenise("A&B", list));
  r.evaluator.DumpTokenArray(list);
  EXPECT_THAT(r.logged, ElementsAre("\"A\", \"A\", 1, 1, VAR", "\"&\", \"&\", 2, 1, INFIXOP",
                                    "\"B\", \"B\", 3, 1, VAR"));
}

}  // namespace
