#include "stand_in.h"

#include <cstdio>

#include "windows1252.h"

namespace {

bool IsBidiControl(char32_t code) {
  return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::u32string StandIn(char32_t code) {
  if (code < 0x20) return std::u32string(1, 0x2400 + code);
  if (code == 0x7F) return std::u32string(1, 0x2421);
  if (code >= 0x80 && code < 0xA0) return std::u32string(1, kReplacementCharacter);
  if (IsBidiControl(code)) {
    const std::string bracketed = CodeInBrackets(code);
    return std::u32string(bracketed.begin(), bracketed.end());
  }
  return {};
}

std::string CodeInBrackets(char32_t code) {
  char text[16];
  std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(code));
  return text;
}
