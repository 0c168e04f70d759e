// What stands in for a character that may not be shown as itself, as tarnivel-cli writes it and
// the window's commands write it into the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "stand_in.h"
#include "windows1252.h"

namespace {

// tarnivel-cli's own rule before it moved here, kept as the reference: appends the stand-in for
// code in UTF-8 and returns its columns, or 0 with nothing appended.
std::size_t ReferenceStandIn(std::string& out, char32_t code) {
  if (code < 0x20) {
    AppendUtf8(out, 0x2400 + code);
  } else if (code == 0x7F) {
    AppendUtf8(out, 0x2421);
  } else if (code >= 0x80 && code < 0xA0) {
    AppendUtf8(out, kReplacementCharacter);
  } else if ((code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069)) {
    char text[16];
    std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(code));
    out += text;
    return std::string(text).size();
  } else {
    return 0;
  }
  return 1;
}

// Every Unicode scalar value gets the stand-in, and the columns, that tarnivel-cli gave it before.
TEST(StandIn, EveryCharacterAsTheCliShowedIt) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;  // surrogates are no characters
    std::string expected;
    const std::size_t columns = ReferenceStandIn(expected, code);
    std::string got;
    const std::u32string standIn = StandIn(code);
    for (const char32_t c : standIn) AppendUtf8(got, c);
    ASSERT_EQ(got, expected) << std::hex << static_cast<unsigned>(code);
    ASSERT_EQ(standIn.size(), columns) << std::hex << static_cast<unsigned>(code);
  }
}

TEST(StandIn, CodeInBracketsHasAtLeastFourDigits) {
  EXPECT_EQ(CodeInBrackets(0x9), "<U+0009>");
  EXPECT_EQ(CodeInBrackets(0x202E), "<U+202E>");
  EXPECT_EQ(CodeInBrackets(0xE0001), "<U+E0001>");
}

}  // namespace
