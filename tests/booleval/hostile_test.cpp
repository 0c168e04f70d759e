// Hostile input: huge expressions, runs of brackets, every byte value, huge names and very many
// names. Each must end as a result or as a failure at a character of the input, and quickly
// enough to run here (speed itself is measured in bench/).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booleval_steps.h"
#include "not_sign.h"

namespace {

// An evaluator whose handler answers true for names with an even length and records the names,
// and whose log must stay empty.
struct Hostile {
  TSteppedEvaluator evaluator;
  std::vector<std::string> asked;
  std::vector<std::string> logged;

  Hostile() {
    evaluator.OnLog = [this](const std::string& line) { logged.push_back(line); };
    evaluator.OnGetValue = [this](const std::string& name, bool&, bool& value) {
      asked.push_back(name);
      value = name.size() % 2 == 0;
    };
  }
  // "True", "False", or "failed: <pos> <message>".
  std::string Run(const std::string& expression) {
    bool result = false;
    const bool failed = evaluator.Evaluate(expression, result);
    EXPECT_TRUE(logged.empty()) << logged.front();
    if (!failed) return BoolToStr(result);
    EXPECT_FALSE(result);
    return "failed: " + std::to_string(evaluator.ErrorPos()) + " " + evaluator.ErrorMessage();
  }
};

// `count` copies of piece, joined by nothing.
std::string Repeat(const std::string& piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

constexpr std::size_t kMegabyte = 1 << 20;

// An OR of false AND-terms of about size bytes, decided by its very last operand.
void CheckHugeExpression(std::size_t size) {
  const std::string piece = "FALSE & " + kNot + "FALSE ^ (TRUE & FALSE) ^ ";
  const std::string body = Repeat(piece, size / piece.size());
  Hostile h;
  EXPECT_EQ(h.Run(body + kNot + "FALSE"), "True");
  // The steps one by one come to the same end, in one result token.
  bool bySteps = false;
  ASSERT_FALSE(h.evaluator.EvaluateBySteps(body + kNot + "FALSE", bySteps));
  EXPECT_TRUE(bySteps);
  ASSERT_EQ(h.evaluator.Tokens().size(), 1u);
  EXPECT_EQ(h.evaluator.Tokens()[0].Value, "TRUE");
  EXPECT_EQ(h.Run(body + "FALSE"), "False");

  // Failures at the far end report positions that far out.
  const auto end = std::to_string(body.size() + 1);
  EXPECT_EQ(h.Run(body + "1"), "failed: " + end + " Syntax error at " + end);
  EXPECT_EQ(h.Run(body + "&"), "failed: " + end + " Syntax error at " + end);
  EXPECT_EQ(h.Run(body + "("),
            "failed: " + end + " Unmatched Parenthesis error at " + std::to_string(body.size() + 2));
}

TEST(Hostile, HugeExpressions) { CheckHugeExpression(kMegabyte); }

TEST(HostileSlow, HugeExpressionsOfTenMegabytes) { CheckHugeExpression(10 * kMegabyte); }

TEST(Hostile, RunsOfBrackets) {
  constexpr std::size_t kMillion = 1'000'000;
  Hostile h;
  EXPECT_EQ(h.Run(std::string(kMillion, ')')), "failed: 1 Parenthesis error at 1");
  EXPECT_EQ(h.Run("(" + std::string(kMillion, ')')), "failed: 3 Parenthesis error at 3");
  EXPECT_EQ(h.Run(std::string(kMillion, '(')), "failed: 1000000 Unmatched Parenthesis error at 1000001");
  // Balanced but empty: the checks reject the first ")" that follows a "(".
  EXPECT_EQ(h.Run(std::string(kMillion, '(') + std::string(kMillion, ')')),
            "failed: 1000001 Syntax error at 1000001");
  EXPECT_EQ(h.Run(Repeat("()", kMillion / 2)), "failed: 2 Syntax error at 2");
}

// What a single byte gives, alone and between two operands: "TRUE &" byte " TRUE".
struct ByteOutcome {
  std::string alone;
  std::string inside;
};

bool IsLetter(int byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

ByteOutcome Expected(int byte) {
  const std::string syntax1 = "failed: 1 Syntax error at 1";
  const std::string syntax7 = "failed: 7 Syntax error at 7";
  if (byte == ' ') return {"failed: -1 Leading or trailing whitespace detected", "True"};
  if (byte < 32) return {"failed: -1 Leading or trailing whitespace detected", syntax7};
  if (byte == '(')
    return {"failed: 1 Unmatched Parenthesis error at 2", "failed: 12 Unmatched Parenthesis error at 13"};
  if (byte == ')') return {"failed: 1 Parenthesis error at 1", "failed: 7 Parenthesis error at 7"};
  if (byte == 0xAC) return {syntax1, "False"};
  // A one-letter name has an odd length, so the handler answers false; after "&" it is followed
  // by a second operand.
  if (IsLetter(byte)) return {"False", "failed: 9 Syntax error at 9"};
  return {syntax1, syntax7};  // "&", "^", digits, punctuation, 127 and 128 to 255
}

TEST(Hostile, EveryByteAloneAndInsideAnExpression) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string b(1, static_cast<char>(byte));
    const ByteOutcome expected = Expected(byte);
    Hostile h;
    EXPECT_EQ(h.Run(b), expected.alone);
    EXPECT_EQ(h.Run("TRUE &" + b + " TRUE"), expected.inside);
    if (IsLetter(byte)) {
      const char capital = static_cast<char>(byte >= 'a' ? byte - ('a' - 'A') : byte);
      EXPECT_THAT(h.asked, ::testing::ElementsAre(std::string(1, capital)));
    } else {
      EXPECT_TRUE(h.asked.empty());
    }
  }
  // The NUL byte is a character like any other: it does not end the text.
  Hostile h;
  EXPECT_EQ(h.Run(std::string("TRUE\0", 5) + " & FALSE"), "failed: 5 Syntax error at 5");
  EXPECT_EQ(h.Run(std::string("(\0)", 3)), "failed: 2 Syntax error at 2");
  EXPECT_EQ(h.Run(std::string("(TRUE)\0)", 8)), "failed: 8 Parenthesis error at 8");
  // The NOT sign written as UTF-8 is two bytes, the first of them outside the language.
  EXPECT_EQ(h.Run("\xC2\xAC"
                  "A"),
            "failed: 1 Syntax error at 1");
}

TEST(Hostile, AVariableNameOfAMegabyte) {
  const std::string name(kMegabyte, 'Q');
  Hostile h;
  EXPECT_EQ(h.Run(name + " & " + kNot + name + " ^ " + name), "True");
  ASSERT_EQ(h.asked.size(), 1u);
  EXPECT_EQ(h.asked[0], name);
  EXPECT_EQ(h.Run(name + "9"),
            "failed: " + std::to_string(kMegabyte + 1) + " Syntax error at " + std::to_string(kMegabyte + 1));
}

// A distinct name for each index: V and the letters of its base-26 digits (never TRUE or FALSE).
std::string Name(std::size_t index) {
  std::string name = "V";
  do {
    name += static_cast<char>('A' + index % 26);
    index /= 26;
  } while (index > 0);
  return name;
}

TEST(Hostile, AHundredThousandDistinctVariables) {
  constexpr std::size_t kNames = 100'000;
  // Every name twice, the second time in reverse order: each is asked once, in first order.
  std::string expression;
  std::vector<std::string> names;
  bool expected = false;
  for (std::size_t i = 0; i < kNames; ++i) {
    names.push_back(Name(i));
    expression += names.back() + " & " + kNot + "(" + kNot + names.back() + ") ^ ";
    expected = expected || names.back().size() % 2 == 0;
  }
  for (std::size_t i = kNames; i-- > 1;) expression += names[i] + " & ";
  expression += names[0];
  bool allTrue = true;
  for (const std::string& name : names) allTrue = allTrue && name.size() % 2 == 0;
  expected = expected || allTrue;

  Hostile h;
  EXPECT_EQ(h.Run(expression), BoolToStr(expected));
  EXPECT_EQ(h.asked, names);
}

}  // namespace
