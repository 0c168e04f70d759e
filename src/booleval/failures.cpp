// The failures' positions and messages, and the bracket count that finds the first bracket fault.
#include "failures.h"

#include "scanner.h"

namespace {

std::string At(const char* prefix, std::int64_t number) { return prefix + std::to_string(number); }

}  // namespace

TFailure ParenthesisFault(std::int64_t position) {
  return {static_cast<std::int32_t>(position), At("Parenthesis error at ", position)};
}

TFailure UnmatchedFault(std::int64_t length) {
  return {static_cast<std::int32_t>(length), At("Unmatched Parenthesis error at ", length + 1)};
}

// Goes on counting brackets from offset, open of them unclosed so far: the first ')' too many, or
// some '(' never closed at the end.
std::optional<TFailure> BracketFaultFrom(std::string_view text, std::size_t offset, std::int64_t open) {
  for (std::size_t i = offset; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '(') {
      ++open;
    } else if (c == ')' && --open < 0) {
      return ParenthesisFault(static_cast<std::int64_t>(i) + 1);
    }
  }
  if (open != 0) return UnmatchedFault(static_cast<std::int64_t>(text.size()));
  return std::nullopt;
}

std::optional<TFailure> BracketFault(std::string_view text) { return BracketFaultFrom(text, 0, 0); }

bool HasSurroundingWhitespace(std::string_view text) {
  return !text.empty() && (IsTrimmed(text.front()) || IsTrimmed(text.back()));
}

TFailure WhitespaceFault() { return {-1, "Leading or trailing whitespace detected"}; }

TFailure EmptyFault() { return {0, "Empty expression detected"}; }

TFailure SyntaxFault(std::int32_t position) { return {position, At("Syntax error at ", position)}; }

TFailure AbortFault(std::int32_t position) {
  return {position, At("User requested abort whilst obtaining value ", position)};
}

TFailure UnassignedFault(std::int32_t position) {
  return {position, At("Event unassigned! Unable to obtain variable value at ", position)};
}
