#include "ansi_text.h"

#include "stand_in.h"
#include "windows1252.h"

std::u16string_view Utf16(QStringView text) {
  return std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size()));
}

std::string EncodeWindows1252(QStringView text) { return Utf16ToWindows1252(Utf16(text)); }

QString DecodeWindows1252(std::string_view bytes) {
  return QString::fromStdU16String(Windows1252ToUtf16(bytes));
}

QString Shown(QStringView text) {
  const std::u16string_view units = Utf16(text);
  QString shown;
  std::size_t copied = 0;  // the units up to here are in shown
  for (std::size_t at = 0; at < units.size();) {
    char32_t code;
    const std::size_t length = DecodeUtf16(units, at, code);
    std::u32string standIn = StandIn(code);
    if (standIn.empty() && code == kReplacementCharacter && units[at] != u'\uFFFD')
      standIn = std::u32string(1, kReplacementCharacter);  // a lone surrogate
    if (!standIn.empty()) {
      shown += text.mid(static_cast<qsizetype>(copied), static_cast<qsizetype>(at - copied));
      shown += QString::fromStdU32String(standIn);
      copied = at + length;
    }
    at += length;
  }
  if (copied == 0) return text.toString();
  shown += text.mid(static_cast<qsizetype>(copied));
  return shown;
}
