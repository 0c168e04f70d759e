// Hints for the slips a newcomer to the expression language makes most: operators written as in
// other languages, names with digits or a prime. Standard C++ only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The hint for a failure that the evaluator reported at errorPos (1-based) in text, the
// Windows-1252 bytes it was given; empty when the character at fault is no common slip. insertNot
// names the key that types the NOT sign ("Ctrl+Shift+N").
std::string SlipHint(std::string_view text, std::int32_t errorPos, std::string_view insertNot);

// The hint for text that passed the checks: "^ is OR here" when it holds a ^, which other
// languages read as exclusive or; empty otherwise.
std::string AcceptedHint(std::string_view text);
