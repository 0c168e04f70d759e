// The expand / irredundant / reduce iteration over a function's minterms. Per minterm the cover
// keeps how many cubes hold it and the exclusive or of their numbers, which names the one cube
// that holds it when the count is one; per cube, how many minterms it holds alone (its own part).
// A cube whose own part is empty is redundant, and goes as soon as that happens.
#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

#include "improve_cover.h"

namespace analysis {

namespace {

// The rounds in shuffled orders that may follow the last gain, however much work is left.
constexpr int kMostShuffledRounds = 400;

class TImprover {
 public:
  TImprover(const TBits& on, std::size_t n, std::uint64_t work, TPoller& poller)
      : fOn(on),
        fN(n),
        fAll(static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1)),
        fWork(work),
        fPoller(poller),
        fCount(std::size_t{1} << n, 0),
        fOwner(std::size_t{1} << n, 0) {}

  // The best cover met from start; false when cancelled.
  bool Improve(std::vector<TCube>& cubes);

 private:
  using TCost = std::pair<std::size_t, std::size_t>;  // cubes, literals

  // Visits the minterms of cube; charges them to the work.
  template <typename Visit>
  void ForEach(TCube cube, Visit&& visit) {
    const std::uint32_t freeBits = ~cube.Care & fAll;
    fSpent += std::uint64_t{1} << __builtin_popcount(freeBits);
    std::uint32_t subset = 0;
    do {
      visit(cube.Value | subset);
      subset = (subset - freeBits) & freeBits;
    } while (subset != 0);
  }
  bool OutOfWork() {
    if (fPoller.Stop()) fCancelled = true;
    return fCancelled || (fWork != 0 && fSpent > fWork);
  }

  // Counts the minterms of part (inside cube id) as held by id.
  void AddPart(std::uint32_t id, TCube part);
  void RemovePart(std::uint32_t id, TCube part);
  void Kill(std::uint32_t id);
  // Drops the cubes whose own part has become empty.
  void DropRedundant();
  // The smallest cube holding the minterms that cube id holds alone; nothing when there are none.
  std::optional<TCube> OwnPart(std::uint32_t id);
  void Reduce(std::uint32_t id);
  // wide: after the cubes it would take in whole, prefer the literal that leaves the most others
  // droppable, toward the prime of fewest literals.
  void Expand(std::uint32_t id, bool wide = false);
  // Each cube reduced on its own against the cover as it stands, and expanded outside the cover
  // toward whole own parts of others; the primes that take in at least one other's whole own part
  // join the cover, and then the cubes that have become redundant go, the older ones first.
  // Whether any prime joined.
  bool LastGasp();
  std::vector<std::uint32_t> Alive() const;
  // The live cubes from the largest, in the order given among equals.
  void SortLargestFirst(std::vector<std::uint32_t>& ids) const;
  TCost Cost() const;
  void Load(const std::vector<TCube>& cubes);
  std::vector<TCube> Cubes() const;

