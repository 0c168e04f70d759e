// The local search of cover_local.h: cheaper swaps of up to three columns, and a cover one column
// short sought with weighted rows.
#include <algorithm>
#include <limits>

#include "cover_local.h"

namespace analysis {

namespace {

// A fixed sequence of pseudo-random numbers (xorshift), so that every run is the same.
class TRandom {
 public:
  std::uint32_t Next(std::uint32_t bound) {
    fState ^= fState << 13;
    fState ^= fState >> 7;
    fState ^= fState << 17;
    return static_cast<std::uint32_t>((fState >> 11) % bound);
  }

 private:
  std::uint64_t fState = 0x9E3779B97F4A7C15ull;
};

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

class TLocalSearch {
 public:
  TLocalSearch(const TRows& rows, const std::vector<std::uint64_t>& costs, const TRow& cover,
               std::uint64_t work, TPoller& poller);

  // A cover of fewer columns and less cost than the best, sought with weighted rows; true when
  // found (it is then the best).
  bool FewerColumns();
  // Swaps up to three columns of the best cover for as many others or fewer, where that costs
  // less; true when it did.
  bool CheaperSwap();
  bool Stopped() const { return fCancelled || fWork >= fWorkLimit; }
  bool Cancelled() const { return fCancelled; }
  std::uint64_t Work() const { return fWork; }
  TRow Best() const;

 private:
  // Charges work entries looked at; polls the cancel flag now and then.
  void Charge(std::uint64_t work);
  std::uint64_t CostOf(const std::vector<char>& in) const;

  // The state of FewerColumns: columns in, rows' covering counts, weights, scores, the rows
  // uncovered.
  void Add(std::uint32_t k);
  void Remove(std::uint32_t k);
  // The column in with the best score (the least weight lost), of equals the one in longest; not
  // except.
  std::uint32_t ToRemove(std::uint32_t except) const;

  // The state of FewerColumns at the best cover, every row weighing 1.
  void Reset();
  // For CheaperSwap: columns out that cover the rows open, added to picks (of cost spent), at most
  // most of them and together cheaper than budget; the cheapest such replace best.
  struct TPicks {
    TRow Columns;
    std::uint64_t Cost = 0;
    bool Found = false;
  };
  void CoverOpen(const TRow& open, std::size_t most, std::uint64_t spent, std::uint64_t budget, TRow& picks,
                 TPicks& best);

  std::vector<TRow> fRows;              // local column numbers
  std::vector<TRow> fColRows;           // per local column, its rows
  std::vector<std::uint32_t> fColumns;  // local to global
  std::vector<std::uint64_t> fCost;
  std::vector<char> fBest;
  std::size_t fBestCount = 0;
  std::uint64_t fBestCost = 0;

  std::vector<char> fIn;
  TRow fInList;
  std::vector<std::uint32_t> fInPos;
  std::vector<std::uint32_t> fCount;
  std::vector<std::int64_t> fWeight;
  std::vector<std::int64_t> fScore;
  std::vector<std::uint64_t> fAge;
  TRow fOpen;
  std::vector<std::uint32_t> fOpenPos;
  std::vector<std::uint32_t> fStamp;
  std::uint32_t fGeneration = 0;
  TRandom fRandom;
  std::uint64_t fStep = 0;

