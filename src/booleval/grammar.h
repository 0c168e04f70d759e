// Which token kinds may start an expression, end it, and follow one another.
#pragma once

#include <array>
#include <cstddef>

#include "booleval.h"

namespace grammar {

inline constexpr std::size_t kKinds = 6;
using KindSet = std::array<bool, kKinds>;

// Indexed by kind: BO, BC, INFIXOP, VAR, CONST, PREFIXOP.
inline constexpr KindSet kMayStart = {true, false, false, true, true, true};
inline constexpr KindSet kMayEnd = {false, true, false, true, true, false};
// kMayFollow[left][right]: whether a token of kind right may directly follow one of kind left.
inline constexpr std::array<KindSet, kKinds> kMayFollow = {{
    {true, false, false, true, true, true},    // after BO an operand begins
    {false, true, true, false, false, false},  // after BC only ) or an infix operator
    {true, false, false, true, true, true},    // after INFIXOP an operand begins
    {false, true, true, false, false, false},  // after VAR as after BC
    {false, true, true, false, false, false},  // after CONST as after BC
    {true, false, false, true, true, false},   // after NOT an operand, but no second NOT
}};

// A value outside the six kinds is in no set and follows nothing.
inline bool In(const KindSet& set, TTokenKind kind) {
  const auto ordinal = static_cast<std::size_t>(kind);
  return ordinal < kKinds && set[ordinal];
}

inline bool MayStart(TTokenKind kind) { return In(kMayStart, kind); }
inline bool MayEnd(TTokenKind kind) { return In(kMayEnd, kind); }
inline bool MayFollow(TTokenKind left, TTokenKind right) {
  const auto ordinal = static_cast<std::size_t>(left);
  return ordinal < kKinds && In(kMayFollow[ordinal], right);
}

}  // namespace grammar
