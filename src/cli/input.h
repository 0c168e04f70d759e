// How tarnivel-cli reads its input: lines of standard input (expressions in batch mode, answers)
// and the whole of a file (--file, --equiv-file), each held to a bound, waiting on standard input
// that is non-blocking and empty for a while.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>

#include "options.h"

// The longest expression the tool reads, in bytes: the evaluator counts positions in 32 bits, and
// a byte of UTF-8 is at most one character.
inline constexpr std::size_t kLongestExpression = std::numeric_limits<std::int32_t>::max();
// The longest answer to a question for a value, in bytes; an answer is TRUE, FALSE or empty.
inline constexpr std::size_t kLongestAnswer = 4096;

// The input could not be read; what() is the reason.
class EReadError : public std::runtime_error {
 public:
  explicit EReadError(int error);
};

// What a read found.
enum class TReadStatus {
  READ,      // the line or the text, whole
  ENDED,     // the end of the input, before a line
  TOO_LONG,  // more than the bound: what was read is dropped
};

// The failure message for an expression longer than kLongestExpression.
std::string ExpressionTooLong();

// Reads one line of in into line, without its line end: LF or CR LF (a CR alone is part of the
// line). TOO_LONG once the line passes limit bytes, with the rest of it and its line end unread.
// Raises EReadError when in cannot be read, and std::bad_alloc when memory runs out.
TReadStatus ReadLine(std::FILE* in, std::string& line, std::size_t limit);

// Reads in up to the next line end or its end, and drops what it read. Raises EReadError when in
// cannot be read.
void SkipLine(std::FILE* in);

// Reads the whole of in into text: READ, or TOO_LONG once text passes limit bytes; a regular file
// longer than that is TOO_LONG before anything is read. Raises EReadError when in cannot be read,
// and std::bad_alloc when memory runs out.
TReadStatus ReadAll(std::FILE* in, std::string& text, std::size_t limit);

// What ReadExpressionFiles found.
enum class TFilesStatus { READ, UNREADABLE, TOO_LONG };

// Reads --file into options.Expression and --equiv-file into options.Other: UTF-8, "-" for in, a
// byte order mark at the start and one line end (LF or CR LF) at the end dropped, each file at
// most kLongestExpression bytes. UNREADABLE, with error saying which file and why, when a named
// file cannot be read; EReadError when in cannot be read.
TFilesStatus ReadExpressionFiles(TCliOptions& options, std::FILE* in, std::string& error);
