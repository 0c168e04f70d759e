// UTF-8 <-> Windows-1252.
#include "text_codec.h"

#include <array>

namespace {

// The characters of the bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1; 0 where the
// byte is undefined.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

char ToWindows1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<char>(code);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == code) return static_cast<char>(0x80 + i);
  }
  return kUnmappableByte;
}

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

}  // namespace

std::size_t DecodeUtf8(std::string_view text, std::size_t offset, char32_t& code) {
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // The well-formed sequences (Unicode, table 3-7): the lead fixes the length and the range of the
  // second byte, which keeps out overlong forms, surrogates and values above U+10FFFF.
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xBF;
  if (InRange(lead, 0xC2, 0xDF)) {
    length = 2;
  } else if (InRange(lead, 0xE0, 0xEF)) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;
    if (lead == 0xED) secondHigh = 0x9F;
  } else if (InRange(lead, 0xF0, 0xF4)) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    code = kReplacementCharacter;
    return 1;
  }
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const bool fits =
        offset + i < text.size() && InRange(static_cast<unsigned char>(text[offset + i]),
                                            i == 1 ? secondLow : 0x80, i == 1 ? secondHigh : 0xBF);
    if (!fits) {
      code = kReplacementCharacter;
      return i;
    }
    value = (value << 6) | (static_cast<unsigned char>(text[offset + i]) & 0x3F);
  }
  code = value;
  return length;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  for (std::size_t offset = 0; offset < utf8.size();) {
    char32_t code;
    const std::size_t length = DecodeUtf8(utf8, offset, code);
    // A well-formed U+FFFD has no Windows-1252 form either, so it needs no case of its own.
    text += ToWindows1252(code);
    offset += length;
  }
  return text;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    char32_t code = byte;
    if (byte >= 0x80 && byte < 0xA0) {
      code = kHighControls[byte - 0x80];
      if (code == 0) code = kReplacementCharacter;
    }
    AppendUtf8(utf8, code);
  }
  return utf8;
}

std::string SanitiseUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t offset = 0; offset < utf8.size();) {
    char32_t code;
    const std::size_t length = DecodeUtf8(utf8, offset, code);
    if (code == kReplacementCharacter) {
      AppendUtf8(out, code);
    } else {
      out.append(utf8.substr(offset, length));
    }
    offset += length;
  }
  return out;
}
