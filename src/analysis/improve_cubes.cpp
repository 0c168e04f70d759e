// The expand / irredundant / reduce iteration on cubes. Whether a cube lies inside the function is
// asked of the complement's cubes (it meets none of them) or of the truth table's words, whichever
// is fewer to look at; whether the other cubes of a cover hold a cube is a tautology of their
// cofactor on it, and the part of a cube that the others leave is the smallest cube holding the
// complement of that cofactor. Both are found by splitting the cofactor's space into halves until it
// is narrow enough for a table of its minterms, a bit each, which the cubes are marked in. Every step
// charges the cubes and the words it looks at to the work, and a step cut short by the work leaves a
// cover of the function behind.
#include <algorithm>
#include <numeric>
#include <optional>
#include <random>

#include "improve_cubes.h"

namespace analysis {

namespace {

using TCost = std::pair<std::size_t, std::size_t>;  // cubes, literals

TCost CostOf(const std::vector<TCube>& cubes) {
  TCost cost{cubes.size(), 0};
  for (const TCube& cube : cubes) cost.second += static_cast<std::size_t>(LiteralCount(cube));
  return cost;
}

// The smallest cube holding both.
TCube Supercube(TCube a, TCube b) {
  const std::uint32_t care = a.Care & b.Care & ~(a.Value ^ b.Value);
  return {care, a.Value & care};
}

// Whether every minterm of inner is in outer.
bool Contains(TCube outer, TCube inner) {
  return (inner.Care & outer.Care) == outer.Care && ((inner.Value ^ outer.Value) & outer.Care) == 0;
}

// Whether the two share a minterm.
bool Meet(TCube a, TCube b) { return (a.Care & b.Care & (a.Value ^ b.Value)) == 0; }

// The cube without the literals of bits.
TCube Raise(TCube cube, std::uint32_t bits) { return {cube.Care & ~bits, cube.Value & ~bits}; }

// The number of the lowest set bit of bits (not 0).
std::size_t LowestBit(std::uint32_t bits) { return static_cast<std::size_t>(__builtin_ctz(bits)); }

// The variable that most of cubes (not all without literals) have, the first of those.
std::uint32_t MostFrequent(const std::vector<TCube>& cubes) {
  std::uint32_t count[32] = {};
  for (const TCube& cube : cubes) {
    for (std::uint32_t bits = cube.Care; bits != 0; bits &= bits - 1) ++count[LowestBit(bits)];
  }
  return std::uint32_t{1} << (std::max_element(std::begin(count), std::end(count)) - std::begin(count));
}

// The cubes of cover in the order the iteration takes them: shuffled, or from the lightest, a cube
// weighing the more the more others share the values it allows (each free variable allows both).
// The light ones are small and apart, the least likely to be taken in by others: they go first.
std::vector<std::size_t> Order(const std::vector<TCube>& cover, std::size_t variables,
                               std::mt19937* shuffle) {
  std::vector<std::size_t> order(cover.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (shuffle) {
    std::shuffle(order.begin(), order.end(), *shuffle);
    return order;
  }
  // Per variable: the cubes that allow it FALSE, and TRUE.
  std::vector<std::uint64_t> allow[2] = {std::vector<std::uint64_t>(variables, 0),
                                         std::vector<std::uint64_t>(variables, 0)};
  for (const TCube& cube : cover) {
    for (std::size_t j = 0; j < variables; ++j) {
      if (!((cube.Care >> j) & 1) || !((cube.Value >> j) & 1)) ++allow[0][j];
      if (!((cube.Care >> j) & 1) || ((cube.Value >> j) & 1)) ++allow[1][j];
    }
  }
  std::vector<std::uint64_t> weight(cover.size(), 0);
  for (std::size_t i = 0; i < cover.size(); ++i) {
    for (std::size_t j = 0; j < variables; ++j) {
      if (!((cover[i].Care >> j) & 1) || !((cover[i].Value >> j) & 1)) weight[i] += allow[0][j];
      if (!((cover[i].Care >> j) & 1) || ((cover[i].Value >> j) & 1)) weight[i] += allow[1][j];
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return weight[a] < weight[b]; });
  return order;
}

// A step of the tautology or of the complement's hull, in cube operations, besides the cubes it
// looks at (it copies them into halves, some 100 ns).
constexpr std::uint64_t kCallCost = 128;

// Looking at a cube, beside the words of the table it takes: its pattern and where it goes.
constexpr std::uint64_t kCheckCost = 4;

// A cofactor's space of up to this many variables is looked at as a table of its minterms, a bit
// each (up to 16,384 words, which stay in the cache): a word operation per 64 minterms of each cube
// beats splitting the space into halves, copying the cubes each time.
constexpr std::size_t kMostTableWidth = 20;

// The rounds in shuffled orders that may follow the iteration's end, however much work is left.
constexpr int kMostShuffledRounds = 8;

class TCubeImprover {
 public:
  TCubeImprover(const TBits& on, std::size_t n, const std::vector<TCube>& off, std::uint64_t work,
                TPoller& poller, TCubeChecks checks)
      : fOn(on),
        fN(n),
        fAll(static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1)),
        fOff(off),
        fWork(work),
        fPoller(poller),
        fChecks(checks) {
    if (fChecks == TCubeChecks::INDEXED) IndexComplement();
  }

  // The best cover met from cubes; false when cancelled. The primes of the covers met join primes
  // when it is not null.
  bool Improve(std::vector<TCube>& cubes, std::vector<TCube>* primes);

 private:
  void Charge(std::uint64_t units) { fSpent += units; }
  bool OutOfWork() {
    if (!fCancelled && fPoller.Stop()) fCancelled = true;
    return fCancelled || (fWork != 0 && fSpent > fWork);
  }

  // Fills fAllow from the complement's cubes.
  void IndexComplement();
  // The row of fAllow of the literal of variable j that is positive when value is.
  const std::uint64_t* Allowing(std::size_t j, std::uint32_t value) const {
    return fAllow.data() + (2 * j + (value != 0)) * fOffWords;
  }
  // Whether cube lies inside the function.
  bool Implicant(TCube cube);
  // The literals among bits that cube can lose one at a time and stay inside the function.
  std::uint32_t Raisable(TCube cube, std::uint32_t bits);
  // Expands cube to a prime: first raising the literals that let it take in the most of targets
  // (those marked live, but self), then any that can still go. The targets it comes to hold are
  // marked dead.
  TCube Expand(TCube cube, const std::vector<TCube>& targets, std::vector<char>& live, std::size_t self);
  // Each cube expanded in turn (Order); the cubes so taken in go.
  void ExpandAll(std::vector<TCube>& cover, std::mt19937* shuffle = nullptr);
  // The other cubes of cover (live, but self) as cubes of the variables that cube leaves free.
  std::vector<TCube> Cofactor(TCube cube, const std::vector<TCube>& cover, const std::vector<char>& live,
                              std::size_t self);
  // Whether the space of the variables of free is narrow enough for a table (FillTable).
  bool ByTable(std::uint32_t free) const {
    return fChecks == TCubeChecks::INDEXED &&
           static_cast<std::size_t>(__builtin_popcount(free)) <= kMostTableWidth;
  }
  // Marks in fTable the minterms that cubes hold in the space of the variables of free, numbered
  // anew from 0 in their order (place[j] is where variable j goes); the space's width.
  std::size_t FillTable(const std::vector<TCube>& cubes, std::uint32_t free, std::uint8_t (&place)[32]);
  // Whether cubes (over the variables of free, or of more) hold every minterm; false when the work
  // runs out.
  bool Tautology(std::vector<TCube> cubes, std::uint32_t free);
  // The smallest cube holding the minterms that cubes leave, exact in the literals of the variables
  // of relevant (those of others may be missing); nothing when they leave none. The whole space
  // when the work runs out.
  std::optional<TCube> ComplementHull(std::vector<TCube> cubes, std::uint32_t relevant);
  // The part of cover[self] that no other live cube holds, as a cube; nothing when the others hold
  // it all. The cube as it is when the work runs out.
  std::optional<TCube> Reduced(const std::vector<TCube>& cover, const std::vector<char>& live,
                               std::size_t self);
  // Drops cubes that the others hold, those from firstKept on last, the dearest first.
  void Irredundant(std::vector<TCube>& cover, std::size_t firstKept);
  // Each cube reduced in turn against the others as they stand (Order).
  void ReduceAll(std::vector<TCube>& cover, std::mt19937* shuffle = nullptr);
  // Each cube reduced on its own against the cover, and expanded toward the others so reduced; the
  // primes that take in one at least join the cover, which is then made irredundant, the older
  // cubes going first. Whether any prime joined.
  bool LastGasp(std::vector<TCube>& cover);

  const TBits& fOn;
  std::size_t fN;
  std::uint32_t fAll;
  const std::vector<TCube>& fOff;
  std::uint64_t fWork;
  std::uint64_t fSpent = 0;
  TPoller& fPoller;
  TCubeChecks fChecks;
  // Per literal, a row of fOffWords words: the complement's cubes that allow it (those without a
  // literal of its variable, or with the same one), a bit each; fOffLast the bits of the last word
  // that are cubes. A cube meets the complement's cubes that all of its literals allow.
  std::vector<std::uint64_t> fAllow;
  std::size_t fOffWords = 0;
  std::uint64_t fOffLast = 0;
  std::vector<std::uint64_t> fTable;
  bool fCancelled = false;
};

void TCubeImprover::IndexComplement() {
  fOffWords = (fOff.size() + 63) / 64;
  fOffLast = fOff.size() % 64 == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << (fOff.size() % 64)) - 1;
  fAllow.assign(2 * fN * fOffWords, ~std::uint64_t{0});
  for (std::size_t k = 0; k < fOff.size(); ++k) {
    const TCube off = fOff[k];
    for (std::uint32_t bits = off.Care; bits != 0; bits &= bits - 1) {
      const std::size_t j = LowestBit(bits);
      // It allows only its own literal of the variable.
      const std::uint32_t other = ~off.Value & (std::uint32_t{1} << j);
      fAllow[(2 * j + (other != 0)) * fOffWords + k / 64] &= ~(std::uint64_t{1} << (k % 64));
    }
  }
}

bool TCubeImprover::Implicant(TCube cube) {
  const std::size_t literals = static_cast<std::size_t>(LiteralCount(cube));
  const std::size_t free = fN - literals;
  const std::uint64_t words = free <= 6 ? 1 : std::uint64_t{1} << (free - 6);
  const std::uint64_t byIndex = fChecks == TCubeChecks::INDEXED ? literals * fOffWords : fOff.size();
  if (words <= byIndex || fOff.empty()) {
    Charge(words + kCheckCost);
    return CubeInside(cube, fOn, fN);
  }
  if (fChecks == TCubeChecks::PLAIN) {
    Charge(fOff.size());
    return std::none_of(fOff.begin(), fOff.end(), [&](TCube off) { return Meet(cube, off); });
  }
  // No cube of the complement that every literal allows.
  Charge(byIndex + kCheckCost);
  for (std::size_t w = 0; w < fOffWords; ++w) {
    std::uint64_t meeting = w + 1 == fOffWords ? fOffLast : ~std::uint64_t{0};
    for (std::uint32_t bits = cube.Care; bits != 0 && meeting != 0; bits &= bits - 1) {
      const std::size_t j = LowestBit(bits);
      meeting &= Allowing(j, cube.Value & (std::uint32_t{1} << j))[w];
    }
    if (meeting != 0) return false;
  }
  return true;
}

std::uint32_t TCubeImprover::Raisable(TCube cube, std::uint32_t bits) {
  const std::size_t literals = static_cast<std::size_t>(LiteralCount(cube));
  const std::size_t free = fN - literals + 1;
  const std::uint64_t words = free <= 6 ? 1 : std::uint64_t{1} << (free - 6);
  const std::uint64_t byIndex = 3 * literals * fOffWords;
  if (fChecks == TCubeChecks::PLAIN || fOff.empty() ||
      words * static_cast<std::uint64_t>(__builtin_popcount(bits)) <= byIndex) {
    std::uint32_t raisable = 0;
    for (; bits != 0; bits &= bits - 1) {
      const std::uint32_t bit = bits & (~bits + 1);
      if (Implicant(Raise(cube, bit))) raisable |= bit;
    }
    return raisable;
  }
  // A literal can go when no cube of the complement is allowed by all the others: per word, the
  // cubes allowed by the literals before each and by those after it.
  Charge(byIndex + kCheckCost);
  std::uint8_t variable[32];
  std::size_t count = 0;
  for (std::uint32_t b = cube.Care; b != 0; b &= b - 1)
    variable[count++] = static_cast<std::uint8_t>(LowestBit(b));
  std::uint64_t before[33], after[33];
  std::uint32_t blocked = 0;
  for (std::size_t w = 0; w < fOffWords && (bits & ~blocked) != 0; ++w) {
    before[0] = w + 1 == fOffWords ? fOffLast : ~std::uint64_t{0};
    for (std::size_t i = 0; i < count; ++i)
      before[i + 1] = before[i] & Allowing(variable[i], cube.Value & (std::uint32_t{1} << variable[i]))[w];
    after[count] = ~std::uint64_t{0};
    for (std::size_t i = count; i-- > 0;)
      after[i] = after[i + 1] & Allowing(variable[i], cube.Value & (std::uint32_t{1} << variable[i]))[w];
    for (std::size_t i = 0; i < count; ++i) {
      if ((before[i] & after[i + 1]) != 0) blocked |= std::uint32_t{1} << variable[i];
    }
  }
  return bits & ~blocked;
}

TCube TCubeImprover::Expand(TCube cube, const std::vector<TCube>& targets, std::vector<char>& live,
                            std::size_t self) {
  std::uint32_t raisable = Raisable(cube, cube.Care);
  if (raisable == 0) return cube;
  // The targets it could take in: those whose supercube with it drops raisable literals only, and
  // lies inside the function. A target outside stays outside as the cube grows.
  struct TFeasible {
    std::size_t Target;
    std::uint32_t Drop;
  };
  std::vector<TFeasible> feasible;
  std::vector<std::uint32_t> lacking(fN, 0);  // per literal: the targets that lack it
  Charge(targets.size());
  for (std::size_t t = 0; t < targets.size(); ++t) {
    if (!live[t] || t == self) continue;
    const std::uint32_t drop = cube.Care & ~Supercube(cube, targets[t]).Care;
    for (std::uint32_t bits = drop & raisable; bits != 0; bits &= bits - 1) ++lacking[LowestBit(bits)];
    if (drop == 0) {
      live[t] = 0;
    } else if ((drop & ~raisable) == 0) {
      feasible.push_back({t, drop});
    }
  }
  std::erase_if(feasible, [&](const TFeasible& f) {
    return (f.Drop & (f.Drop - 1)) != 0 && !Implicant(Raise(cube, f.Drop));
  });
  while (!feasible.empty() && !OutOfWork()) {
    // The literal that most of the targets still in reach need raised.
    std::vector<std::uint32_t> needed(fN, 0);
    for (const TFeasible& f : feasible) {
      for (std::uint32_t bits = f.Drop; bits != 0; bits &= bits - 1) ++needed[LowestBit(bits)];
    }
    const std::uint32_t bit = std::uint32_t{1}
                              << (std::max_element(needed.begin(), needed.end()) - needed.begin());
    cube = Raise(cube, bit);
    raisable = Raisable(cube, raisable & ~bit);
    Charge(feasible.size());
    std::erase_if(feasible, [&](TFeasible& f) {
      f.Drop &= ~bit;
      if (f.Drop == 0) {
        live[f.Target] = 0;
        return true;
      }
      if ((f.Drop & ~raisable) != 0) return true;
      return (f.Drop & (f.Drop - 1)) != 0 && !Implicant(Raise(cube, f.Drop));
    });
  }
  // Then to a prime of few literals: the literals kept must set it apart from every cube of the
  // complement; those that only one literal sets apart first, then the literal that sets apart the
  // most of the rest, in turn (a greedy cover of the complement's cubes by literals).
  if (raisable != 0 && !OutOfWork()) {
    std::vector<std::uint32_t> apart;
    Charge(fOff.size());
    std::uint32_t keep = cube.Care & ~raisable;
    for (const TCube& off : fOff) {
      const std::uint32_t bits = cube.Care & off.Care & (cube.Value ^ off.Value);
      if ((bits & keep) == 0) apart.push_back(bits);
    }
    for (const std::uint32_t bits : apart) {
      if ((bits & (bits - 1)) == 0) keep |= bits;
    }
    while (!OutOfWork()) {
      Charge(apart.size());
      std::erase_if(apart, [&](std::uint32_t bits) { return (bits & keep) != 0; });
      if (apart.empty()) break;
      std::vector<std::uint32_t> hits(fN, 0);
      for (const std::uint32_t bits : apart) {
        for (std::uint32_t b = bits; b != 0; b &= b - 1) ++hits[LowestBit(b)];
      }
      keep |= std::uint32_t{1} << (std::max_element(hits.begin(), hits.end()) - hits.begin());
    }
    if (apart.empty()) {
      cube = {keep, cube.Value & keep};
      raisable = Raisable(cube, cube.Care);
    }
  }
  // Any literal still droppable: the literals that the most targets lack go first.
  while (raisable != 0 && !OutOfWork()) {
    std::uint32_t bit = 0, most = 0;
    for (std::uint32_t bits = raisable; bits != 0; bits &= bits - 1) {
      const std::uint32_t candidate = bits & (~bits + 1);
      if (bit == 0 || lacking[LowestBit(candidate)] > most) {
        bit = candidate;
        most = lacking[LowestBit(candidate)];
      }
    }
    cube = Raise(cube, bit);
    raisable = Raisable(cube, raisable & ~bit);
  }
  Charge(targets.size());
  for (std::size_t t = 0; t < targets.size(); ++t) {
    if (live[t] && t != self && Contains(cube, targets[t])) live[t] = 0;
  }
  return cube;
}

void TCubeImprover::ExpandAll(std::vector<TCube>& cover, std::mt19937* shuffle) {
  const std::vector<std::size_t> order = Order(cover, fN, shuffle);
  std::vector<char> live(cover.size(), 1);
  for (std::size_t i : order) {
    if (OutOfWork()) break;
    if (live[i]) cover[i] = Expand(cover[i], cover, live, i);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (live[i]) cover[kept++] = cover[i];
  }
  cover.resize(kept);
}

std::vector<TCube> TCubeImprover::Cofactor(TCube cube, const std::vector<TCube>& cover,
                                           const std::vector<char>& live, std::size_t self) {
  std::vector<TCube> cofactor;
  Charge(2 * cover.size());
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (i == self || !live[i] || !Meet(cube, cover[i])) continue;
    cofactor.push_back(Raise(cover[i], cube.Care));
  }
  return cofactor;
}

