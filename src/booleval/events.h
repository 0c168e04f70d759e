// What the evaluator says to its owner through the two events: diagnostic lines (a token's line and
// the dump of a token list among them) through OnLog, and the question for a variable's value
// through OnGetValue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "booleval.h"
#include "failures.h"

// The display name of a kind ("BO" ... "PREFIXOP"); the empty string for a value outside the six.
// (The step-by-step library declares it too, for its users.)
std::string KindName(TTokenKind kind);
// The one-line diagnostic form: "Text", "Value", Position, Length, KIND. (Declared in the
// step-by-step library's header too.)
std::string TokenToStr(const TToken& token);

// Calls onLog with the line when it is assigned, through a copy, so that a handler which replaces
// OnLog does not destroy itself mid-call.
void LogLine(const TLogEvent& onLog, const std::string& line);
// Logs one line per token, or "DumpTokenArray FAILED: Empty list".
void LogTokenList(const TLogEvent& onLog, const TTokenList& list);
// Asks onGetValue for the value of name (abort false and value true on entry), through a copy as
// LogLine does. Gives the failure at position when the handler aborts or none is assigned;
// otherwise sets value. An exception from the handler passes out.
std::optional<TFailure> AskValue(const TGetValueEvent& onGetValue, const std::string& name,
                                 std::int32_t position, bool& value);
