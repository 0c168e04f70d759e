// The truth bits: functions as bit sets over their minterms, truth tables as lanes of 64 rows, and
// the block evaluation that fills them from a compiled expression.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis.h"
#include "poller.h"
#include "variables.h"

namespace analysis {

// Within a word of 64 rows or minterms, bit p (p < 6) of the row's number, lane by lane.
inline constexpr std::uint64_t kLowBitLanes[6] = {
    0xAAAAAAAAAAAAAAAA, 0xCCCCCCCCCCCCCCCC, 0xF0F0F0F0F0F0F0F0,
    0xFF00FF00FF00FF00, 0xFFFF0000FFFF0000, 0xFFFFFFFF00000000,
};

// In a truth table over `columns` variables whose first column changes slowest: the lane of column
// `column` in the block of 64 rows from firstRow (a multiple of 64).
inline std::uint64_t ColumnLane(std::size_t columns, std::size_t column, std::uint64_t firstRow) {
  const std::size_t bit = columns - 1 - column;
  return bit < 6 ? kLowBitLanes[bit] : ((firstRow >> bit) & 1 ? ~std::uint64_t{0} : 0);
}
// The rows of a block that exist in a table over `columns` variables.
inline std::uint64_t RowMask(std::size_t columns) {
  return columns >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (std::size_t{1} << columns)) - 1;
}

// A function of n variables as a bit set over its 2^n minterms: bit m is the value when variable j
// takes bit j of m (variable 0 is the least significant). Minterms past 2^n, in the one word of a
// function of fewer than six variables, are 0.
using TBits = std::vector<std::uint64_t>;

inline std::size_t WordCount(std::size_t variables) {
  return variables <= 6 ? 1 : std::size_t{1} << (variables - 6);
}
// The bits of the minterms that exist in a word of a function of n variables.
inline std::uint64_t UsedBits(std::size_t variables) {
  return variables >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (std::size_t{1} << variables)) - 1;
}

// The function an expression computes over its free variables (at most 24); nothing when cancelled.
std::optional<TBits> FunctionBits(const TCompiledExpression& expression, const TFreeVariables& free,
                                  TPoller& poller);
// The complement, within the minterms that exist.
TBits Complement(const TBits& bits, std::size_t variables);

}  // namespace analysis