  const TBits& fOn;
  std::size_t fN;
  std::uint32_t fAll;
  std::uint64_t fWork;
  std::uint64_t fSpent = 0;
  TPoller& fPoller;
  bool fCancelled = false;
  std::vector<std::uint32_t> fCount;
  std::vector<std::uint32_t> fOwner;
  std::vector<TCube> fCubes;
  std::vector<bool> fAlive;
  std::vector<std::uint32_t> fOwn;  // per cube: the minterms it holds alone
  std::vector<std::uint32_t> fPending;
  std::vector<std::uint32_t> fTally;            // per cube: scratch count of its own minterms taken in
  std::vector<std::uint32_t> fHalf;             // per cube: the same for the half a literal would add
  std::uint32_t fFirstNew = ~std::uint32_t{0};  // cubes from here on are dropped last
};

void TImprover::AddPart(std::uint32_t id, TCube part) {
  ForEach(part, [&](std::uint32_t m) {
    const std::uint32_t before = fCount[m]++;
    if (before == 0) {
      ++fOwn[id];
    } else if (before == 1) {
      const std::uint32_t other = fOwner[m];
      if (--fOwn[other] == 0) fPending.push_back(other);
    }
    fOwner[m] ^= id;
  });
}

void TImprover::RemovePart(std::uint32_t id, TCube part) {
  ForEach(part, [&](std::uint32_t m) {
    const std::uint32_t after = --fCount[m];
    fOwner[m] ^= id;
    if (after == 0) {
      --fOwn[id];
    } else if (after == 1) {
      ++fOwn[fOwner[m]];
    }
  });
}

void TImprover::Kill(std::uint32_t id) {
  RemovePart(id, fCubes[id]);
  fAlive[id] = false;
  fOwn[id] = 0;
}

void TImprover::DropRedundant() {
  // The dearest first: of two cubes that cover each other's own part, the one of more literals goes.
  std::sort(fPending.begin(), fPending.end(), [&](std::uint32_t a, std::uint32_t b) {
    if ((a >= fFirstNew) != (b >= fFirstNew)) return a < fFirstNew;
    return LiteralCount(fCubes[a]) != LiteralCount(fCubes[b])
               ? LiteralCount(fCubes[a]) > LiteralCount(fCubes[b])
               : a > b;
  });
  fPending.erase(std::unique(fPending.begin(), fPending.end()), fPending.end());
  while (!fPending.empty()) {
    std::vector<std::uint32_t> pending;
    pending.swap(fPending);
    for (std::uint32_t id : pending) {
      if (fAlive[id] && fOwn[id] == 0) Kill(id);
    }
  }
}

std::optional<TCube> TImprover::OwnPart(std::uint32_t id) {
  std::uint32_t all = fAll, any = 0;
  bool found = false;
  ForEach(fCubes[id], [&](std::uint32_t m) {
    if (fCount[m] != 1) return;
    all &= m;
    any |= m;
    found = true;
  });
  if (!found) return std::nullopt;
  const std::uint32_t agree = ~(all ^ any) & fAll;
  return TCube{agree, all & agree};
}

void TImprover::Reduce(std::uint32_t id) {
  const std::optional<TCube> own = OwnPart(id);
  if (!own) {
    Kill(id);
    return;
  }
  if (*own == fCubes[id]) return;
  // The minterms of the cube outside its own part, half by half.
  TCube rest = fCubes[id];
  const std::uint32_t added = own->Care & ~rest.Care;
  for (std::uint32_t bits = added; bits != 0; bits &= bits - 1) {
    const std::uint32_t bit = bits & (~bits + 1);
    RemovePart(id, {rest.Care | bit, (rest.Value & ~bit) | (~own->Value & bit)});
    rest.Care |= bit;
    rest.Value |= own->Value & bit;
  }
  fCubes[id] = *own;
}

void TImprover::Expand(std::uint32_t id, bool wide) {
  // Each step drops the literal whose other half (inside the function) takes in the most: first
  // the most cubes whose whole own part it holds, then the most minterms that others hold alone,
  // then the most minterms already covered. A half outside the function stays outside as the cube
  // grows: its literal is never tried again.
  std::uint32_t candidates = fCubes[id].Care;
  while (candidates != 0) {
    // Only a cancel stops a cube half expanded: the work is looked at between cubes.
    if (!fCancelled && fPoller.Stop()) fCancelled = true;
    if (fCancelled) return;
    const TCube cube = fCubes[id];
    std::tuple<std::uint32_t, std::uint64_t, std::uint64_t> best{0, 0, 0};
    std::uint32_t chosen = 0;
    for (std::uint32_t bits = candidates; bits != 0; bits &= bits - 1) {
      const std::uint32_t bit = bits & (~bits + 1);
      const TCube half{cube.Care, cube.Value ^ bit};
      fSpent += (std::uint64_t{1} << (fN - static_cast<std::size_t>(LiteralCount(half)))) / 64 + 1;
      if (!CubeInside(half, fOn, fN)) {
        candidates &= ~bit;
        continue;
      }
      std::uint64_t alone = 0, covered = 0;
      std::vector<std::uint32_t> touched;
      ForEach(half, [&](std::uint32_t m) {
        if (fCount[m] == 0) return;
        ++covered;
        if (fCount[m] != 1) return;
        ++alone;
        const std::uint32_t other = fOwner[m];
        if (fTally[other]++ == 0) touched.push_back(other);
      });
      std::uint32_t swallowed = 0;
      for (std::uint32_t other : touched) {
        swallowed += fTally[other] == fOwn[other];
        fTally[other] = 0;
      }
      std::uint64_t open = 0;  // the other literals still droppable after this one
      if (wide) {
        for (std::uint32_t others = candidates & ~bit; others != 0; others &= others - 1) {
          const std::uint32_t other = others & (~others + 1);
          const TCube grown{cube.Care & ~bit, cube.Value & ~bit};
          fSpent += (std::uint64_t{1} << (fN - static_cast<std::size_t>(LiteralCount(grown)) + 1)) / 64 + 1;
          open += CubeInside({grown.Care, grown.Value ^ other}, fOn, fN);
        }
      }
      const std::tuple<std::uint32_t, std::uint64_t, std::uint64_t> score{swallowed, wide ? open : alone,
                                                                          wide ? alone : covered};
      if (chosen == 0 || score > best) {
        best = score;
        chosen = bit;
      }
    }
    if (chosen == 0) return;
    candidates &= ~chosen;
    AddPart(id, {cube.Care, cube.Value ^ chosen});
    fCubes[id] = {cube.Care & ~chosen, cube.Value & ~chosen};
    DropRedundant();
  }
}

bool TImprover::LastGasp() {
  std::vector<TCube> found;
  for (const std::uint32_t id : Alive()) {
    if (!fCancelled && fPoller.Stop()) fCancelled = true;
    if (fCancelled) return false;
    const std::optional<TCube> own = OwnPart(id);
    if (!own) continue;
    TCube cube = *own;
    std::vector<std::uint32_t> touched;  // the cubes with own minterms in cube so far
    ForEach(cube, [&](std::uint32_t m) {
      if (fCount[m] != 1) return;
      const std::uint32_t other = fOwner[m];
      if (fTally[other]++ == 0) touched.push_back(other);
    });
    std::uint32_t taken = 0;  // other cubes whose whole own part cube holds
    for (std::uint32_t other : touched) taken += other != id && fTally[other] == fOwn[other];
    std::uint32_t candidates = cube.Care;
    while (candidates != 0) {
      std::tuple<std::uint32_t, std::uint64_t> best{0, 0};
      std::uint32_t chosen = 0;
      for (std::uint32_t bits = candidates; bits != 0; bits &= bits - 1) {
        const std::uint32_t bit = bits & (~bits + 1);
        const TCube half{cube.Care, cube.Value ^ bit};
        fSpent += (std::uint64_t{1} << (fN - static_cast<std::size_t>(LiteralCount(half)))) / 64 + 1;
        if (!CubeInside(half, fOn, fN)) {
          candidates &= ~bit;
          continue;
        }
        std::uint64_t alone = 0;
        std::vector<std::uint32_t> halfTouched;
        ForEach(half, [&](std::uint32_t m) {
          if (fCount[m] != 1) return;
          ++alone;
          const std::uint32_t other = fOwner[m];
          if (fHalf[other]++ == 0) halfTouched.push_back(other);
        });
        std::uint32_t more = 0;
        for (std::uint32_t other : halfTouched) {
          more += other != id && fTally[other] != fOwn[other] && fTally[other] + fHalf[other] == fOwn[other];
          fHalf[other] = 0;
        }
        const std::tuple<std::uint32_t, std::uint64_t> score{more, alone};
        if (chosen == 0 || score > best) {
          best = score;
          chosen = bit;
        }
      }
      if (chosen == 0) break;
      candidates &= ~chosen;
      const TCube half{cube.Care, cube.Value ^ chosen};
      ForEach(half, [&](std::uint32_t m) {
        if (fCount[m] != 1) return;
        const std::uint32_t other = fOwner[m];
        if (fTally[other]++ == 0) touched.push_back(other);
      });
      taken += std::get<0>(best);
      cube = {cube.Care & ~chosen, cube.Value & ~chosen};
    }
    for (std::uint32_t other : touched) fTally[other] = 0;
    if (taken > 0) found.push_back(cube);
  }
  if (found.empty()) return false;
  fFirstNew = static_cast<std::uint32_t>(fCubes.size());
  for (const TCube& cube : found) {
    const auto id = static_cast<std::uint32_t>(fCubes.size());
    fCubes.push_back(cube);
    fAlive.push_back(true);
    fOwn.push_back(0);
    fTally.push_back(0);
    fHalf.push_back(0);
    AddPart(id, cube);
    if (fOwn[id] == 0) fPending.push_back(id);
  }
  DropRedundant();
  fFirstNew = ~std::uint32_t{0};
  return true;
}

std::vector<std::uint32_t> TImprover::Alive() const {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id = 0; id < fCubes.size(); ++id) {
    if (fAlive[id]) ids.push_back(id);
  }
  return ids;
}