std::size_t TCubeImprover::FillTable(const std::vector<TCube>& cubes, std::uint32_t free,
                                     std::uint8_t (&place)[32]) {
  // A cube takes a word per value of the variables from the seventh on that it leaves free: the
  // variables that the most cubes have go there, the others into the words' lanes.
  std::uint32_t count[32] = {};
  for (const TCube& cube : cubes) {
    for (std::uint32_t bits = cube.Care & free; bits != 0; bits &= bits - 1) ++count[LowestBit(bits)];
  }
  std::uint8_t byCount[32];
  std::size_t width = 0;
  for (std::uint32_t bits = free; bits != 0; bits &= bits - 1)
    byCount[width++] = static_cast<std::uint8_t>(LowestBit(bits));
  std::stable_sort(byCount, byCount + width,
                   [&](std::uint8_t a, std::uint8_t b) { return count[a] < count[b]; });
  for (std::size_t k = 0; k < width; ++k) place[byCount[k]] = static_cast<std::uint8_t>(k);
  const std::size_t words = WordCount(width);
  fTable.assign(words, 0);
  std::uint64_t touched = words + kCheckCost * cubes.size();
  for (const TCube& cube : cubes) {
    TCube narrow;
    for (std::uint32_t bits = cube.Care & free; bits != 0; bits &= bits - 1) {
      const std::size_t j = LowestBit(bits);
      narrow.Care |= std::uint32_t{1} << place[j];
      narrow.Value |= ((cube.Value >> j) & 1) << place[j];
    }
    const std::uint64_t pattern = CubeWordPattern(narrow, width);
    touched += words >> __builtin_popcount(narrow.Care >> 6);
    ForEachCubeWord(narrow, width, [&](std::size_t w) {
      fTable[w] |= pattern;
      return true;
    });
  }
  Charge(touched);
  return width;
}

