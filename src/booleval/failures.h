// Failures: where each points and what it says. Every path through the evaluator reports its
// failures through these, so that each position and each message is written once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A failure as a step reports it.
struct TFailure {
  std::int32_t Position;
  std::string Message;
};

// The first bracket fault of the raw text: a ')' with no '(' left to match, else a '(' never closed.
std::optional<TFailure> BracketFault(std::string_view text);
// BracketFault of text read on from offset, with open brackets already unclosed before it.
std::optional<TFailure> BracketFaultFrom(std::string_view text, std::size_t offset, std::int64_t open);
// A ')' at position with no '(' left to match: at that ')'.
TFailure ParenthesisFault(std::int64_t position);
// Some '(' never closed in a text of length characters: at the last character, and the message
// names one past it.
TFailure UnmatchedFault(std::int64_t length);
// Whether normalising would trim the text: a character of code 0 to 32 at either end.
bool HasSurroundingWhitespace(std::string_view text);
TFailure WhitespaceFault();
// The empty text: nothing to tokenise.
TFailure EmptyFault();
// A character outside the language, or a token where the syntax allows none of its kind.
TFailure SyntaxFault(std::int32_t position);
// The handler set the abort flag when asked for the variable at position.
TFailure AbortFault(std::int32_t position);
// A variable at position had to be asked for while no handler was assigned.
TFailure UnassignedFault(std::int32_t position);