void TImprover::SortLargestFirst(std::vector<std::uint32_t>& ids) const {
  std::stable_sort(ids.begin(), ids.end(), [&](std::uint32_t a, std::uint32_t b) {
    return LiteralCount(fCubes[a]) < LiteralCount(fCubes[b]);
  });
}

TImprover::TCost TImprover::Cost() const {
  TCost cost{0, 0};
  for (std::uint32_t id = 0; id < fCubes.size(); ++id) {
    if (!fAlive[id]) continue;
    ++cost.first;
    cost.second += static_cast<std::size_t>(LiteralCount(fCubes[id]));
  }
  return cost;
}

void TImprover::Load(const std::vector<TCube>& cubes) {
  std::fill(fCount.begin(), fCount.end(), 0);
  std::fill(fOwner.begin(), fOwner.end(), 0);
  fCubes = cubes;
  fAlive.assign(cubes.size(), true);
  fOwn.assign(cubes.size(), 0);
  fTally.assign(cubes.size(), 0);
  fHalf.assign(cubes.size(), 0);
  fPending.clear();
  for (std::uint32_t id = 0; id < fCubes.size(); ++id) AddPart(id, fCubes[id]);
  fPending.clear();
  for (std::uint32_t id = 0; id < fCubes.size(); ++id) {
    if (fOwn[id] == 0) fPending.push_back(id);
  }
  DropRedundant();
}

