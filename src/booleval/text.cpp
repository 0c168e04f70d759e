// The string helpers of the public header: upper-casing, trimming and the truth word.
#include "booleval.h"
#include "scanner.h"

std::string UpperCase(std::string text) {
  for (char& c : text) c = UpperChar(c);
  return text;
}

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsTrimmed(text[first])) ++first;
  while (last > first && IsTrimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string BoolToStr(bool value) { return value ? "True" : "False"; }
