// The input checks: bracket balance, normalisation, the tokenizer and the order of token kinds.
#include "booleval.h"
#include "grammar.h"

namespace {

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

// Passes when every ')' closes an earlier '(' and every '(' is closed. Reports the first ')'
// too many at its own position, or an unclosed '(' at the last character (the message shows one
// past it).
bool TBooleanEvaluator::CheckBrackets(const std::string& text) {
  std::int64_t opened = 0;
  std::int64_t closed = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '(') {
      ++opened;
    } else if (text[i] == ')') {
      ++closed;
      if (opened < closed) {
        const auto position = static_cast<std::int64_t>(i) + 1;
        return Fail(static_cast<std::int32_t>(position), "Parenthesis error at " + std::to_string(position));
      }
    }
  }
  if (opened != closed) {
    const auto length = static_cast<std::int64_t>(text.size());
    return Fail(static_cast<std::int32_t>(length),
                "Unmatched Parenthesis error at " + std::to_string(length + 1));
  }
  return false;
}

// Writes the upper-cased, trimmed text; fails at -1 when trimming removed anything.
bool TBooleanEvaluator::Normalise(const std::string& text, std::string& normalised) {
  normalised = Trim(UpperCase(text));
  if (normalised.size() < text.size()) return Fail(-1, "Leading or trailing whitespace detected");
  return false;
}

// Appends a token per symbol and per maximal run of capitals; blanks only separate. Fails at the
// first character of no class, and on the empty text, which has no character to begin with.
bool TBooleanEvaluator::Tokenise(const std::string& text, TTokenList& list) {
  if (text.empty()) return Fail(0, "Empty expression detected");
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length) {
    const char c = text[i];
    const auto position = static_cast<std::int32_t>(i + 1);
    TTokenKind kind;
    switch (c) {
      case ' ':
        ++i;
        continue;
      case '(':
        kind = TTokenKind::BO;
        break;
      case ')':
        kind = TTokenKind::BC;
        break;
      case '&':
      case '^':
        kind = TTokenKind::INFIXOP;
        break;
      case kNotSign:
        kind = TTokenKind::PREFIXOP;
        break;
      default:
        if (!IsCapital(c)) return Fail(position, "Syntax error at " + std::to_string(position));
        std::size_t end = i + 1;
        while (end < length && IsCapital(text[end])) ++end;
        std::string word = text.substr(i, end - i);
        kind = (word == "TRUE" || word == "FALSE") ? TTokenKind::CONST : TTokenKind::VAR;
        const auto wordLength = static_cast<std::int32_t>(end - i);
        AppendToken(list, MakeToken(word, word, position, wordLength, kind));
        i = end;
        continue;
    }
    const std::string symbol(1, c);
    AppendToken(list, MakeToken(symbol, symbol, position, 1, kind));
    ++i;
  }
  return false;
}

// The first token before the last, the last before any pair, and the pairs from the left.
bool TBooleanEvaluator::CheckSyntax(const TTokenList& list) {
  auto failAt = [this](const TToken& token) {
    return Fail(token.Position, "Syntax error at " + std::to_string(token.Position));
  };
  if (list.empty()) return false;
  if (!grammar::MayStart(list.front().Kind)) return failAt(list.front());
  if (!grammar::MayEnd(list.back().Kind)) return failAt(list.back());
  for (std::size_t k = 1; k < list.size(); ++k) {
    if (!grammar::MayFollow(list[k - 1].Kind, list[k].Kind)) return failAt(list[k]);
  }
  return false;
}
