#include "shown_text.h"

#include <locale.h>  // newlocale, uselocale (POSIX)
#include <wchar.h>   // wcwidth (POSIX)

#include <array>
#include <utility>

#include "stand_in.h"
#include "windows1252.h"

namespace {

// The format characters and separators that take no column (Unicode categories Cf, Zl and Zp):
// they show nothing, and unlike a combining mark they sit on no character.
bool IsFormatCharacter(char32_t code) {
  static constexpr std::array<std::pair<char32_t, char32_t>, 20> kRanges = {{
      {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
      {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE007F},
  }};
  for (const auto& [first, last] : kRanges) {
    if (code >= first && code <= last) return true;
  }
  return false;
}

// Appends what stands for code when the tool may not write it as itself (StandIn), and returns the
// terminal columns that takes; 0, with nothing appended, when code may be written as itself.
std::size_t AppendStandIn(std::string& out, char32_t code) {
  const std::u32string standIn = StandIn(code);
  for (const char32_t c : standIn) AppendUtf8(out, c);
  return standIn.size();
}

// Appends the character code, which takes text[offset, offset + length), as itself: malformed
// UTF-8 as U+FFFD.
void AppendItself(std::string& out, std::string_view text, std::size_t offset, std::size_t length,
                  char32_t code) {
  if (code == kReplacementCharacter) {
    AppendUtf8(out, code);
  } else {
    out.append(text.substr(offset, length));
  }
}

// Terminal columns of code written as itself: two for CJK, fullwidth forms and emoji, none for a
// combining mark or a format character, one for everything else, and one for every character when
// the C.UTF-8 locale, which knows the widths, is missing.
int Columns(char32_t code) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) return 1;
  const locale_t previous = uselocale(utf8);
  const int width = wcwidth(static_cast<wchar_t>(code));
  uselocale(previous);
  return width < 0 ? 1 : width;
}

}  // namespace

std::string Shown(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    char32_t code;
    const std::size_t length = DecodeUtf8(text, offset, code);
    if (AppendStandIn(out, code) == 0) AppendItself(out, text, offset, length, code);
    offset += length;
  }
  return out;
}

TCaretLines CaretLines(std::string_view text, const TFailureMarks& marks) {
  auto marked = [&marks](std::size_t i) {
    for (const TCharRun& run : marks.Runs) {
      if (i >= run.First && i - run.First < run.Count) return true;
    }
    return false;
  };
  const std::size_t last = marks.Runs.empty() ? 0 : marks.Runs.back().First + marks.Runs.back().Count;
  TCaretLines lines;
  lines.Text.reserve(text.size());
  auto appendCaret = [&](std::size_t i, std::size_t columns) {
    if (i >= last) return;
    if (marked(i)) {
      lines.Carets += '^';
      if (i + 1 == last) return;  // no blanks after the last caret
      if (columns > 0) --columns;
    }
    lines.Carets.append(columns, ' ');
  };
  bool afterBase = false;  // whether a combining mark here would sit on the character before it
  std::size_t i = 0;
  for (std::size_t offset = 0; offset < text.size(); ++i) {
    char32_t code;
    const std::size_t length = DecodeUtf8(text, offset, code);
    std::size_t columns = AppendStandIn(lines.Text, code);
    if (columns == 0) {
      const int width = Columns(code);
      if (width == 0 && (IsFormatCharacter(code) || !afterBase || marked(i))) {
        const std::string bracketed = CodeInBrackets(code);
        lines.Text += bracketed;
        columns = bracketed.size();
        afterBase = false;
      } else {
        AppendItself(lines.Text, text, offset, length, code);
        columns = static_cast<std::size_t>(width);
        if (width > 0) afterBase = true;
      }
    } else {
      afterBase = false;
    }
    appendCaret(i, columns);
    offset += length;
  }
  for (; i < last; ++i) appendCaret(i, 1);  // where a character would be, past the end
  return lines;
}
