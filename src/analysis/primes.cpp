// Prime implicants of a function of at most 16 variables, recursively on its last variable x: the
// primes of f are those of f0 & f1 (free of x), and ¬x·p and x·p for the primes p of f0 and of f1
// that are not primes of f0 & f1 (a prime of f0 that also implies f1 would lose its x).
#include <algorithm>
#include <array>
#include <unordered_map>

#include "primes.h"

namespace analysis {

namespace {

bool Less(TCube a, TCube b) { return a.Care != b.Care ? a.Care < b.Care : a.Value < b.Value; }

class TPrimeSearch {
 public:
  TPrimeSearch(std::size_t limit, TPoller& poller) : fLimit(limit), fPoller(poller) {}

  bool OverLimit() const { return fOverLimit; }

  // The primes of a function of n variables, sorted; nothing when stopped.
  std::optional<std::vector<TCube>> Primes(const TBits& bits, std::size_t n) {
    if (fPoller.Stop()) return std::nullopt;
    if (std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == 0; }))
      return std::vector<TCube>{};
    if (n < 6 ? bits[0] == UsedBits(n)
              : std::all_of(bits.begin(), bits.end(), [](std::uint64_t w) { return w == ~std::uint64_t{0}; }))
      return std::vector<TCube>{{0, 0}};
    // Functions of up to six variables recur often deep down: each is solved once.
    const bool small = n <= 6;
    if (small) {
      if (const auto found = fSmall[n].find(bits[0]); found != fSmall[n].end()) return found->second;
    }
    const std::size_t k = n - 1;
    const std::uint32_t bit = std::uint32_t{1} << k;
    TBits low, high;
    if (n > 6) {
      const auto half = static_cast<std::ptrdiff_t>(bits.size() / 2);
      low.assign(bits.begin(), bits.begin() + half);
      high.assign(bits.begin() + half, bits.end());
    } else {
      low.assign(1, bits[0] & UsedBits(k));
      high.assign(1, (bits[0] >> (std::size_t{1} << k)) & UsedBits(k));
    }
    TBits both(low.size());
    for (std::size_t w = 0; w < both.size(); ++w) both[w] = low[w] & high[w];

    std::optional<std::vector<TCube>> common = Primes(both, k);
    if (!common) return std::nullopt;
    std::optional<std::vector<TCube>> negative = Primes(low, k);
    if (!negative) return std::nullopt;
    std::optional<std::vector<TCube>> positive = Primes(high, k);
    if (!positive) return std::nullopt;

    std::vector<TCube> primes = std::move(*common);
    const std::size_t shared = primes.size();
    auto addOwn = [&](const std::vector<TCube>& own, bool value) {
      // own and the shared primes are both sorted: one merge pass finds the ones not shared.
      std::size_t s = 0;
      for (const TCube& cube : own) {
        while (s < shared && Less(primes[s], cube)) ++s;
        if (s < shared && primes[s] == cube) continue;
        primes.push_back({cube.Care | bit, cube.Value | (value ? bit : 0)});
      }
    };
    addOwn(*negative, false);
    addOwn(*positive, true);
    if (primes.size() > fLimit) {
      fOverLimit = true;
      return std::nullopt;
    }
    std::sort(primes.begin(), primes.end(), Less);
    if (small) fSmall[n].emplace(bits[0], primes);
    return primes;
  }

 private:
  std::size_t fLimit;
  TPoller& fPoller;
  // By the number of variables, then the function's one word.
  std::array<std::unordered_map<std::uint64_t, std::vector<TCube>>, 7> fSmall;
  bool fOverLimit = false;
};

}  // namespace

std::optional<std::vector<TCube>> PrimeImplicants(const TBits& on, std::size_t variables, std::size_t limit,
                                                  TPoller& poller, bool& overLimit) {
  TPrimeSearch search(limit, poller);
  std::optional<std::vector<TCube>> primes = search.Primes(on, variables);
  overLimit = search.OverLimit();
  return primes;
}

}  // namespace analysis
