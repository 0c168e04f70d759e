#include "slip_hints.h"

#include <cstddef>

#include "booleval.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of letters that holds text[at], upper-cased; empty when text[at] is no letter.
std::string NameAt(std::string_view text, std::size_t at) {
  if (at >= text.size() || !IsLetter(text[at])) return {};
  std::size_t first = at;
  while (first > 0 && IsLetter(text[first - 1])) --first;
  std::size_t end = at;
  while (end < text.size() && IsLetter(text[end])) ++end;
  return UpperCase(std::string(text.substr(first, end - first)));
}

// The index of the last character before at that is no blank; npos when there is none.
std::size_t BeforeBlanks(std::string_view text, std::size_t at) {
  while (at > 0) {
    --at;
    if (text[at] != ' ') return at;
  }
  return std::string_view::npos;
}

bool IsOperatorWord(const std::string& name) {
  return name == "AND" || name == "OR" || name == "NOT" || name == "XOR";
}

}  // namespace

std::string SlipHint(std::string_view text, std::int32_t errorPos, std::string_view insertNot) {
  if (errorPos < 1 || static_cast<std::size_t>(errorPos) > text.size()) return {};
  const auto at = static_cast<std::size_t>(errorPos - 1);
  const char c = text[at];
  const std::size_t before = BeforeBlanks(text, at);
  const char previous = before == std::string_view::npos ? '\0' : text[before];
  switch (c) {
    case '!':
    case '~':
      return "NOT is written \xAC; " + std::string(insertNot) + " inserts it";
    case '|':
    case '+':
      return "OR is written ^";
    case '*':
      return "AND is written &";
    case '&':
      if (previous == '&') return "AND is written &";
      break;
    case '\'':
      if (previous != '\0' && (IsLetter(previous) || previous == ')')) return "names are letters only";
      break;
    case kNotSign:
      if (previous == kNotSign)
        return "\xAC cannot follow \xAC directly: write \xAC(\xAC"
               "a)";
      break;
    default:
      break;
  }
  if (IsDigit(c)) {
    if (at > 0 && (IsLetter(text[at - 1]) || IsDigit(text[at - 1]))) return "names are letters only";
    if (at + 1 < text.size() && IsLetter(text[at + 1])) return "names are letters only";
    if (c == '0' || c == '1') return "the constants are written TRUE and FALSE";
    return "names are letters only";
  }
  // An operator written as a word is read as a variable, so the fault is at it or just after it.
  if (IsOperatorWord(NameAt(text, at)) ||
      (before != std::string_view::npos && IsOperatorWord(NameAt(text, before))))
    return "the operators are written \xAC (NOT), & (AND) and ^ (OR), not as words";
  return {};
}

std::string AcceptedHint(std::string_view text) {
  return text.find('^') == std::string_view::npos ? std::string() : std::string("^ is OR here");
}
