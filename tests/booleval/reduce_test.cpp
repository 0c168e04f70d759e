// The reduction engine: its operations, its guards, and the one-pass path against splicing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "booleval_steps.h"
#include "not_sign.h"

namespace {

using ::testing::ElementsAre;

// Exposes both paths of Reduce.
struct Engine : TSteppedEvaluator {
  using TSteppedEvaluator::ReduceBySplicing;
  using TSteppedEvaluator::ReduceWellFormed;
  std::vector<std::string> logged;
  Engine() {
    OnLog = [this](const std::string& line) { logged.push_back(line); };
  }
};

// A list from token values, each given the kind that the tokenizer would give it.
TTokenList List(const std::vector<std::string>& values) {
  TTokenList list;
  // Positions count as if one blank stood between the values: TRUE, &, FALSE start at 1, 6 and 8.
  std::int32_t position = 1;
  for (const std::string& value : values) {
    // VAR is the fallback for whatever is not matched below, so t0 or | become variables too,
    // although the language has no such names.
    TTokenKind kind = TTokenKind::VAR;
    if (value == "(") kind = TTokenKind::BO;
    if (value == ")") kind = TTokenKind::BC;
    if (value == "&" || value == "^") kind = TTokenKind::INFIXOP;
    if (value == kNot) kind = TTokenKind::PREFIXOP;
    if (value == "TRUE" || value == "FALSE") kind = TTokenKind::CONST;
    AppendToken(list, MakeToken(value, value, position, static_cast<std::int32_t>(value.size()), kind));
    position += static_cast<std::int32_t>(value.size()) + 1;
  }
  return list;
}

std::vector<std::string> Values(const TTokenList& list) {
  std::vector<std::string> values;
  for (const TToken& token : list) values.push_back(token.Value);
  return values;
}

TEST(Engine, OperatorCountAndFirstOperatorIndex) {
  Engine engine;
  struct Row {
    std::vector<std::string> values;
    int count, first;
  };
  // A list of a single token counts no operators, even when that token is the NOT sign; its first
  // operator index is -1, as for an empty list. Brackets do not count either.
  const Row rows[] = {
      {{kNot}, 0, -1},
      {{}, 0, -1},
      {{"TRUE"}, 0, -1},
      {{"TRUE", "&", "FALSE"}, 1, 1},
      {{kNot, "TRUE", "^", kNot, "FALSE"}, 3, 0},
      {{"(", "TRUE", ")"}, 0, -1},
  };
  for (const Row& row : rows) {
    const TTokenList list = List(row.values);
    EXPECT_EQ(engine.OperatorCount(list), row.count) << row.values.size();
    EXPECT_EQ(engine.FirstOperatorIndex(list), row.first) << row.values.size();
  }
}

TEST(Engine, SelectOperatorTakesTheLowestRankLeftmost) {
  Engine engine;
  // NOT ranks before AND, and AND before OR. In the first list the NOT at 4 beats the ^ at 1 and
  // the & at 3; in the third the & at 3 and at 5 tie, and the left one is taken.
  EXPECT_EQ(engine.SelectOperator(List({"TRUE", "^", "FALSE", "&", kNot, "TRUE"})), 4);
  EXPECT_EQ(engine.SelectOperator(List({"TRUE", "&", "FALSE", "&", "TRUE"})), 1);
  EXPECT_EQ(engine.SelectOperator(List({"TRUE", "^", "FALSE", "&", "TRUE", "&", "TRUE"})), 3);
  EXPECT_EQ(engine.SelectOperator(List({kNot, "TRUE", "&", kNot, "TRUE"})), 0);
}

TEST(Engine, ReplaceRange) {
  Engine engine;
  const TTokenList five = List({"t0", "t1", "t2", "t3", "t4"});
  struct Row {
    std::vector<std::string> slice;
    int first, last;
    std::vector<std::string> expected;
  };
  // first and last are zero-based and both belong to the range. An empty slice removes the range,
  // as 1..3 leaves t0 and t4, but asked to remove the whole list ReplaceRange changes nothing, so
  // the list does not become empty.
  const Row rows[] = {
      {{"x"}, 1, 3, {"t0", "x", "t4"}},
      {{"x", "y"}, 0, 0, {"x", "y", "t1", "t2", "t3", "t4"}},
      {{}, 1, 3, {"t0", "t4"}},
      {{}, 0, 4, {"t0", "t1", "t2", "t3", "t4"}},
      {{"x"}, 4, 4, {"t0", "t1", "t2", "t3", "x"}},
  };
  for (const Row& row : rows) {
    TTokenList list = five;
    const TTokenList slice = List(row.slice);
    engine.ReplaceRange(list, slice, row.first, row.last);
    EXPECT_EQ(Values(list), row.expected) << row.first << ".." << row.last;
  }
}

TEST(Engine, FindInnermostBrackets) {
  Engine engine;
  std::int32_t open = 0, close = 0;
  // The search settles on the last opening bracket, at 6, and the first closing one after it, at
  // 8. No bracket opens between them, so that pair is innermost; the pair at 1 and 4 is too, but
  // it stands further left.
  engine.FindInnermostBrackets(List({"(", "(", kNot, "FALSE", ")", "^", "(", "FALSE", ")", ")"}), open,
                               close);
  EXPECT_EQ(open, 6);
  EXPECT_EQ(close, 8);
  engine.FindInnermostBrackets(List({"TRUE", "&", "FALSE"}), open, close);
  EXPECT_EQ(open, -1);
  EXPECT_EQ(close, -1);
  EXPECT_TRUE(engine.logged.empty());
}

TEST(Engine, UnmatchedBracketRaisesAfterADump) {
  for (const auto& values :
       {std::vector<std::string>{"(", "TRUE"}, std::vector<std::string>{"TRUE", "&", "("}}) {
    Engine engine;
    TTokenList list = List(values);
    // 7 is not an index of these short lists, so the -1 found after the exception was written by
    // the search itself.
    std::int32_t open = 7, close = 7;
    try {
      engine.FindInnermostBrackets(list, open, close);
      ADD_FAILURE() << "no exception";
    } catch (const EEvaluationError& error) {
      EXPECT_STREQ(error.what(), "fSrcList contains unmatched brackets beyond bracket check!");
    }
    EXPECT_EQ(open, -1);
    EXPECT_EQ(close, -1);
    // The dump is one divider line and a line for each token, so two tokens give three lines.
    ASSERT_EQ(engine.logged.size(), values.size() + 1);
    EXPECT_EQ(engine.logged[0], "--------------");
    EXPECT_EQ(engine.logged[1], TokenToStr(list[0]));
    // Reduce lets it pass.
    EXPECT_THROW(engine.Reduce(list, 0), EEvaluationError);
  }
}

TEST(Engine, GuardsWarnAboutALeftOperatorAndLeftTokens) {
  Engine engine;
  TTokenList list = List({"TRUE", "|", "TRUE"});
  list[1].Kind = TTokenKind::INFIXOP;  // an operator token that no operation knows how to apply
  // Reduce returns false even though three tokens are left: the log tells of it, not the return
  // value. With two operands and no operator, below, the first warning and its token lines are
  // missing.
  EXPECT_FALSE(engine.Reduce(list, 0));
  EXPECT_THAT(engine.logged, ElementsAre("Warning: OperatorCount > 0 at function end!", TokenToStr(list[0]),
                                         TokenToStr(list[1]), TokenToStr(list[2]),
                                         "Warning: High(fSrcIndex) is greater than 0 at function end!"));

  engine.logged.clear();
  TTokenList two = List({"TRUE", "FALSE"});
  EXPECT_FALSE(engine.Reduce(two, 0));
  EXPECT_THAT(engine.logged, ElementsAre("Warning: High(fSrcIndex) is greater than 0 at function end!"));
}

// Lists that no check lets through must still end, without a crash or a hang.
TEST(Engine, MalformedListsEnd) {
  const std::vector<std::vector<std::string>> lists = {
      {kNot, kNot},         {"&", "&"},
      {"&", "&", "&"},      {"(", ")"},
      {"&", "TRUE"},        {"TRUE", kNot},
      {"(", ")", "(", ")"}, {kNot, "(", ")"},
      {"A", "&", "B"},      {"TRUE", "&", "^", "FALSE", kNot},
  };
  for (const auto& values : lists) {
    Engine engine;
    TTokenList list = List(values);
    engine.Reduce(list, 0);
    EXPECT_FALSE(list.empty());
  }
}

// A random well-formed expression as token values, and its value computed by the generator.
struct Generator {
  // With a fixed seed and plain % the expressions are the same on every platform: the standard
  // fixes the numbers of std::mt19937, but not those of its distributions.
  std::mt19937 random{12345};
  // Appends the tokens to out and returns the value, worked out along the way without the engine.
  // The nesting of the loops follows the precedence, OR over AND over NOT, so the value needs no
  // parsing. depth counts the bracket levels still allowed; at 0 every operand is a constant,
  // which ends the recursion.
  bool Expression(std::vector<std::string>& out, int depth) {
    // OR of AND-terms of optionally negated primaries.
    bool any = false;
    const int terms = 1 + static_cast<int>(random() % 3);
    for (int t = 0; t < terms; ++t) {
      if (t > 0) out.push_back("^");
      bool all = true;
      const int factors = 1 + static_cast<int>(random() % 3);
      for (int f = 0; f < factors; ++f) {
        if (f > 0) out.push_back("&");
        const bool negate = random() % 3 == 0;
        if (negate) out.push_back(kNot);
        bool value;
        if (depth > 0 && random() % 3 == 0) {
          out.push_back("(");
          value = Expression(out, depth - 1);
          out.push_back(")");
        } else {
          value = random() % 2 == 0;
          out.push_back(value ? "TRUE" : "FALSE");
        }
        // The operand's tokens are already in out here, so the short circuit of && skips
        // arithmetic but no tokens.
        all = all && (negate ? !value : value);
      }
      any = any || all;
    }
    return any;
  }
};

TEST(Engine, OnePassAgreesWithSplicingOnWellFormedLists) {
  Generator generator;
  for (int i = 0; i < 3000; ++i) {
    std::vector<std::string> values;
    const bool expected = generator.Expression(values, 4);
    // Brackets around the whole expression now and then, to reach the no-operator case too.
    if (i % 7 == 0) {
      values.insert(values.begin(), "(");
      values.push_back(")");
    }
    Engine fast, splicing;
    TTokenList a = List(values);
    TTokenList b = a;
    ASSERT_TRUE(fast.ReduceWellFormed(a));
    splicing.ReduceBySplicing(b, 0);
    ASSERT_EQ(a, b) << i;
    ASSERT_EQ(a.size(), 1u);
    // Two paths that agreed on a wrong answer would pass the comparison above; the generator's own
    // value catches that.
    EXPECT_EQ(a[0].Value, expected ? "TRUE" : "FALSE");
    EXPECT_TRUE(splicing.logged.empty());
  }
}

TEST(Engine, OnePassRefusesListsThatAreNotWellFormed) {
  const std::vector<std::vector<std::string>> lists = {
      {},
      {"A"},
      {"(", "TRUE"},
      {"TRUE", ")"},
      {"TRUE", "&"},
      {kNot, kNot, "TRUE"},
      {"(", ")"},
      {"TRUE", "TRUE"},
      {")", "TRUE", "("},
  };
  for (const auto& values : lists) {
    Engine engine;
    TTokenList list = List(values);
    // A refusal must leave the list as it was, since splicing then takes over the same list.
    const TTokenList before = list;
    EXPECT_FALSE(engine.ReduceWellFormed(list));
    EXPECT_EQ(list, before);
  }
  Engine engine;
  TTokenList lowerCase = List({"TRUE", "&", "TRUE"});
  lowerCase[0].Value = "true";  // splicing reads it with IsTrueText: the one-pass path leaves it to it
  EXPECT_FALSE(engine.ReduceWellFormed(lowerCase));
  engine.Reduce(lowerCase, 0);
  EXPECT_EQ(Values(lowerCase), std::vector<std::string>{"TRUE"});
}

TEST(Engine, DeepNestingNeedsNoDeepStack) {
  constexpr int kDepth = 1'000'000;
  TBooleanEvaluator evaluator;
  bool result = false;
  // A million brackets stand open at once, so a recursive call for each level would be likely to
  // use up the stack.
  const std::string nested = std::string(kDepth, '(') + "FALSE" + std::string(kDepth, ')');
  EXPECT_FALSE(evaluator.Evaluate(nested, result));
  EXPECT_FALSE(result);
  std::string negated;
  for (int i = 0; i < kDepth; ++i) negated += kNot + "(";
  negated += "FALSE" + std::string(kDepth, ')');
  EXPECT_FALSE(evaluator.Evaluate(negated, result));
  EXPECT_FALSE(result) << "an even number of NOTs";
}

}  // namespace
