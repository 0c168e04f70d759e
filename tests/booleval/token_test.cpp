// Tokens, token lists and the shared string helpers.
#include <gtest/gtest.h>

#include "booleval_steps.h"

namespace {

TToken Const(const std::string& value) { return MakeToken(value, value, 1, 4, TTokenKind::CONST); }

TEST(Token, KindNamesFollowTheOrdinals) {
  const char* names[] = {"BO", "BC", "INFIXOP", "VAR", "CONST", "PREFIXOP"};
  for (int ordinal = 0; ordinal < 6; ++ordinal) {
    EXPECT_EQ(KindName(static_cast<TTokenKind>(ordinal)), names[ordinal]) << ordinal;
  }
  EXPECT_EQ(KindName(static_cast<TTokenKind>(6)), "");
  EXPECT_EQ(KindName(static_cast<TTokenKind>(255)), "");
  static_assert(sizeof(TTokenKind) == 1);
}

TEST(Token, TokenToStrWritesTheDumpLine) {
  EXPECT_EQ(TokenToStr(MakeToken("&", "&", 4, 1, TTokenKind::INFIXOP)), "\"&\", \"&\", 4, 1, INFIXOP");
  EXPECT_EQ(TokenToStr(TToken{}), "\"\", \"\", 0, 0, BO");
  EXPECT_EQ(TokenToStr(MakeToken("A", "TRUE", 1, 1, TTokenKind::CONST)), "\"A\", \"TRUE\", 1, 1, CONST");
  EXPECT_EQ(TokenToStr(MakeToken("\"", "x y", -12, 0, TTokenKind::VAR)), "\"\"\", \"x y\", -12, 0, VAR");
}

TEST(Token, AppendTokenReturnsTheNewIndex) {
  TTokenList list;
  EXPECT_EQ(LastIndex(list), -1);
  EXPECT_EQ(AppendToken(list, Const("TRUE")), 0);
  EXPECT_EQ(list.size(), 1u);
  AppendToken(list, Const("TRUE"));
  AppendToken(list, Const("TRUE"));
  const TToken last = MakeToken("&", "&", 9, 1, TTokenKind::INFIXOP);
  EXPECT_EQ(AppendToken(list, last), 3);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list.back(), last);
}

TEST(Token, ResizeAddsEmptyTokens) {
  TTokenList list{Const("TRUE")};
  list.resize(2);
  EXPECT_EQ(list[0], Const("TRUE"));
  EXPECT_EQ(list[1], TToken{});
  EXPECT_EQ(list[1].Kind, TTokenKind::BO);
}

TEST(Token, IsOperatorAndPrecedence) {
  struct Row {
    TToken token;
    bool isOperator;
    int rank;
  };
  const Row rows[] = {
      {MakeToken("(", "(", 1, 1, TTokenKind::BO), false, 255},
      {MakeToken(")", ")", 1, 1, TTokenKind::BC), false, 255},
      {MakeToken("A", "A", 1, 1, TTokenKind::VAR), false, 255},
      {Const("TRUE"), false, 255},
      {MakeToken("\xAC", "\xAC", 1, 1, TTokenKind::PREFIXOP), true, 1},
      {MakeToken("&", "&", 1, 1, TTokenKind::INFIXOP), true, 2},
      {MakeToken("^", "^", 1, 1, TTokenKind::INFIXOP), true, 3},
      // The rank comes from the first character of Value alone, whatever the kind.
      {MakeToken("x", "&&", 1, 1, TTokenKind::CONST), false, 2},
      {MakeToken("", "", 0, 0, TTokenKind::INFIXOP), true, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(TokenToStr(row.token));
    EXPECT_EQ(IsOperator(row.token), row.isOperator);
    EXPECT_EQ(Precedence(row.token), row.rank);
  }
}

TEST(Token, IsTrueText) {
  for (const char* text : {"TRUE", "true", "TrUe", "tRUE"}) EXPECT_TRUE(IsTrueText(text)) << text;
  for (const char* text : {"FALSE", "false", "", "TRUE ", " TRUE", "TRUEX", "1", "TRU"}) {
    EXPECT_FALSE(IsTrueText(text)) << text;
  }
}

TEST(Token, CopyRangeClampsAndCopies) {
  TTokenList five;
  for (int i = 0; i < 5; ++i) AppendToken(five, MakeToken("t", "t", i, 1, TTokenKind::VAR));
  struct Row {
    int start, count;
    std::vector<int> positions;
  };
  const Row rows[] = {
      {1, 3, {1, 2, 3}},
      {4, 3, {4}},
      {-1, 3, {0, 1}},
      {5, 2, {}},
      {2, 0, {}},
      {7, 1, {}},
      {-9, 3, {}},
      {0, -1, {}},
      {3, 2147483647, {3, 4}},
      {-2147483647 - 1, 2147483647, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.start) + " for " + std::to_string(row.count));
    const TTokenList copy = CopyRange(five, row.start, row.count);
    std::vector<int> positions;
    for (const TToken& token : copy) positions.push_back(token.Position);
    EXPECT_EQ(positions, row.positions);
  }
  TTokenList copy = CopyRange(five, 0, 2);
  copy[0].Value = "changed";
  EXPECT_EQ(five[0].Value, "t");
}

TEST(Token, StringHelpers) {
  EXPECT_EQ(UpperCase("abz AZ \xE9\xAC{`"), "ABZ AZ \xE9\xAC{`");
  EXPECT_EQ(Trim(std::string("\x01 \t a b\x20\x1f", 9)), "a b");
  EXPECT_EQ(Trim(std::string("\0\0", 2)), "");
  EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");
  EXPECT_EQ(BoolToStr(true), "True");
  EXPECT_EQ(BoolToStr(false), "False");
}

}  // namespace