std::vector<TCube> TImprover::Cubes() const {
  std::vector<TCube> cubes;
  for (std::uint32_t id : Alive()) cubes.push_back(fCubes[id]);
  return cubes;
}

bool TImprover::Improve(std::vector<TCube>& cubes) {
  Load(cubes);
  std::vector<std::uint32_t> order = Alive();
  SortLargestFirst(order);
  for (std::uint32_t id : order) {
    if (fAlive[id]) Expand(id);
  }
  if (fCancelled) return false;
  std::vector<TCube> best = Cubes();
  TCost bestCost = Cost();
  // The cover given counts too, if the work ran out before its cubes were all expanded.
  std::mt19937 random(1);
  int stale = 0, shuffled = 0;
  bool gasped = false;  // whether the last gasp has been tried on the best cover
  while (!OutOfWork()) {
    // A round runs to its end once begun, so that every cube of a cover compared is a prime.
    order = Alive();
    if (stale == 0) {
      SortLargestFirst(order);
      std::reverse(order.begin(), order.end());
    } else {
      std::shuffle(order.begin(), order.end(), random);
    }
    for (std::uint32_t id : order) {
      if (fAlive[id]) Reduce(id);
    }
    order = Alive();
    if (stale == 0) {
      SortLargestFirst(order);
    } else {
      std::shuffle(order.begin(), order.end(), random);
    }
    for (std::uint32_t id : order) {
      if (fAlive[id]) Expand(id);
    }
    if (fCancelled) break;
    const TCost cost = Cost();
    if (cost < bestCost) {
      best = Cubes();
      bestCost = cost;
      stale = 0;
      gasped = false;
      continue;
    }
    // A round that gains nothing: the last gasp on the best cover, once; then the rounds start
    // again from the best cover, in other orders.
    Load(best);
    if (!gasped) {
      gasped = true;
      if (LastGasp() && Cost() < bestCost) {
        best = Cubes();
        bestCost = Cost();
        stale = 0;
        gasped = false;
        continue;
      }
      if (fCancelled) break;
      Load(best);
    }
    if (++shuffled > kMostShuffledRounds) break;
    stale = 1;
  }
  if (fCancelled) return false;
  // A last pass for literals: each cube of the best cover reduced and expanded toward the prime of
  // fewest literals, with a quarter of the work more at most; kept when it is shorter.
  Load(best);
  const std::uint64_t passEnd = fSpent + fWork / 4;
  for (const std::uint32_t id : Alive()) {
    if (fWork != 0 && fSpent > passEnd) break;
    if (!fAlive[id]) continue;
    Reduce(id);
    if (fAlive[id]) Expand(id, true);
  }
  if (fCancelled) return false;
  if (Cost() < bestCost) best = Cubes();
  cubes = std::move(best);
  return true;
}

}  // namespace

bool ImproveCover(const TBits& on, std::size_t variables, std::vector<TCube>& cubes, std::uint64_t work,
                  TPoller& poller) {
  TImprover improver(on, variables, work, poller);
  return improver.Improve(cubes);
}

}  // namespace analysis