  std::uint64_t fWork = 0;
  std::uint64_t fWorkLimit;
  std::uint64_t fNextPoll = 0;
  TPoller& fPoller;
  bool fCancelled = false;
};

TLocalSearch::TLocalSearch(const TRows& rows, const std::vector<std::uint64_t>& costs, const TRow& cover,
                           std::uint64_t work, TPoller& poller)
    : fWorkLimit(work), fPoller(poller) {
  for (const TRow& row : rows) fColumns.insert(fColumns.end(), row.begin(), row.end());
  std::sort(fColumns.begin(), fColumns.end());
  fColumns.erase(std::unique(fColumns.begin(), fColumns.end()), fColumns.end());
  auto local = [&](std::uint32_t c) {
    return static_cast<std::uint32_t>(std::lower_bound(fColumns.begin(), fColumns.end(), c) -
                                      fColumns.begin());
  };
  fColRows.assign(fColumns.size(), {});
  for (std::uint32_t r = 0; r < rows.size(); ++r) {
    TRow numbered;
    for (std::uint32_t c : rows[r]) {
      numbered.push_back(local(c));
      fColRows[numbered.back()].push_back(r);
    }
    fRows.push_back(std::move(numbered));
  }
  for (std::uint32_t c : fColumns) fCost.push_back(costs[c]);
  fBest.assign(fColumns.size(), 0);
  for (std::uint32_t c : cover) {
    const std::uint32_t k = local(c);
    if (k < fColumns.size() && fColumns[k] == c && !fBest[k]) {
      fBest[k] = 1;
      ++fBestCount;
    }
  }
  fBestCost = CostOf(fBest);
  fStamp.assign(fRows.size(), 0);
}

void TLocalSearch::Charge(std::uint64_t work) {
  fWork += work;
  if (fWork >= fNextPoll) {
    fNextPoll = fWork + 4096;
    if (fPoller.Stop()) fCancelled = true;
  }
}

std::uint64_t TLocalSearch::CostOf(const std::vector<char>& in) const {
  std::uint64_t cost = 0;
  for (std::size_t k = 0; k < in.size(); ++k) cost += in[k] ? fCost[k] : 0;
  return cost;
}

TRow TLocalSearch::Best() const {
  TRow cover;
  for (std::size_t k = 0; k < fBest.size(); ++k) {
    if (fBest[k]) cover.push_back(fColumns[k]);
  }
  return cover;
}

// A column in scores minus the weights of the rows only it covers; a column out, the weights of
// the uncovered rows it would cover. Adding or removing a column flips its own score's sign.
void TLocalSearch::Add(std::uint32_t k) {
  Charge(fColRows[k].size());
  for (std::uint32_t r : fColRows[k]) {
    if (fCount[r] == 0) {
      for (std::uint32_t other : fRows[r]) {
        if (other != k) fScore[other] -= fWeight[r];
      }
      const std::uint32_t last = fOpen.back();
      fOpen[fOpenPos[r]] = last;
      fOpenPos[last] = fOpenPos[r];
      fOpen.pop_back();
      Charge(fRows[r].size());
    } else if (fCount[r] == 1) {
      for (std::uint32_t other : fRows[r]) {
        if (fIn[other]) fScore[other] += fWeight[r];
      }
      Charge(fRows[r].size());
    }
    ++fCount[r];
  }
  fScore[k] = -fScore[k];
  fIn[k] = 1;
  fInPos[k] = static_cast<std::uint32_t>(fInList.size());
  fInList.push_back(k);
}

void TLocalSearch::Remove(std::uint32_t k) {
  Charge(fColRows[k].size());
  fIn[k] = 0;
  const std::uint32_t last = fInList.back();
  fInList[fInPos[k]] = last;
  fInPos[last] = fInPos[k];
  fInList.pop_back();
  for (std::uint32_t r : fColRows[k]) {
    --fCount[r];
    if (fCount[r] == 0) {
      for (std::uint32_t other : fRows[r]) {
        if (other != k) fScore[other] += fWeight[r];
      }
      fOpenPos[r] = static_cast<std::uint32_t>(fOpen.size());
      fOpen.push_back(r);
      Charge(fRows[r].size());
    } else if (fCount[r] == 1) {
      for (std::uint32_t other : fRows[r]) {
        if (fIn[other]) fScore[other] -= fWeight[r];
      }
      Charge(fRows[r].size());
    }
  }
  fScore[k] = -fScore[k];
}

std::uint32_t TLocalSearch::ToRemove(std::uint32_t except) const {
  std::uint32_t best = kNone;
  for (std::uint32_t k : fInList) {
    if (k == except) continue;
    if (best == kNone || fScore[k] > fScore[best] || (fScore[k] == fScore[best] && fAge[k] < fAge[best]))
      best = k;
  }
  return best;
}

void TLocalSearch::Reset() {
  const std::size_t columns = fColumns.size();
  fIn.assign(columns, 0);
  fInList.clear();
  fInPos.assign(columns, 0);
  fCount.assign(fRows.size(), 0);
  fWeight.assign(fRows.size(), 1);
  fScore.assign(columns, 0);
  fAge.assign(columns, 0);
  fOpen.clear();
  fOpenPos.assign(fRows.size(), 0);
  for (std::uint32_t r = 0; r < fRows.size(); ++r) {
    fOpenPos[r] = r;
    fOpen.push_back(r);
    for (std::uint32_t k : fRows[r]) ++fScore[k];
  }
  Charge(fRows.size());
  for (std::uint32_t k = 0; k < columns; ++k) {
    if (fBest[k]) Add(k);
  }
}

bool TLocalSearch::FewerColumns() {
  if (fBestCount < 2) return false;
  Reset();
  std::size_t target = fBestCount - 1;
  while (fInList.size() > target) Remove(ToRemove(kNone));

  std::uint32_t added = kNone;
  while (!Stopped()) {
    ++fStep;
    if (fOpen.empty()) {
      const std::uint64_t cost = CostOf(fIn);
      if (cost >= fBestCost) return false;
      fBest = fIn;
      fBestCount = fInList.size();
      fBestCost = cost;
      return true;
    }
    // Out goes the column whose loss weighs least, in the column that covers most weight of a
    // random uncovered row; uncovered rows then weigh more.
    const std::uint32_t out = ToRemove(added);
    Charge(fInList.size());
    if (out != kNone) {
      Remove(out);
      fAge[out] = fStep;
    }
    const std::uint32_t row = fOpen[fRandom.Next(static_cast<std::uint32_t>(fOpen.size()))];
    std::uint32_t in = kNone;
    for (std::uint32_t k : fRows[row]) {
      if (in == kNone || fScore[k] > fScore[in] || (fScore[k] == fScore[in] && fAge[k] < fAge[in])) in = k;
    }
    Add(in);
    fAge[in] = fStep;
    added = in;
    for (std::uint32_t r : fOpen) {
      ++fWeight[r];
      for (std::uint32_t k : fRows[r]) ++fScore[k];
      Charge(fRows[r].size());
    }
  }
  return false;
}

void TLocalSearch::CoverOpen(const TRow& open, std::size_t most, std::uint64_t spent, std::uint64_t budget,
                             TRow& picks, TPicks& best) {
  if (open.empty()) {
    if (!best.Found || spent < best.Cost) best = {picks, spent, true};
    return;
  }
  if (picks.size() == most) return;
  // The first row open takes one of its columns; the rest of the rows, the columns after it.
  Charge(fRows[open.front()].size());
  for (std::uint32_t k : fRows[open.front()]) {
    if (fBest[k] || spent + fCost[k] >= budget) continue;
    if (std::find(picks.begin(), picks.end(), k) != picks.end()) continue;
    const std::uint32_t generation = ++fGeneration;
    for (std::uint32_t r : fColRows[k]) fStamp[r] = generation;
    TRow left;
    for (std::uint32_t r : open) {
      if (fStamp[r] != generation) left.push_back(r);
    }
    Charge(fColRows[k].size() + open.size());
    picks.push_back(k);
    CoverOpen(left, most, spent + fCost[k], budget, picks, best);
    picks.pop_back();
  }
}

bool TLocalSearch::CheaperSwap() {
  TRow in;
  for (std::uint32_t k = 0; k < fBest.size(); ++k) {
    if (fBest[k]) in.push_back(k);
  }
  std::vector<std::uint32_t> count(fRows.size(), 0);
  for (std::uint32_t k : in) {
    for (std::uint32_t r : fColRows[k]) ++count[r];
  }
  Charge(fRows.size());
  // The rows that only the removed columns covered, which the picks must cover again.
  auto tryRemoving = [&](const TRow& removed) {
    std::uint64_t saved = 0;
    for (std::uint32_t k : removed) {
      saved += fCost[k];
      for (std::uint32_t r : fColRows[k]) --count[r];
    }
    TRow open;
    const std::uint32_t generation = ++fGeneration;
    for (std::uint32_t k : removed) {
      for (std::uint32_t r : fColRows[k]) {
        if (count[r] == 0 && fStamp[r] != generation) {
          fStamp[r] = generation;
          open.push_back(r);
        }
      }
      Charge(fColRows[k].size());
    }
    for (std::uint32_t k : removed) {
      for (std::uint32_t r : fColRows[k]) ++count[r];
    }
    std::sort(open.begin(), open.end());
    TRow picks;
    TPicks picked;
    CoverOpen(open, removed.size(), 0, saved, picks, picked);
    if (!picked.Found) return false;
    for (std::uint32_t k : removed) fBest[k] = 0;
    for (std::uint32_t k : picked.Columns) fBest[k] = 1;
    fBestCount += picked.Columns.size() - removed.size();
    fBestCost += picked.Cost - saved;
    return true;
  };
  const std::size_t n = in.size();
  for (std::size_t a = 0; a < n && !Stopped(); ++a) {
    if (tryRemoving({in[a]})) return true;
  }
  // Columns near each other: sharing a row, or each the only one in on a row that one column
  // out covers. A swap of columns not so linked is made of smaller swaps, one of them cheaper, so
  // only linked pairs and triples are tried.
  std::vector<std::uint32_t> position(fBest.size(), kNone);
  for (std::uint32_t i = 0; i < n; ++i) position[in[i]] = i;
  std::vector<TRow> near(n);
  TRow together;
  auto link = [&]() {
    std::sort(together.begin(), together.end());
    together.erase(std::unique(together.begin(), together.end()), together.end());
    for (std::uint32_t x : together) {
      for (std::uint32_t y : together) {
        if (x != y) near[x].push_back(y);
      }
    }
    Charge(together.size() * together.size());
  };
  for (std::uint32_t r = 0; r < fRows.size(); ++r) {
    together.clear();
    for (std::uint32_t k : fRows[r]) {
      if (fBest[k]) together.push_back(position[k]);
    }
    link();
    Charge(fRows[r].size());
  }
  for (std::uint32_t k = 0; k < fBest.size(); ++k) {
    if (fBest[k]) continue;
    together.clear();
    for (std::uint32_t r : fColRows[k]) {
      if (count[r] != 1) continue;
      for (std::uint32_t owner : fRows[r]) {
        if (fBest[owner]) together.push_back(position[owner]);
      }
      Charge(fRows[r].size());
    }
    link();
    Charge(fColRows[k].size());
  }
  for (TRow& linked : near) {
    std::sort(linked.begin(), linked.end());
    linked.erase(std::unique(linked.begin(), linked.end()), linked.end());
    Charge(linked.size());
  }
  for (std::uint32_t x = 0; x < n && !Stopped(); ++x) {
    for (std::uint32_t y : near[x]) {
      if (y > x && tryRemoving({in[x], in[y]})) return true;
      if (Stopped()) return false;
    }
  }
  // A linked triple has a column linked to both others: x, and y < z of its links (each triple
  // of three links is met three times).
  for (std::uint32_t x = 0; x < n && !Stopped(); ++x) {
    for (std::size_t i = 0; i < near[x].size(); ++i) {
      for (std::size_t j = i + 1; j < near[x].size(); ++j) {
        if (tryRemoving({in[x], in[near[x][i]], in[near[x][j]]})) return true;
        if (Stopped()) return false;
      }
    }
  }
  return false;
}

}  // namespace

TRow ImproveColumns(const TRows& rows, const std::vector<std::uint64_t>& costs, const TRow& cover,
                    std::uint64_t& work, TPoller& poller) {
  TLocalSearch search(rows, costs, cover, work, poller);
  while (!search.Stopped()) {
    while (!search.Stopped() && search.CheaperSwap()) {
    }
    if (search.Stopped() || !search.FewerColumns()) break;
  }
  work -= std::min(work, search.Work());
  if (search.Cancelled()) {
    TRow unchanged = cover;
    std::sort(unchanged.begin(), unchanged.end());
    return unchanged;
  }
  return search.Best();
}

}  // namespace analysis
