// Tokens and token lists: the operations on them that the steps share. (A token's diagnostic line,
// KindName and TokenToStr, is the evaluator's, which logs the same lines.)
#include <algorithm>
#include <utility>

#include "booleval_steps.h"
#include "events.h"
#include "parser.h"

std::int32_t LastIndex(const TTokenList& list) { return static_cast<std::int32_t>(list.size()) - 1; }

TToken MakeToken(std::string text, std::string value, std::int32_t position, std::int32_t length,
                 TTokenKind kind) {
  return TToken{std::move(text), std::move(value), position, length, kind};
}

std::int32_t AppendToken(TTokenList& list, const TToken& token) {
  list.push_back(token);
  return LastIndex(list);
}

std::int32_t AppendToken(TTokenList& list, TToken&& token) {
  list.push_back(std::move(token));
  return LastIndex(list);
}

bool IsOperator(const TToken& token) {
  return token.Kind == TTokenKind::INFIXOP || token.Kind == TTokenKind::PREFIXOP;
}

std::uint8_t Precedence(const TToken& token) { return token.Value.empty() ? 255 : RankOf(token.Value[0]); }

bool IsTrueText(const std::string& text) { return text.size() == 4 && UpperCase(text) == "TRUE"; }

TTokenList CopyRange(const TTokenList& list, std::int32_t start, std::int32_t count) {
  // Clamp in 64 bits so that extreme arguments cannot overflow.
  std::int64_t first = start;
  std::int64_t n = count;
  const auto size = static_cast<std::int64_t>(list.size());
  if (first < 0) {
    n += first;
    first = 0;
  }
  first = std::min(first, size);
  n = std::min(n, size - first);
  if (n <= 0) return {};
  return TTokenList(list.begin() + first, list.begin() + first + n);
}
