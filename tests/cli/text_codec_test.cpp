// The UTF-8 <-> Windows-1252 conversion: one byte per character, and back.
#include <gtest/gtest.h>

#include "text_codec.h"

namespace {

// Checks the direction towards Windows-1252, where the number of replacement bytes shows how many
// characters the converter counted.
TEST(TextCodec, EachCharacterBecomesOneByte) {
  struct TRow {
    const char* name;
    std::string utf8;
    std::string bytes;
  };
  const std::string x(1, kUnmappableByte);
  // Malformed input is counted by how far it could still be valid: E2 86 before a space is one
  // truncated character and gives one x, while in ED A0 80 the second byte already rules out the
  // first, so each byte gives its own x.
  const TRow rows[] = {
      {"ASCII unchanged", "a & (B ^ c)", "a & (B ^ c)"},
      {"the NOT sign", "\u00AC", "\xAC"},
      {"Latin-1 letters and the no-break space", "\u00E9\u00A0\u00FF", "\xE9\xA0\xFF"},
      {"the Windows-1252 extras", "\u20AC\u201C\u0178", "\x80\x93\x9F"},
      {"no Windows-1252 form", "a\u2192b", "a" + x + "b"},
      {"a C1 control has none either", "\u0081\u0090", x + x},
      {"four bytes, one character", "\U0001F600!", x + "!"},
      {"a stray continuation byte", "a\x80", "a" + x},
      {"a byte that never starts a character", "\xFF\xFE", x + x},
      {"a sequence cut short is one character", "\xE2\x86 b", x + " b"},
      {"a sequence cut short at the end", "a\xF0\x9F\x98", "a" + x},
      {"an overlong form", "\xC0\xAF", x + x},
      {"a surrogate", "\xED\xA0\x80", x + x + x},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", x + x + x + x},
  };
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf8ToWindows1252(row.utf8), row.bytes);
  }
}

TEST(TextCodec, EveryDefinedByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    // The count constructor makes a one-character string even for byte 0.
    const std::string text(1, static_cast<char>(byte));
    const std::string utf8 = Windows1252ToUtf8(text);
    // These five bytes have no character in Windows-1252, so they decode to U+FFFD and are not
    // converted back.
    const bool undefined = byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if (undefined) {
      EXPECT_EQ(utf8, "\uFFFD") << byte;
    } else {
      EXPECT_EQ(Utf8ToWindows1252(utf8), text) << byte;
    }
  }
}

TEST(TextCodec, SanitiseReplacesOnlyMalformedSequences) {
  // The arrow has no Windows-1252 form but is valid UTF-8, so it must survive.
  EXPECT_EQ(SanitiseUtf8("\u00AC a \u2192 \U0001F600"), "\u00AC a \u2192 \U0001F600");
  // The space that cuts the sequence short is kept.
  EXPECT_EQ(SanitiseUtf8("a\xE2\x86 b\xFF"), "a\uFFFD b\uFFFD");
  EXPECT_EQ(SanitiseUtf8("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");
}

}  // namespace
