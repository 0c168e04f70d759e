// Text conversion between UTF-8, in which arguments and standard input arrive and output leaves,
// and Windows-1252, the evaluator's one byte per character. Standard C++ only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The byte that stands for a character with no Windows-1252 form and for malformed UTF-8. It is
// undefined in Windows-1252, lies above the blanks and control characters that trimming removes,
// and is no symbol of the expression language, so the evaluator rejects it at its position.
inline constexpr char kUnmappableByte = '\x81';

// U+FFFD, which stands in output for malformed UTF-8 and for bytes undefined in Windows-1252.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the character that starts at text[offset] (offset < text.size()) into code and returns
// how many bytes it takes. A malformed sequence counts as one character of code U+FFFD that takes
// its maximal well-formed prefix, or one byte when even its first byte is wrong.
std::size_t DecodeUtf8(std::string_view text, std::size_t offset, char32_t& code);

// Appends the UTF-8 form of code (a Unicode scalar value) to out.
void AppendUtf8(std::string& out, char32_t code);

// One Windows-1252 byte per character of utf8; characters without a Windows-1252 form and
// malformed sequences become kUnmappableByte. Character n of the input is byte n of the result.
std::string Utf8ToWindows1252(std::string_view utf8);

// The UTF-8 form of Windows-1252 text; the five bytes undefined in Windows-1252 become U+FFFD.
std::string Windows1252ToUtf8(std::string_view text);

// utf8 with each malformed sequence replaced by U+FFFD: the same characters, always valid UTF-8.
std::string SanitiseUtf8(std::string_view utf8);
