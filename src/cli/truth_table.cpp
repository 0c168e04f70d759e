// Truth tables: each block of 64 rows is one bitwise run of the compiled program.
#include "truth_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace {

constexpr std::uint64_t kAllTrue = ~std::uint64_t{0};

// Within a block of 64 rows, bit p (p < 6) of the row number, lane by lane.
constexpr std::uint64_t kLowBitLanes[6] = {
    0xAAAAAAAAAAAAAAAA, 0xCCCCCCCCCCCCCCCC, 0xF0F0F0F0F0F0F0F0,
    0xFF00FF00FF00FF00, 0xFFFF0000FFFF0000, 0xFFFFFFFF00000000,
};

constexpr std::string_view kTrueCell = "TRUE";
constexpr std::string_view kFalseCell = "FALSE";
constexpr std::string_view kColumnGap = "  ";
constexpr std::string_view kResultHeader = "| Result";
constexpr std::string_view kResultPrefix = "| ";

}  // namespace

TTruthTable::TTruthTable(const TCompiledExpression& compiled, std::vector<std::optional<bool>> fixed)
    : fCompiled(compiled), fFixed(std::move(fixed)) {
  if (fFixed.size() != compiled.Variables().size()) throw std::invalid_argument("one entry per variable");
  for (std::size_t i = 0; i < fFixed.size(); ++i) {
    if (fFixed[i]) continue;
    fColumns.push_back(compiled.Variables()[i]);
    fFreeIndexes.push_back(i);
  }
}

std::string TTruthTable::TooManyVariables(std::size_t columns) {
  return "Too many variables for a truth table: " + std::to_string(columns) + " (at most " +
         std::to_string(kMaxVariables) + ")";
}

template <typename TOnBlock>
void TTruthTable::ForEachBlock(TOnBlock&& onBlock) const {
  const std::size_t columns = fColumns.size();
  const std::uint64_t rows = RowCount();
  std::vector<std::uint64_t> lanes(fFixed.size());
  for (std::size_t i = 0; i < fFixed.size(); ++i) {
    if (fFixed[i]) lanes[i] = *fFixed[i] ? kAllTrue : 0;
  }
  for (std::uint64_t first = 0; first < rows; first += 64) {
    // Column c is bit (columns - 1 - c) of the row number: the first column is the most significant.
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t bit = columns - 1 - c;
      lanes[fFreeIndexes[c]] = bit < 6 ? kLowBitLanes[bit] : ((first >> bit) & 1 ? kAllTrue : 0);
    }
    const std::uint64_t count = std::min<std::uint64_t>(64, rows - first);
    std::uint64_t results = fCompiled.EvaluateBitwise(lanes);
    if (count < 64) results &= (std::uint64_t{1} << count) - 1;
    if (!onBlock(first, count, results)) return;
  }
}

bool TTruthTable::Write(std::FILE* out, std::uint64_t& trueRows) const {
  trueRows = 0;
  // Every column is as wide as its name, and at least as wide as FALSE.
  std::vector<std::size_t> offsets;  // where each column's cell starts in a row
  std::string header;
  for (const std::string& name : fColumns) {
    offsets.push_back(header.size());
    const std::size_t width = std::max(name.size(), kFalseCell.size());
    header += name;
    header.append(width - name.size(), ' ');
    header += kColumnGap;
  }
  std::string row(header.size(), ' ');
  header += kResultHeader;
  header += '\n';
  if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;

  // The cells of the first row, all FALSE; a row then rewrites only the cells whose bit changed.
  auto setCell = [&](std::size_t column, bool value) {
    const std::string_view cell = value ? kTrueCell : kFalseCell;
    std::memcpy(row.data() + offsets[column], cell.data(), cell.size());
    if (!value) return;
    row[offsets[column] + kTrueCell.size()] = ' ';
  };
  const std::size_t columns = fColumns.size();
  for (std::size_t c = 0; c < columns; ++c) setCell(c, false);
  row += kResultPrefix;
  const std::size_t resultOffset = row.size();

  std::string block;
  block.reserve(64 * (resultOffset + kFalseCell.size() + 1));
  bool written = true;
  ForEachBlock([&](std::uint64_t first, std::uint64_t count, std::uint64_t results) {
    block.clear();
    for (std::uint64_t k = 0; k < count; ++k) {
      const std::uint64_t number = first + k;
      if (number > 0) {
        // Counting up flips the lowest set bit's run: bits 0..ctz(number) change.
        const auto changed = static_cast<std::size_t>(std::countr_zero(number));
        for (std::size_t bit = 0; bit <= changed && bit < columns; ++bit) {
          setCell(columns - 1 - bit, (number >> bit) & 1);
        }
      }
      const bool value = (results >> k) & 1;
      block.append(row, 0, resultOffset);
      block += value ? kTrueCell : kFalseCell;
      block += '\n';
    }
    trueRows += static_cast<std::uint64_t>(std::popcount(results));
    written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    return written;
  });
  return written;
}
