/*
 * Writes the numbers of the rows that have a given value as a bracketed list, cut after a set
 * number of them and then closed with the counts left out and in all.
 */
#include "term_list.h"

#include <cstdint>

#include "truth_table_model.h"

namespace {

// count with its digits grouped by thousands: "65,536".
std::string Grouped(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: in 65536 that is at i = 2, giving
    // 65,536.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string TermList(const char* sign, const TRowValues& rows, bool value, std::size_t most) {
  std::string text = std::string(sign) + "(";
  const std::uint64_t count = rows.Rows(value);
  const std::uint64_t listed = std::min<std::uint64_t>(count, most);
  for (std::uint64_t n = 0; n < listed; ++n) {
    if (n > 0) text += ", ";
    text += std::to_string(rows.NthRow(value, n));
  }
  if (listed < count)
    text += ", \xE2\x80\xA6 " + Grouped(count - listed) + " more, " + Grouped(count) + " in all";
  return text + ")";
}
