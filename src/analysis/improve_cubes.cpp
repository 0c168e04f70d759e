// The expand / irredundant / reduce iteration on cubes. Whether a cube lies inside the function is
// asked of the complement's cubes (it meets none of them, found from their index by literal) or of
// the truth table's words, whichever is fewer to look at; whether the other cubes of a cover hold a
// cube is a tautology of their cofactor on it, and the part of a cube that the others leave is the
// smallest cube holding the complement of that cofactor. Both are found by splitting the cofactor's
// space into halves until it is narrow enough for a table of its minterms, a bit each, which the
// cubes are marked in; the cubes that meet it come from an index of the cover by literal, and a
// minterm that only the cube held before, held by no other still, answers without the table. Every
// step charges the cubes and the words it looks at to the work, and a step cut short by the work
// leaves a cover of the function behind.
#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <random>
#include <unordered_map>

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

// Keeps the cubes of cover marked live, in their order.
void KeepLive(std::vector<TCube>& cover, const std::vector<char>& live) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (live[i]) cover[kept++] = cover[i];
  }
  cover.resize(kept);
}

// The smallest cube holding the minterms of a table whose variables of used sit at place (the six
// lowest within a word, the others in the word's number): lanes is the OR of the words' minterms,
// numbers and complements the ORs of their words' numbers and of those numbers negated. A variable
// is in the cube where every minterm has the same value of it.
TCube TableHull(std::uint32_t used, const std::uint8_t (&place)[32], std::uint64_t lanes, std::size_t numbers,
                std::size_t complements) {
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

// The most cubes whose minterms are kept, in each of the two maps (some 100 bytes a cube at most;
// an iteration on a cover of thousands of cubes meets some tens of thousands).
constexpr std::size_t kMostWitnesses = std::size_t{1} << 18;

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
  // With indexed, targets is the cover indexed (IndexCover), and the index follows live.
  TCube Expand(TCube cube, const std::vector<TCube>& targets, std::vector<char>& live, std::size_t self,
               bool indexed = false);
  // Each cube expanded in turn (Order); the cubes so taken in go.
  void ExpandAll(std::vector<TCube>& cover, std::mt19937* shuffle = nullptr);
  // Indexes the live cubes of cover by the literals they allow in fCoverAllow (unless the checks
  // are PLAIN), for Cofactor; Reindex(i, cube) when cube becomes cover[i], Unindex(i) when it dies.
  void IndexCover(const std::vector<TCube>& cover, const std::vector<char>& live);
  void Reindex(std::size_t i, TCube cube);
  void Unindex(std::size_t i);
  // Whether a live cube of the indexed cover but self holds minterm.
  bool HeldByOther(std::uint32_t minterm, std::size_t self);
  // Whether the other live cubes of the indexed cover hold cover[self]; a minterm they leave is
  // kept in fWitness for the cube, to be tried first the next time.
  bool Redundant(const std::vector<TCube>& cover, const std::vector<char>& live, std::size_t self);
  // In word w of the index: the live cubes but self that have every literal of cube among bits.
  std::uint64_t Holding(TCube cube, std::uint32_t bits, std::size_t self, std::size_t w) const;
  // The other cubes of cover (live, but self) as cubes of the variables that cube leaves free; the
  // cover as indexed, when it is.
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
  // Per literal, a row of fCoverWords words: the cubes of the cover that allow it, a bit each; then
  // a row of the live cubes. fCoverIndexed while it stands for the cover being reduced or made
  // irredundant.
  std::vector<std::uint64_t> fCoverAllow;
  std::size_t fCoverWords = 0;
  bool fCoverIndexed = false;
  // Per cube met (its literals' bits, then their values): a minterm of it that no other cube of
  // the cover held when it was last made irredundant.
  std::unordered_map<std::uint64_t, std::uint32_t> fWitness;
  // Per cube met: minterms of it that no other cube held when it was last reduced and stayed as it
  // was, and whose supercube it is.
  struct TSpanning {
    std::array<std::uint32_t, 8> Minterms;
    std::size_t Count = 0;
  };
  std::unordered_map<std::uint64_t, TSpanning> fSpanning;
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

std::uint64_t TCubeImprover::Holding(TCube cube, std::uint32_t bits, std::size_t self, std::size_t w) const {
  std::uint64_t held = fCoverAllow[2 * fN * fCoverWords + w];
  if (w == self / 64) held &= ~(std::uint64_t{1} << (self % 64));
  // A cube has a literal when it does not allow the opposite one.
  for (bits &= cube.Care; bits != 0 && held != 0; bits &= bits - 1) {
    const std::size_t j = LowestBit(bits);
    held &= ~fCoverAllow[(2 * j + (((cube.Value >> j) & 1) ^ 1)) * fCoverWords + w];
  }
  return held;
}

TCube TCubeImprover::Expand(TCube cube, const std::vector<TCube>& targets, std::vector<char>& live,
                            std::size_t self, bool indexed) {
  std::uint32_t raisable = Raisable(cube, cube.Care);
  if (raisable == 0) return cube;
  auto kill = [&](std::size_t t) {
    live[t] = 0;
    if (indexed) Unindex(t);
  };
  // The targets it could take in: those whose supercube with it drops raisable literals only, and
  // lies inside the function. A target outside stays outside as the cube grows.
  struct TFeasible {
    std::size_t Target;
    std::uint32_t Drop;
  };
  std::vector<TFeasible> feasible;
  std::vector<std::uint64_t> lacking(fN, 0);  // per literal: the targets that lack it
  if (indexed) {
    // Those that lack a literal are the others but those that have it; the targets inside the cube
    // have all its literals, and those within reach all the literals it cannot lose.
    const std::uint64_t literals = static_cast<std::uint64_t>(LiteralCount(cube));
    Charge(fCoverWords * (2 * literals + static_cast<std::uint64_t>(__builtin_popcount(raisable)) + 2) +
           kCheckCost);
    std::uint64_t others = 0;
    for (std::size_t w = 0; w < fCoverWords; ++w)
      others += static_cast<std::uint64_t>(__builtin_popcountll(Holding(cube, 0, self, w)));
    for (std::uint32_t bits = raisable; bits != 0; bits &= bits - 1) {
      std::uint64_t having = 0;
      for (std::size_t w = 0; w < fCoverWords; ++w)
        having +=
            static_cast<std::uint64_t>(__builtin_popcountll(Holding(cube, bits & (~bits + 1), self, w)));
      lacking[LowestBit(bits)] = others - having;
    }
    for (std::size_t w = 0; w < fCoverWords; ++w) {
      const std::uint64_t inside = Holding(cube, cube.Care, self, w);
      std::uint64_t reach = Holding(cube, cube.Care & ~raisable, self, w) & ~inside;
      for (std::uint64_t b = inside; b != 0; b &= b - 1)
        kill(w * 64 + static_cast<std::size_t>(__builtin_ctzll(b)));
      for (; reach != 0; reach &= reach - 1) {
        const std::size_t t = w * 64 + static_cast<std::size_t>(__builtin_ctzll(reach));
        feasible.push_back({t, cube.Care & ~Supercube(cube, targets[t]).Care});
      }
    }
    Charge(feasible.size());
  } else {
    // Counted in binary planes of bits, a bit per variable (plane k holds bit k of each count), so
    // that a target's literals are counted at once.
    std::uint32_t planes[64] = {};
    Charge(targets.size());
    for (std::size_t t = 0; t < targets.size(); ++t) {
      if (!live[t] || t == self) continue;
      const std::uint32_t drop = cube.Care & ~Supercube(cube, targets[t]).Care;
      for (std::uint32_t carry = drop & raisable, k = 0; carry != 0; ++k) {
        const std::uint32_t next = planes[k] & carry;
        planes[k] ^= carry;
        carry = next;
      }
      if (drop == 0) {
        live[t] = 0;
      } else if ((drop & ~raisable) == 0) {
        feasible.push_back({t, drop});
      }
    }
    for (std::size_t k = 0; k < 64; ++k) {
      for (std::uint32_t bits = planes[k]; bits != 0; bits &= bits - 1)
        lacking[LowestBit(bits)] += std::uint64_t{1} << k;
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
        kill(f.Target);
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
    std::uint32_t bit = 0;
    std::uint64_t most = 0;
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
  if (indexed) {
    Charge(fCoverWords * (static_cast<std::uint64_t>(LiteralCount(cube)) + 1) + kCheckCost);
    for (std::size_t w = 0; w < fCoverWords; ++w) {
      for (std::uint64_t b = Holding(cube, cube.Care, self, w); b != 0; b &= b - 1)
        kill(w * 64 + static_cast<std::size_t>(__builtin_ctzll(b)));
    }
    return cube;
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
  IndexCover(cover, live);
  for (std::size_t i : order) {
    if (OutOfWork()) break;
    if (!live[i]) continue;
    const TCube prime = Expand(cover[i], cover, live, i, fCoverIndexed);
    if (fCoverIndexed && prime != cover[i]) Reindex(i, prime);
    cover[i] = prime;
  }
  fCoverIndexed = false;
  KeepLive(cover, live);
}

void TCubeImprover::IndexCover(const std::vector<TCube>& cover, const std::vector<char>& live) {
  fCoverIndexed = fChecks != TCubeChecks::PLAIN;
  if (!fCoverIndexed) return;
  fCoverWords = (cover.size() + 63) / 64;
  fCoverAllow.assign((2 * fN + 1) * fCoverWords, 0);
  Charge(fCoverAllow.size() + cover.size() * fN);
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (live[i]) Reindex(i, cover[i]);
  }
}

void TCubeImprover::Reindex(std::size_t i, TCube cube) {
  const std::uint64_t bit = std::uint64_t{1} << (i % 64);
  const std::size_t w = i / 64;
  for (std::size_t j = 0; j < fN; ++j) {
    const bool care = (cube.Care >> j) & 1, value = (cube.Value >> j) & 1;
    for (const bool literal : {false, true}) {
      std::uint64_t& word = fCoverAllow[(2 * j + literal) * fCoverWords + w];
      word = !care || value == literal ? word | bit : word & ~bit;
    }
  }
  fCoverAllow[2 * fN * fCoverWords + w] |= bit;
}

void TCubeImprover::Unindex(std::size_t i) {
  if (fCoverIndexed) fCoverAllow[2 * fN * fCoverWords + i / 64] &= ~(std::uint64_t{1} << (i % 64));
}

bool TCubeImprover::HeldByOther(std::uint32_t minterm, std::size_t self) {
  Charge(fCoverWords * (fN + 1) + kCheckCost);
  // The cubes that allow each of its literals, a stretch of words at a time, literal by literal
  // (each leaves some four in five of the cubes).
  constexpr std::size_t kStretch = 16;
  for (std::size_t first = 0; first < fCoverWords; first += kStretch) {
    const std::size_t count = std::min(kStretch, fCoverWords - first);
    std::uint64_t holding[kStretch];
    std::copy_n(fCoverAllow.begin() + static_cast<std::ptrdiff_t>(2 * fN * fCoverWords + first), count,
                holding);
    if (self / 64 >= first && self / 64 < first + count)
      holding[self / 64 - first] &= ~(std::uint64_t{1} << (self % 64));
    std::uint64_t any = 1;
    for (std::size_t j = 0; j < fN && any != 0; ++j) {
      const std::uint64_t* row = &fCoverAllow[(2 * j + ((minterm >> j) & 1)) * fCoverWords + first];
      any = 0;
      for (std::size_t k = 0; k < count; ++k) {
        holding[k] &= row[k];
        any |= holding[k];
      }
    }
    if (any != 0) return true;
  }
  return false;
}

bool TCubeImprover::Redundant(const std::vector<TCube>& cover, const std::vector<char>& live,
                              std::size_t self) {
  const TCube cube = cover[self];
  const std::uint64_t key = std::uint64_t{cube.Care} << 32 | cube.Value;
  const auto known = fWitness.find(key);
  if (known != fWitness.end() && !HeldByOther(known->second, self)) return false;
  const std::vector<TCube> cofactor = Cofactor(cube, cover, live, self);
  const std::uint32_t free = fAll & ~cube.Care;
  if (!ByTable(free)) return Tautology(cofactor, free);
  std::uint8_t place[32];
  const std::uint64_t full = UsedBits(FillTable(cofactor, free, place));
  const auto left =
      std::find_if(fTable.begin(), fTable.end(), [&](std::uint64_t word) { return word != full; });
  if (left == fTable.end()) return true;
  const std::size_t bit = static_cast<std::size_t>(__builtin_ctzll(~*left & full));
  const std::size_t number = static_cast<std::size_t>(left - fTable.begin()) * 64 + bit;
  std::uint32_t minterm = cube.Value & cube.Care;
  for (std::uint32_t bits = free; bits != 0; bits &= bits - 1) {
    const std::size_t j = LowestBit(bits);
    if ((number >> place[j]) & 1) minterm |= std::uint32_t{1} << j;
  }
  // Enough for the covers of one iteration: beyond, the oldest are of covers long gone.
  if (fWitness.size() >= kMostWitnesses) fWitness.clear();
  fWitness[key] = minterm;
  return false;
}

std::vector<TCube> TCubeImprover::Cofactor(TCube cube, const std::vector<TCube>& cover,
                                           const std::vector<char>& live, std::size_t self) {
  std::vector<TCube> cofactor;
  if (!fCoverIndexed) {
    Charge(2 * cover.size());
    for (std::size_t i = 0; i < cover.size(); ++i) {
      if (i == self || !live[i] || !Meet(cube, cover[i])) continue;
      cofactor.push_back(Raise(cover[i], cube.Care));
    }
    return cofactor;
  }
  // The live cubes that every literal of cube allows.
  Charge(static_cast<std::uint64_t>(LiteralCount(cube) + 1) * fCoverWords + kCheckCost);
  for (std::size_t w = 0; w < fCoverWords; ++w) {
    std::uint64_t meeting = fCoverAllow[2 * fN * fCoverWords + w];
    for (std::uint32_t bits = cube.Care; bits != 0 && meeting != 0; bits &= bits - 1) {
      const std::size_t j = LowestBit(bits);
      meeting &= fCoverAllow[(2 * j + ((cube.Value >> j) & 1)) * fCoverWords + w];
    }
    for (; meeting != 0; meeting &= meeting - 1) {
      const std::size_t i = w * 64 + static_cast<std::size_t>(__builtin_ctzll(meeting));
      if (i != self) cofactor.push_back(Raise(cover[i], cube.Care));
    }
  }
  Charge(2 * cofactor.size());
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
    return TableHull(used, place, lanes, numbers, complements);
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
  const std::uint64_t key = std::uint64_t{cube.Care} << 32 | cube.Value;
  if (fCoverIndexed) {
    // Minterms that only it held, and that it spans, still held by no other: it stays as it is.
    const auto known = fSpanning.find(key);
    if (known != fSpanning.end() &&
        std::none_of(known->second.Minterms.begin(), known->second.Minterms.begin() + known->second.Count,
                     [&](std::uint32_t minterm) { return HeldByOther(minterm, self); }))
      return cube;
  }
  const std::vector<TCube> cofactor = Cofactor(cube, cover, live, self);
  const std::uint32_t free = fAll & ~cube.Care;
  std::uint32_t used = 0;
  for (const TCube& other : cofactor) used |= other.Care;
  const bool whole =
      std::any_of(cofactor.begin(), cofactor.end(), [](TCube other) { return other.Care == 0; });
  if (!fCoverIndexed || cofactor.size() < 2 || whole || !ByTable(used)) {
    const std::optional<TCube> hull = ComplementHull(cofactor, free);
    if (OutOfWork()) return cube;
    if (!hull) return std::nullopt;
    return TCube{cube.Care | hull->Care, cube.Value | hull->Value};
  }
  // As ComplementHull finds it from the table, with minterms that span it kept when the cube
  // stays whole: one left, then others that differ from it in variables where none before did.
  std::uint8_t place[32];
  const std::size_t width = FillTable(cofactor, used, place);
  const std::uint64_t full = UsedBits(width);
  const std::size_t span = (std::size_t{1} << width) - 1;
  std::uint64_t lanes = 0;
  std::size_t numbers = 0, complements = 0;
  TSpanning spanning;
  std::size_t first = 0, spanned = 0;
  Charge(fTable.size());
  for (std::size_t w = 0; w < fTable.size(); ++w) {
    const std::uint64_t left = ~fTable[w] & full;
    if (left == 0) continue;
    lanes |= left;
    numbers |= w;
    complements |= ~w;
    for (const int bit : {__builtin_ctzll(left), 63 - __builtin_clzll(left)}) {
      const std::size_t number = w * 64 + static_cast<std::size_t>(bit);
      if (spanning.Count == 0) {
        first = number;
      } else if (((number ^ first) & ~spanned) == 0 || spanning.Count == spanning.Minterms.size() - 1) {
        continue;
      }
      spanned |= number ^ first;
      spanning.Minterms[spanning.Count++] = static_cast<std::uint32_t>(number);
    }
  }
  if (lanes == 0) return std::nullopt;
  const TCube hull = TableHull(used, place, lanes, numbers, complements);
  if (hull.Care == 0 && spanned == span) {
    // As minterms of the function: the variables that no other cube has take both values.
    for (std::size_t m = 0; m < spanning.Count; ++m) {
      std::uint32_t minterm = cube.Value & cube.Care;
      for (std::uint32_t bits = used; bits != 0; bits &= bits - 1) {
        const std::size_t j = LowestBit(bits);
        if ((spanning.Minterms[m] >> place[j]) & 1) minterm |= std::uint32_t{1} << j;
      }
      spanning.Minterms[m] = minterm;
    }
    if ((free & ~used) != 0) spanning.Minterms[spanning.Count++] = spanning.Minterms[0] | (free & ~used);
    if (fSpanning.size() >= kMostWitnesses) fSpanning.clear();
    fSpanning[key] = spanning;
  }
  return TCube{cube.Care | hull.Care, cube.Value | hull.Value};
}

void TCubeImprover::Irredundant(std::vector<TCube>& cover, std::size_t firstKept) {
  std::vector<std::size_t> order(cover.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if ((a >= firstKept) != (b >= firstKept)) return a < firstKept;
    return LiteralCount(cover[a]) > LiteralCount(cover[b]);
  });
  std::vector<char> live(cover.size(), 1);
  IndexCover(cover, live);
  for (std::size_t i : order) {
    if (OutOfWork()) break;
    const bool redundant = fCoverIndexed
                               ? Redundant(cover, live, i)
                               : Tautology(Cofactor(cover[i], cover, live, i), fAll & ~cover[i].Care);
    if (redundant) {
      live[i] = 0;
      Unindex(i);
    }
  }
  fCoverIndexed = false;
  KeepLive(cover, live);
}

void TCubeImprover::ReduceAll(std::vector<TCube>& cover, std::mt19937* shuffle) {
  const std::vector<std::size_t> order = Order(cover, fN, shuffle);
  std::vector<char> live(cover.size(), 1);
  IndexCover(cover, live);
  for (std::size_t i : order) {
    if (OutOfWork()) break;
    const std::optional<TCube> reduced = Reduced(cover, live, i);
    if (reduced) {
      if (fCoverIndexed && *reduced != cover[i]) Reindex(i, *reduced);
      cover[i] = *reduced;
    } else {
      live[i] = 0;
      Unindex(i);
    }
  }
  fCoverIndexed = false;
  KeepLive(cover, live);
}

bool TCubeImprover::LastGasp(std::vector<TCube>& cover) {
  const std::vector<char> all(cover.size(), 1);
  std::vector<TCube> reduced;
  IndexCover(cover, all);
  for (std::size_t i = 0; i < cover.size() && !OutOfWork(); ++i) {
    if (const std::optional<TCube> part = Reduced(cover, all, i)) reduced.push_back(*part);
  }
  fCoverIndexed = false;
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
