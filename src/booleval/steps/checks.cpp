// The input checks as steps on the raw text and on token lists: bracket balance, surrounding
// whitespace, the characters of the language and the order of token kinds.
#include <string>
#include <utility>

#include "booleval_steps.h"
#include "failures.h"
#include "grammar.h"
#include "scanner.h"

bool TSteppedEvaluator::CheckBrackets(const std::string& text) {
  if (auto fault = BracketFault(text)) return FailWith(std::move(*fault));
  return false;
}

// Writes the upper-cased, trimmed text; fails at -1 when trimming removed anything.
bool TSteppedEvaluator::Normalise(const std::string& text, std::string& normalised) {
  normalised = Trim(UpperCase(text));
  if (HasSurroundingWhitespace(text)) return FailWith(WhitespaceFault());
  return false;
}

// Appends a token per symbol and per maximal run of capitals; blanks only separate. Fails at the
// first character of no class, and on the empty text, which has no character to begin with.
bool TSteppedEvaluator::Tokenise(const std::string& text, TTokenList& list) {
  std::optional<TFailure> fault;
  if (text.empty()) fault = EmptyFault();
  TScanner scanner(text, false);
  TCompactToken token;
  while (!fault && scanner.Next(token)) AppendToken(list, TokenOf(text, token));
  if (scanner.Rejected()) fault = SyntaxFault(static_cast<std::int32_t>(scanner.Offset() + 1));
  if (fault) return FailWith(std::move(*fault));
  return false;
}

// The first token before the last, the last before any pair, and the pairs from the left.
bool TSteppedEvaluator::CheckSyntax(const TTokenList& list) {
  grammar::TSyntaxCheck syntax;
  for (const TToken& token : list) syntax.Take(token.Kind, token.Position);
  if (const auto position = syntax.Fault()) return FailWith(SyntaxFault(*position));
  return false;
}
