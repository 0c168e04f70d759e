// The input checks: which fault is reported, where, and in which words.
#include <gtest/gtest.h>

#include "booleval_steps.h"
#include "not_sign.h"

namespace {

// One rejected expression with the exact error fields it must leave behind.
struct Failure {
  std::string expression;
  // Counted from 1 in bytes. Whitespace at either end gives -1 and an empty expression 0. For an
  // unmatched '(' it is the length of the text, while the message names the place after it: "((A)"
  // gives 4 here and 5 in the message.
  int errorPos;
  std::string message;
};

// Each row fails; the order of the steps decides which fault is reported when there are several.
const Failure kFailures[] = {
    {")(", 1, "Parenthesis error at 1"},
    {"(A))(", 4, "Parenthesis error at 4"},
    {"1 )", 3, "Parenthesis error at 3"},
    {"(", 1, "Unmatched Parenthesis error at 2"},
    {"((A)", 4, "Unmatched Parenthesis error at 5"},
    {" (A", 3, "Unmatched Parenthesis error at 4"},
    {"((\x01", 3, "Unmatched Parenthesis error at 4"},
    {" A", -1, "Leading or trailing whitespace detected"},
    {"A# ", -1, "Leading or trailing whitespace detected"},
    {" ", -1, "Leading or trailing whitespace detected"},
    {"A\n", -1, "Leading or trailing whitespace detected"},
    {std::string("\0A", 2), -1, "Leading or trailing whitespace detected"},
    {"A1", 2, "Syntax error at 2"},
    {"FALSE1", 6, "Syntax error at 6"},
    {"A\tB", 2, "Syntax error at 2"},
    {"\xA0"
     "A",
     1, "Syntax error at 1"},
    {std::string("A\0B", 3), 2, "Syntax error at 2"},
    {"A_B", 2, "Syntax error at 2"},
    {"\xE9t\xE9", 1, "Syntax error at 1"},
    {"A & B |", 7, "Syntax error at 7"},
    {"&&", 1, "Syntax error at 1"},
    {"& A", 1, "Syntax error at 1"},
    {"A &", 3, "Syntax error at 3"},
    {kNot, 1, "Syntax error at 1"},
    {kNot + kNot + "A", 2, "Syntax error at 2"},
    {"A B", 3, "Syntax error at 3"},
    {"A B &", 5, "Syntax error at 5"},
    {"A" + kNot + "B", 2, "Syntax error at 2"},
    {"()", 2, "Syntax error at 2"},
    {"(A)(B)", 4, "Syntax error at 4"},
    {"(A)B", 4, "Syntax error at 4"},
    {"(A &)", 5, "Syntax error at 5"},
    {"A & ()", 6, "Syntax error at 6"},
    {kNot + "A B", 4, "Syntax error at 4"},
    {"A ^^ B", 4, "Syntax error at 4"},
    {"TRUE FALSE", 6, "Syntax error at 6"},
    {"", 0, "Empty expression detected"},
};

// Each row gets a fresh evaluator, so no error field can be left over from the row before.
TEST(Checks, FailuresReportTheirPositionAndMessage) {
  for (const Failure& row : kFailures) {
    SCOPED_TRACE("expression: [" + row.expression + "]");
    TBooleanEvaluator evaluator;
    int asked = 0;
    // The handler only counts its calls, which shows that the checks finish before any variable is
    // resolved.
    evaluator.OnGetValue = [&](const std::string&, bool&, bool&) { ++asked; };
    // Starts as true so that the later EXPECT_FALSE proves a failing Evaluate writes false itself.
    bool result = true;
    EXPECT_TRUE(evaluator.Evaluate(row.expression, result));
    EXPECT_FALSE(result);
    EXPECT_EQ(evaluator.ErrorPos(), row.errorPos);
    EXPECT_EQ(evaluator.ErrorMessage(), row.message);
    EXPECT_EQ(asked, 0) << "no variable is asked for once a check has failed";
  }
}

// An accepted expression and the full token list it must produce, in order.
struct Passing {
  std::string expression;
  std::vector<TToken> tokens;
};

// Gives the same text for both of MakeToken's text arguments and derives the length from it, so
// rows state only kind, text and position.
TToken Tok(TTokenKind kind, const std::string& text, int position) {
  return MakeToken(text, text, position, static_cast<int>(text.size()), kind);
}

TEST(Checks, TokensOfExpressionsThatPass) {
  using K = TTokenKind;
  // Positions count from 1 and include spaces, so "A  &  B" puts its tokens at 1, 4 and 7. A
  // constant is recognised only as a whole word: TRUEX is one variable. A repeated variable yields
  // a token for each occurrence.
  const Passing rows[] = {
      {"a & b", {Tok(K::VAR, "A", 1), Tok(K::INFIXOP, "&", 3), Tok(K::VAR, "B", 5)}},
      {"a & A", {Tok(K::VAR, "A", 1), Tok(K::INFIXOP, "&", 3), Tok(K::VAR, "A", 5)}},
      {"A&B", {Tok(K::VAR, "A", 1), Tok(K::INFIXOP, "&", 2), Tok(K::VAR, "B", 3)}},
      {"A  &  B", {Tok(K::VAR, "A", 1), Tok(K::INFIXOP, "&", 4), Tok(K::VAR, "B", 7)}},
      {"TRUE", {Tok(K::CONST, "TRUE", 1)}},
      {"true", {Tok(K::CONST, "TRUE", 1)}},
      {"fAlSe", {Tok(K::CONST, "FALSE", 1)}},
      {"TRUEX", {Tok(K::VAR, "TRUEX", 1)}},
      {"FALSETRUE", {Tok(K::VAR, "FALSETRUE", 1)}},
      {"AND", {Tok(K::VAR, "AND", 1)}},
      {kNot + "(" + kNot + "A)",
       {Tok(K::PREFIXOP, kNot, 1), Tok(K::BO, "(", 2), Tok(K::PREFIXOP, kNot, 3), Tok(K::VAR, "A", 4),
        Tok(K::BC, ")", 5)}},
      {"x ^ " + kNot + "y",
       {Tok(K::VAR, "X", 1), Tok(K::INFIXOP, "^", 3), Tok(K::PREFIXOP, kNot, 5), Tok(K::VAR, "Y", 6)}},
  };
  for (const Passing& row : rows) {
    SCOPED_TRACE("expression: [" + row.expression + "]");
    TSteppedEvaluator evaluator;
    TTokenList list;
    // Tokenise is called without Normalise here, so the test upper-cases the text itself. The
    // steps return true on failure, hence EXPECT_FALSE for a pass.
    EXPECT_FALSE(evaluator.Tokenise(UpperCase(row.expression), list));
    EXPECT_EQ(list, row.tokens);
    EXPECT_FALSE(evaluator.CheckSyntax(list));
    EXPECT_EQ(evaluator.ErrorPos(), 0);
  }
}

// Runs the steps by hand in their required order, each one feeding the next, then compares the
// dumped list as text.
TEST(Checks, WorkedExampleTokenisesToTwelveTokens) {
  TSteppedEvaluator evaluator;
  TTokenList list;
  const std::string expression = "((" + kNot + "false) ^ (false & false))";
  // The NOT sign counts as one byte; with the UTF-8 form every later position would shift by one.
  // The closing bracket at 28 is the last byte.
  ASSERT_EQ(expression.size(), 28u);
  std::string normalised;
  ASSERT_FALSE(evaluator.CheckBrackets(expression));
  ASSERT_FALSE(evaluator.Normalise(expression, normalised));
  ASSERT_FALSE(evaluator.Tokenise(normalised, list));
  std::vector<std::string> dump;
  // Attached only after the steps have run, so dump receives nothing but the lines of
  // DumpTokenArray.
  evaluator.OnLog = [&](const std::string& line) { dump.push_back(line); };
  evaluator.DumpTokenArray(list);
  // Each line holds the token's two texts, its position, its length and its kind.
  const std::vector<std::string> expected = {
      "\"(\", \"(\", 1, 1, BO",
      "\"(\", \"(\", 2, 1, BO",
      "\"\xAC\", \"\xAC\", 3, 1, PREFIXOP",
      "\"FALSE\", \"FALSE\", 4, 5, CONST",
      "\")\", \")\", 9, 1, BC",
      "\"^\", \"^\", 11, 1, INFIXOP",
      "\"(\", \"(\", 13, 1, BO",
      "\"FALSE\", \"FALSE\", 14, 5, CONST",
      "\"&\", \"&\", 20, 1, INFIXOP",
      "\"FALSE\", \"FALSE\", 22, 5, CONST",
      "\")\", \")\", 27, 1, BC",
      "\")\", \")\", 28, 1, BC",
  };
  EXPECT_EQ(dump, expected);
}

// One evaluator serves all four calls, and each expectation depends on what the calls before it
// left behind, so their order matters.
TEST(Checks, StepsWriteTheirFieldsAsStated) {
  TSteppedEvaluator evaluator;
  bool result = false;
  // Normalise writes its text even when it fails.
  EXPECT_TRUE(evaluator.EvaluateBySteps(" a & b ", result));
  // The outer spaces make the evaluation fail, yet the stored text is already trimmed and in upper
  // case.
  EXPECT_EQ(evaluator.Normalised(), "A & B");
  // A bracket failure stops before Normalise: the earlier text stays.
  EXPECT_TRUE(evaluator.EvaluateBySteps("(x", result));
  EXPECT_EQ(evaluator.Normalised(), "A & B");
  // Tokens made before a rejected character stay until the next evaluation.
  EXPECT_TRUE(evaluator.EvaluateBySteps("A & 7", result));
  // The tokens for A and & were made before the 7 was rejected.
  EXPECT_EQ(evaluator.Tokens().size(), 2u);
  EXPECT_FALSE(evaluator.EvaluateBySteps("TRUE", result));
  // The single TRUE token replaces the two left by the failed call; it is not appended to them.
  EXPECT_EQ(evaluator.Tokens().size(), 1u);
}

TEST(Checks, PositionsBeyondTheLastFailureAreNotMistakenForOne) {
  // Only the first ')' too many counts, however many follow.
  TBooleanEvaluator evaluator;
  bool result = false;
  EXPECT_TRUE(evaluator.Evaluate("A))))", result));
  // The bracket at 2 is the first without a partner; the three after it change neither the
  // position nor the message.
  EXPECT_EQ(evaluator.ErrorPos(), 2);
  EXPECT_EQ(evaluator.ErrorMessage(), "Parenthesis error at 2");
}

}  // namespace
