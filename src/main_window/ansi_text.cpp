// Windows-1252 conversion through a table that Qt's "windows-1252" decoder fills once.
#include "ansi_text.h"

#include <QStringDecoder>
#include <array>
#include <unordered_map>

namespace {

struct TWindows1252 {
  std::array<char16_t, 256> toUtf16{};
  std::unordered_map<char32_t, char> toByte;

  TWindows1252() {
    QStringDecoder decoder("windows-1252");
    // Qt without ICU knows no code pages; Latin-1 still keeps the NOT sign 0xAC.
    if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Latin1);
    for (int code = 0; code < 256; ++code) {
      const char byte = static_cast<char>(code);
      const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
      decoder.resetState();
      const bool defined = decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter;
      toUtf16[code] = defined ? decoded[0].unicode() : char16_t{QChar::ReplacementCharacter};
      if (defined) toByte.emplace(decoded[0].unicode(), byte);
    }
  }
};

const TWindows1252& Table() {
  static const TWindows1252 table;
  return table;
}

bool IsSurrogatePairAt(QStringView text, qsizetype index) {
  return index + 1 < text.size() && text[index].isHighSurrogate() && text[index + 1].isLowSurrogate();
}

}  // namespace

std::string EncodeWindows1252(QStringView text) {
  const TWindows1252& table = Table();
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size();) {
    char32_t code = text[i].unicode();
    qsizetype width = 1;
    if (IsSurrogatePairAt(text, i)) {
      code = QChar::surrogateToUcs4(text[i], text[i + 1]);
      width = 2;
    }
    const auto found = table.toByte.find(code);
    bytes += found != table.toByte.end() ? found->second : kNoWindows1252Form;
    i += width;
  }
  return bytes;
}

QString DecodeWindows1252(std::string_view bytes) {
  const TWindows1252& table = Table();
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char byte : bytes) text += QChar(table.toUtf16[static_cast<unsigned char>(byte)]);
  return text;
}

qsizetype CharCount(QStringView text) {
  qsizetype count = 0;
  for (qsizetype i = 0; i < text.size(); i += CharUtf16Length(text, i)) ++count;
  return count;
}

qsizetype Utf16IndexOfChar(QStringView text, qsizetype charIndex) {
  qsizetype index = 0;
  for (qsizetype n = 0; n < charIndex && index < text.size(); ++n) index += CharUtf16Length(text, index);
  return index;
}

qsizetype CharUtf16Length(QStringView text, qsizetype index) {
  if (index < 0 || index >= text.size()) return 0;
  return IsSurrogatePairAt(text, index) ? 2 : 1;
}