bool TCubeImprover::Tautology(std::vector<TCube> cubes, std::uint32_t free) {
  Charge(cubes.size() + kCallCost);
  if (OutOfWork()) return false;
  // A variable that occurs in one sense only: the cubes with it hold nothing the others need to
  // hold where it has the other value, so the others alone must be a tautology.
  for (;;) {
    std::uint32_t positive = 0, negative = 0;
    for (const TCube& cube : cubes) {
      if (cube.Care == 0) return true;
      positive |= cube.Care & cube.Value;
      negative |= cube.Care & ~cube.Value;
    }
    const std::uint32_t unate = (positive | negative) & ~(positive & negative);
    if (unate == 0) break;
    std::erase_if(cubes, [&](const TCube& cube) { return (cube.Care & unate) != 0; });
    free &= ~unate;
  }
  if (cubes.empty()) return false;
  // Too few minterms between them to fill the space.
  const int width = __builtin_popcount(free);
  std::uint64_t volume = 0;
  const std::uint64_t space = std::uint64_t{1} << width;
  for (const TCube& cube : cubes) {
    volume += space >> LiteralCount(cube);
    if (volume >= space) break;
  }
  if (volume < space) return false;
  if (ByTable(free)) {
    std::uint8_t place[32];
    const std::uint64_t full = UsedBits(FillTable(cubes, free, place));
    return std::all_of(fTable.begin(), fTable.end(), [&](std::uint64_t word) { return word == full; });
  }
  // Split on the variable that most cubes have.
  const std::uint32_t split = MostFrequent(cubes);
  for (const std::uint32_t value : {std::uint32_t{0}, split}) {
    std::vector<TCube> half;
    half.reserve(cubes.size());
    for (const TCube& cube : cubes) {
      if ((cube.Care & split) && (cube.Value & split) != value) continue;
      half.push_back(Raise(cube, split));
    }
    if (!Tautology(std::move(half), free & ~split)) return false;
  }
  return true;
}

