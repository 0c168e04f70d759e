// Characters and the scanner: what the tokenizer makes of each character, and the cutting of a text
// into tokens without a token list. Evaluate, Compile and DumpTokens read texts with it, and the
// tokenizing step uses it on token lists.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "booleval.h"

// The capital of a to z; every other character as it is.
constexpr char UpperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }
// Whether trimming removes the character: codes 0 to 32.
constexpr bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

// What the tokenizer makes of a character.
enum class TCharClass : std::uint8_t { Other, Blank, Open, Close, Infix, Not, Capital, Small };

inline constexpr std::array<TCharClass, 256> kCharClasses = [] {
  std::array<TCharClass, 256> classes{};
  classes[' '] = TCharClass::Blank;
  classes['('] = TCharClass::Open;
  classes[')'] = TCharClass::Close;
  classes['&'] = TCharClass::Infix;
  classes['^'] = TCharClass::Infix;
  classes[static_cast<unsigned char>(kNotSign)] = TCharClass::Not;
  for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<std::size_t>(c)] = TCharClass::Capital;
  for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<std::size_t>(c)] = TCharClass::Small;
  return classes;
}();

inline TCharClass ClassOf(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }

// One token as the engine sees it: its kind and where its characters stand in the text.
struct TCompactToken {
  TTokenKind Kind = TTokenKind::BO;
  std::size_t Offset = 0;  // 0-based index of the first character
  std::size_t Length = 0;

  std::int32_t Position() const { return static_cast<std::int32_t>(Offset + 1); }
  // For a CONST: whether it is TRUE ("TRUE" has four letters, "FALSE" five).
  bool IsTrue() const { return Length == 4; }
};

// Cuts a text into tokens from the left: blanks only separate, each of ( ) & ^ ¬ is a token of its
// own, and a word (a maximal run of capitals A to Z) is a CONST when it is TRUE or FALSE and a VAR
// otherwise. With foldCase the small letters read as their capitals, as in the normalised text;
// without, they are characters outside the language.
class TScanner {
 public:
  TScanner(std::string_view text, bool foldCase)
      : fText(text), fFoldCase(foldCase), fFold(foldCase ? kFoldSmall : ~std::uint32_t{0}) {}

  // The next token; false at the end of the text, or at a character outside the language, where
  // Rejected() then holds and Offset() is that character's.
  bool Next(TCompactToken& token) {
    const char* const text = fText.data();
    const std::size_t length = fText.size();
    std::size_t at = fAt;
    TCharClass charClass = TCharClass::Blank;
    while (at < length && (charClass = ClassOf(text[at])) == TCharClass::Blank) ++at;
    if (at == length) {
      fAt = at;
      return false;
    }
    if (charClass == TCharClass::Capital || (charClass == TCharClass::Small && fFoldCase)) {
      token.Offset = at;
      Word(token);
      return true;
    }
    if (charClass == TCharClass::Other || charClass == TCharClass::Small) {
      fAt = at;
      fRejected = true;
      return false;
    }
    token = {kSymbolKinds[static_cast<std::size_t>(charClass)], at, 1};
    fAt = at + 1;
    return true;
  }

  bool Rejected() const { return fRejected; }
  std::size_t Offset() const { return fAt; }

 private:
  // Bit 5 is all that tells a small letter from its capital.
  static constexpr std::uint32_t kFoldSmall = 0xDFDFDFDF;
  // The kind of each symbol's token, by class.
  static constexpr std::array<TTokenKind, 8> kSymbolKinds = {
      TTokenKind::BO,      TTokenKind::BO,       TTokenKind::BO, TTokenKind::BC,
      TTokenKind::INFIXOP, TTokenKind::PREFIXOP, TTokenKind::BO, TTokenKind::BO};

  static std::uint32_t Load4(const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  }

  bool IsLetterAt(std::size_t at) const {
    if (at >= fText.size()) return false;
    const TCharClass charClass = ClassOf(fText[at]);
    return charClass == TCharClass::Capital || (fFoldCase && charClass == TCharClass::Small);
  }

  // The word that starts at token.Offset. TRUE and FALSE are told by their first four letters and
  // what follows them, without a loop over the letters.
  void Word(TCompactToken& token) {
    const std::size_t first = token.Offset;
    if (first + 4 <= fText.size()) {
      static const std::uint32_t kTrue = Load4("TRUE");
      static const std::uint32_t kFals = Load4("FALS");
      const std::uint32_t four = Load4(fText.data() + first) & fFold;
      std::size_t letters = 0;
      if (four == kTrue) {
        letters = 4;
      } else if (four == kFals && first + 4 < fText.size() &&
                 (static_cast<std::uint32_t>(static_cast<unsigned char>(fText[first + 4])) & fFold) == 'E') {
        letters = 5;
      }
      if (letters != 0 && !IsLetterAt(first + letters)) {
        token.Kind = TTokenKind::CONST;
        token.Length = letters;
        fAt = first + letters;
        return;
      }
    }
    std::size_t end = first + 1;
    while (IsLetterAt(end)) ++end;
    token.Kind = TTokenKind::VAR;
    token.Length = end - first;
    fAt = end;
  }

  std::string_view fText;
  bool fFoldCase;
  std::uint32_t fFold;  // anded to four characters before they are compared with capitals
  std::size_t fAt = 0;
  bool fRejected = false;
};

// The token list entry of a compact token of the text: Text and Value are its characters.
inline TToken TokenOf(std::string_view text, const TCompactToken& token) {
  std::string characters(text.substr(token.Offset, token.Length));
  std::string value = characters;
  return TToken{std::move(characters), std::move(value), token.Position(),
                static_cast<std::int32_t>(token.Length), token.Kind};
}
