// Which characters of text from outside may not be shown as themselves, and what stands in for
// them: the one rule behind tarnivel-cli's output and the lines the window writes from typed text.
// Standard C++ only.
#pragma once

#include <string>

// What stands in for code where text from outside is shown: a C0 control or DEL as its control
// picture (U+2400 to U+2421), a C1 control as U+FFFD, a bidirectional embedding, override or
// isolate (U+202A to U+202E, U+2066 to U+2069) as its code in brackets, such as "<U+202E>"; empty
// when code may be shown as itself. Each character of a stand-in takes one terminal column.
std::u32string StandIn(char32_t code);

// code as "<U+" and at least four upper-case hexadecimal digits and ">".
std::string CodeInBrackets(char32_t code);