std::optional<TCube> TCubeImprover::ComplementHull(std::vector<TCube> cubes, std::uint32_t relevant) {
  Charge(cubes.size() + kCallCost);
  if (OutOfWork()) return TCube{};
  // None of the hull's literals matter: only whether the complement is empty.
  if (relevant == 0) {
    if (Tautology(std::move(cubes), fAll)) return std::nullopt;
    return TCube{};
  }
  if (cubes.empty()) return TCube{};
  for (const TCube& cube : cubes) {
    if (cube.Care == 0) return std::nullopt;
  }
  if (cubes.size() == 1) {
    // The complement of one cube is the sum of its literals negated.
    const TCube cube = cubes[0];
    if (LiteralCount(cube) == 1) return TCube{cube.Care, ~cube.Value & cube.Care};
    return TCube{};
  }
  // The variables that none of the cubes has are free in what they leave: the table needs only
  // the others.
  std::uint32_t used = 0;
  for (const TCube& cube : cubes) used |= cube.Care;
  if (ByTable(used)) {
    std::uint8_t place[32];
    const std::size_t width = FillTable(cubes, used, place);
    const std::uint64_t full = UsedBits(width);
    // The lanes and the word numbers of the minterms left, and of their complements.
    std::uint64_t lanes = 0;
    std::size_t numbers = 0, complements = 0;
    for (std::size_t w = 0; w < fTable.size(); ++w) {
      const std::uint64_t left = ~fTable[w] & full;
      if (left == 0) continue;
      lanes |= left;
      numbers |= w;
      complements |= ~w;
    }
    if (lanes == 0) return std::nullopt;
    TCube hull;
    for (std::uint32_t bits = used; bits != 0; bits &= bits - 1) {
      const std::size_t j = LowestBit(bits);
      const std::size_t k = place[j];
      const bool one = k < 6 ? (lanes & kLowBitLanes[k]) != 0 : ((numbers >> (k - 6)) & 1) != 0;
      const bool zero = k < 6 ? (lanes & ~kLowBitLanes[k]) != 0 : ((complements >> (k - 6)) & 1) != 0;
      if (one == zero) continue;
      hull.Care |= std::uint32_t{1} << j;
      if (one) hull.Value |= std::uint32_t{1} << j;
    }
    return hull;
  }
  const std::uint32_t split = MostFrequent(cubes);
  std::vector<TCube> low, high;
  low.reserve(cubes.size());
  high.reserve(cubes.size());
  for (const TCube& cube : cubes) {
    if (!(cube.Care & split) || !(cube.Value & split)) low.push_back(Raise(cube, split));
    if (!(cube.Care & split) || (cube.Value & split)) high.push_back(Raise(cube, split));
  }
  cubes.clear();
  const std::optional<TCube> lowHull = ComplementHull(std::move(low), relevant & ~split);
  if (!lowHull) {
    const std::optional<TCube> highHull = ComplementHull(std::move(high), relevant & ~split);
    if (!highHull) return std::nullopt;
    return TCube{highHull->Care | split, highHull->Value | split};
  }
  // The two halves' hulls meet in their common literals: of the other half's, only those of the
  // first matter.
  const std::optional<TCube> highHull = ComplementHull(std::move(high), relevant & ~split & lowHull->Care);
  if (!highHull) return TCube{lowHull->Care | split, lowHull->Value};
  return Supercube(*lowHull, *highHull);
}

