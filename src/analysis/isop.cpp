// Irredundant covers by prime implicants for up to 24 variables: the recursive method that splits
// a function on its last variable into the products without it, with it negated and with it
// positive, each built from the cofactors' truth tables.
#include <algorithm>

#include "isop.h"

namespace analysis {

namespace {

bool IsZero(const TBits& bits) {
  return std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == 0; });
}

bool IsOnes(const TBits& bits, std::size_t variables) {
  if (variables < 6) return bits[0] == UsedBits(variables);
  return std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == ~std::uint64_t{0}; });
}

// The cofactors of a function of n variables (n >= 1) on its last variable: functions of n - 1.
void Split(const TBits& bits, std::size_t n, TBits& low, TBits& high) {
  if (n > 6) {
    const std::size_t half = bits.size() / 2;
    low.assign(bits.begin(), bits.begin() + static_cast<std::ptrdiff_t>(half));
    high.assign(bits.begin() + static_cast<std::ptrdiff_t>(half), bits.end());
    return;
  }
  const std::size_t half = std::size_t{1} << (n - 1);
  const std::uint64_t mask = UsedBits(n - 1);
  low.assign(1, bits[0] & mask);
  high.assign(1, (bits[0] >> half) & mask);
}

// The function of n variables whose cofactors on the last one are low and high.
TBits Join(const TBits& low, const TBits& high, std::size_t n) {
  if (n > 6) {
    TBits bits(low);
    bits.insert(bits.end(), high.begin(), high.end());
    return bits;
  }
  return TBits{low[0] | (high[0] << (std::size_t{1} << (n - 1)))};
}

TBits AndNot(const TBits& a, const TBits& b) {
  TBits r(a.size());
  for (std::size_t w = 0; w < a.size(); ++w) r[w] = a[w] & ~b[w];
  return r;
}

class TIsop {
 public:
  explicit TIsop(TPoller& poller) : fPoller(poller) {}

  // Appends to cubes an irredundant cover of prime implicants of some function between lower and
  // upper (lower implies upper), over n variables, and gives that function; nothing when stopped.
  std::optional<TBits> Cover(const TBits& lower, const TBits& upper, std::size_t n,
                             std::vector<TCube>& cubes) {
    if (fPoller.Stop()) return std::nullopt;
    if (IsZero(lower)) return TBits(lower.size(), 0);
    if (IsOnes(upper, n)) {
      cubes.push_back({0, 0});
      return upper;
    }
    const std::size_t k = n - 1;
    const std::uint32_t bit = std::uint32_t{1} << k;
    TBits lower0, lower1, upper0, upper1;
    Split(lower, n, lower0, lower1);
    Split(upper, n, upper0, upper1);

    // Minterms that only products with the variable negated (positive) can cover.
    std::size_t first = cubes.size();
    const std::optional<TBits> covered0 = Cover(AndNot(lower0, upper1), upper0, k, cubes);
    if (!covered0) return std::nullopt;
    for (std::size_t i = first; i < cubes.size(); ++i) cubes[i].Care |= bit;
    first = cubes.size();
    const std::optional<TBits> covered1 = Cover(AndNot(lower1, upper0), upper1, k, cubes);
    if (!covered1) return std::nullopt;
    for (std::size_t i = first; i < cubes.size(); ++i) {
      cubes[i].Care |= bit;
      cubes[i].Value |= bit;
    }
    // What is left, by products free of the variable.
    TBits rest = AndNot(lower0, *covered0);
    const TBits rest1 = AndNot(lower1, *covered1);
    for (std::size_t w = 0; w < rest.size(); ++w) rest[w] |= rest1[w];
    TBits both(upper0.size());
    for (std::size_t w = 0; w < both.size(); ++w) both[w] = upper0[w] & upper1[w];
    const std::optional<TBits> coveredBoth = Cover(rest, both, k, cubes);
    if (!coveredBoth) return std::nullopt;
    TBits low = *covered0, high = *covered1;
    for (std::size_t w = 0; w < low.size(); ++w) {
      low[w] |= (*coveredBoth)[w];
      high[w] |= (*coveredBoth)[w];
    }
    return Join(low, high, n);
  }

 private:
  TPoller& fPoller;
};

}  // namespace

TCoverResult IrredundantCover(const TBits& on, std::size_t variables, TPoller& poller) {
  poller.Stage("Finding a short form");
  TCoverResult result;
  TIsop isop(poller);
  if (!isop.Cover(on, on, variables, result.Cubes)) {
    result.Cubes.clear();
    result.Cancelled = true;
  }
  return result;
}

}  // namespace analysis
