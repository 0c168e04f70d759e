// Text crossing between Qt's UTF-16 strings and the evaluator's Windows-1252 bytes.
//
// The evaluator counts one byte per character, so every character of a QString (one code point:
// one UTF-16 unit, or two for a surrogate pair) becomes exactly one byte. A character with no
// Windows-1252 form becomes kNoWindows1252Form, a byte the tokenizer rejects and trimming keeps,
// so it is reported at its own position like any other character outside the language.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// Stands for a character that Windows-1252 cannot hold (0x81 is undefined there).
inline constexpr char kNoWindows1252Form = '\x81';

// One byte per character of text.
std::string EncodeWindows1252(QStringView text);

// The characters of bytes, one per byte.
QString DecodeWindows1252(std::string_view bytes);

// Number of characters in text, as EncodeWindows1252 counts them.
qsizetype CharCount(QStringView text);

// UTF-16 index at which character number charIndex (0-based) of text starts; text.size() when
// text has no such character, 0 for a negative charIndex.
qsizetype Utf16IndexOfChar(QStringView text, qsizetype charIndex);

// UTF-16 units of the character that starts at index: 2 for a surrogate pair, 1 otherwise, 0 at
// or past the end.
qsizetype CharUtf16Length(QStringView text, qsizetype index);