std::optional<TCube> TCubeImprover::Reduced(const std::vector<TCube>& cover, const std::vector<char>& live,
                                            std::size_t self) {
  const TCube cube = cover[self];
  const std::optional<TCube> hull = ComplementHull(Cofactor(cube, cover, live, self), fAll & ~cube.Care);
  if (OutOfWork()) return cube;
  if (!hull) return std::nullopt;
  return TCube{cube.Care | hull->Care, cube.Value | hull->Value};
}

void TCubeImprover::Irredundant(std::vector<TCube>& cover, std::size_t firstKept) {
  std::vector<std::size_t> order(cover.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if ((a >= firstKept) != (b >= firstKept)) return a < firstKept;
    return LiteralCount(cover[a]) > LiteralCount(cover[b]);
  });
  std::vector<char> live(cover.size(), 1);
  for (std::size_t i : order) {
    if (OutOfWork()) break;
    if (Tautology(Cofactor(cover[i], cover, live, i), fAll & ~cover[i].Care)) live[i] = 0;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (live[i]) cover[kept++] = cover[i];
  }
  cover.resize(kept);
}

void TCubeImprover::ReduceAll(std::vector<TCube>& cover, std::mt19937* shuffle) {
  const std::vector<std::size_t> order = Order(cover, fN, shuffle);
  std::vector<char> live(cover.size(), 1);
  for (std::size_t i : order) {
    if (OutOfWork()) break;
    const std::optional<TCube> reduced = Reduced(cover, live, i);
    if (reduced) {
      cover[i] = *reduced;
    } else {
      live[i] = 0;
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (live[i]) cover[kept++] = cover[i];
  }
  cover.resize(kept);
}

bool TCubeImprover::LastGasp(std::vector<TCube>& cover) {
  const std::vector<char> all(cover.size(), 1);
  std::vector<TCube> reduced;
  for (std::size_t i = 0; i < cover.size() && !OutOfWork(); ++i) {
    if (const std::optional<TCube> part = Reduced(cover, all, i)) reduced.push_back(*part);
  }
  std::vector<TCube> found;
  for (std::size_t i = 0; i < reduced.size() && !OutOfWork(); ++i) {
    std::vector<char> live(reduced.size(), 1);
    const TCube prime = Expand(reduced[i], reduced, live, i);
    const bool takesIn = std::count(live.begin(), live.end(), 0) > 0;
    if (takesIn && std::find(found.begin(), found.end(), prime) == found.end() &&
        std::find(cover.begin(), cover.end(), prime) == cover.end())
      found.push_back(prime);
  }
  if (found.empty() || OutOfWork()) return false;
  const std::size_t firstNew = cover.size();
  cover.insert(cover.end(), found.begin(), found.end());
  Irredundant(cover, firstNew);
  return true;
}

bool TCubeImprover::Improve(std::vector<TCube>& cubes, std::vector<TCube>* primes) {
  // Each cover that a whole round left is of primes.
  auto keep = [&](const std::vector<TCube>& cover) {
    if (primes && !OutOfWork()) primes->insert(primes->end(), cover.begin(), cover.end());
  };
  // A cover of minterms that are all primes cannot be shortened: each is the only prime that holds
  // its minterm.
  const bool allMinterms = std::all_of(cubes.begin(), cubes.end(), [&](TCube cube) {
    return cube.Care == fAll && Raisable(cube, cube.Care) == 0;
  });
  if (allMinterms) return !fPoller.Stop();
  // A step cut short still leaves a cover: each is compared as it stands.
  std::vector<TCube> cover = cubes;
  ExpandAll(cover);
  Irredundant(cover, cover.size());
  keep(cover);
  std::vector<TCube> best = cubes;
  TCost bestCost = CostOf(cubes);
  if (CostOf(cover) < bestCost) {
    best = cover;
    bestCost = CostOf(cover);
  }
  while (!OutOfWork()) {
    ReduceAll(cover);
    ExpandAll(cover);
    Irredundant(cover, cover.size());
    keep(cover);
    if (CostOf(cover) < bestCost) {
      best = cover;
      bestCost = CostOf(cover);
      continue;
    }
    if (OutOfWork()) break;
    cover = best;
    if (!LastGasp(cover) || !(CostOf(cover) < bestCost)) break;
    best = cover;
    bestCost = CostOf(cover);
  }
  // Where it ends depends on the orders: rounds in shuffled orders from the best cover spend what
  // work is left.
  std::mt19937 random(1);
  for (int round = 0; round < kMostShuffledRounds && !OutOfWork(); ++round) {
    cover = best;
    ReduceAll(cover, &random);
    ExpandAll(cover, &random);
    Irredundant(cover, cover.size());
    keep(cover);
    if (CostOf(cover) < bestCost) {
      best = cover;
      bestCost = CostOf(cover);
      round = 0;
    }
  }
  if (fCancelled) return false;
  cubes = std::move(best);
  return true;
}

}  // namespace

bool ImproveCubeCover(const TBits& on, std::size_t variables, const std::vector<TCube>& off,
                      std::vector<TCube>& cubes, std::uint64_t work, TPoller& poller,
                      std::vector<TCube>* primes, TCubeChecks checks) {
  TCubeImprover improver(on, variables, off, work, poller, checks);
  return improver.Improve(cubes, primes);
}

}  // namespace analysis
