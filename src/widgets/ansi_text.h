// Qt's UTF-16 strings in and out of the evaluator's Windows-1252 bytes, through the codec that
// tarnivel-cli shares (windows1252.h): one byte per character of the text, a surrogate pair being
// one character.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

// The UTF-16 units of text.
std::u16string_view Utf16(QStringView text);

// One byte per character of text.
std::string EncodeWindows1252(QStringView text);

// The characters of bytes, one per byte.
QString DecodeWindows1252(std::string_view bytes);

// text from outside (typed or pasted) as a line of the log shows it, so that no character of it
// acts as a control: each character with a stand-in (StandIn: control pictures, U+FFFD, codes in
// brackets) as that, a lone surrogate as U+FFFD, every other character as itself.
QString Shown(QStringView text);
