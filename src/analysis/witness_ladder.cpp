// The witness ladder: the whole truth table while rows / 64 times the program's length is small,
// otherwise sample assignments, then the Tseitin encoding and the SAT solver for the goals the
// samples left open.
#include <algorithm>
#include <bit>
#include <stdexcept>

#include "bits.h"
#include "sat.h"
#include "witness_ladder.h"

namespace analysis {

namespace {

// The table decides while rows / 64 times the program's length stays below this: a few tens of
// milliseconds.
constexpr std::uint64_t kMaxTableWork = std::uint64_t{1} << 24;

bool TableIsCheap(std::size_t columns, std::size_t steps) {
  if (columns > TTruthTableRows::kMaxVariables) return false;
  const std::uint64_t blocks = columns <= 6 ? 1 : std::uint64_t{1} << (columns - 6);
  return blocks * std::max<std::uint64_t>(steps, 1) <= kMaxTableWork;
}

bool UseTable(TMethod method, std::size_t columns, std::size_t steps) {
  if (method == TMethod::CHEAPEST) return TableIsCheap(columns, steps);
  return method == TMethod::TABLE;
}

// Pseudo-random assignments, 64 to a word, from a fixed seed: the first rounds give each variable
// TRUE about half the time, the later ones lean ever more to TRUE or to FALSE, as long chains of
// AND or OR need. Most questions about large expressions are answered here, before any encoding.
class TSampler {
 public:
  static constexpr int kRounds = 12;

  // A lane of round `round`: in round pair k (k > 0) a variable is TRUE with a chance of about
  // 1 - 2^-(2^(k-1) + 1) in the even round, and 2^-(2^(k-1) + 1) in the odd one.
  std::uint64_t Lane(int round) {
    std::uint64_t lane = Next();
    const int lean = round < 2 ? 0 : 1 << (round / 2 - 1);
    for (int k = 0; k < lean; ++k) lane = round % 2 == 0 ? lane | Next() : lane & Next();
    return lane;
  }

 private:
  std::uint64_t Next() {
    // xorshift64*
    fState ^= fState >> 12;
    fState ^= fState << 25;
    fState ^= fState >> 27;
    return fState * 2685821657736338717ull;
  }
  std::uint64_t fState = 0x9E3779B97F4A7C15ull;
};

// The assignment of lane k of lanes.
std::vector<bool> LaneValues(const std::vector<std::uint64_t>& lanes, int k) {
  std::vector<bool> values(lanes.size());
  for (std::size_t i = 0; i < lanes.size(); ++i) values[i] = (lanes[i] >> k) & 1;
  return values;
}

// The assignment of row of the truth table over the free variables.
std::vector<bool> RowValues(std::uint64_t row, const TFreeVariables& free) {
  std::vector<bool> values(free.Fixed.size());
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = free.Fixed[i].value_or(false);
  for (std::size_t c = 0; c < free.Count(); ++c)
    values[free.Indexes[c]] = (row >> (free.Count() - 1 - c)) & 1;
  return values;
}

class TLadder {
 public:
  TLadder(TWitnessQuestion& question, const TFreeVariables& free, TPoller& poller)
      : fQuestion(question), fFree(free), fPoller(poller), fValues(question.Goals()) {
    fResult.Found.resize(question.Goals());
    fResult.TrueRows.assign(question.Goals(), 0);
  }

  TWitnesses Climb(TMethod method) {
    if (UseTable(method, fFree.Count(), fQuestion.Steps())) {
      ReadTable();
      return fResult;
    }
    // Sample assignments first (unless the solver alone is asked for): they settle most questions
    // about large expressions before any encoding.
    if (!TrySamples(method == TMethod::SAT ? 0 : TSampler::kRounds)) return fResult;
    if (!AllFound()) AskSolver();
    return fResult;
  }

 private:
  bool AllFound() const {
    return std::all_of(fResult.Found.begin(), fResult.Found.end(),
                       [](const auto& found) { return found.has_value(); });
  }

  bool Cancel() {
    fResult.Status = TAnalysisStatus::CANCELLED;
    return false;
  }

  // The truth table, 64 rows at a time; the first row where each goal is true is its witness.
  void ReadTable() {
    fPoller.Stage(fQuestion.TableStage());
    const std::size_t n = fFree.Count();
    std::vector<std::uint64_t> lanes(fFree.Fixed.size());
    for (std::size_t i = 0; i < lanes.size(); ++i)
      lanes[i] = fFree.Fixed[i].value_or(false) ? ~std::uint64_t{0} : 0;
    const std::uint64_t rows = std::uint64_t{1} << n;
    const std::uint64_t mask = RowMask(n);
    const bool counts = fQuestion.CountsRows();
    std::vector<std::optional<std::uint64_t>> firstRow(fQuestion.Goals());
    auto allMet = [&] {
      return std::all_of(firstRow.begin(), firstRow.end(), [](const auto& row) { return row.has_value(); });
    };
    for (std::uint64_t first = 0; first < rows && (counts || !allMet()); first += 64) {
      if (fPoller.Stop(static_cast<double>(first) / static_cast<double>(rows))) {
        Cancel();
        return;
      }
      for (std::size_t c = 0; c < n; ++c) lanes[fFree.Indexes[c]] = ColumnLane(n, c, first);
      fQuestion.Evaluate(lanes, fValues.data());
      for (std::size_t g = 0; g < fValues.size(); ++g) {
        const std::uint64_t values = fValues[g] & mask;
        fResult.TrueRows[g] += static_cast<std::uint64_t>(std::popcount(values));
        if (!firstRow[g] && values != 0)
          firstRow[g] = first + static_cast<std::uint64_t>(std::countr_zero(values));
      }
    }
    if (counts) {
      fResult.Counted = true;
      fResult.Rows = rows;
    }
    for (std::size_t g = 0; g < firstRow.size(); ++g) {
      if (firstRow[g]) fResult.Found[g] = RowValues(*firstRow[g], fFree);
    }
  }

  // Rounds of 64 sample assignments each; false when cancelled.
  bool TrySamples(int rounds) {
    fPoller.Stage("Trying sample assignments");
    TSampler sampler;
    std::vector<std::uint64_t> lanes(fFree.Fixed.size());
    for (int round = 0; round < rounds && !AllFound(); ++round) {
      if (fPoller.Stop()) return Cancel();
      for (std::size_t i = 0; i < lanes.size(); ++i) {
        lanes[i] = fFree.Fixed[i] ? (*fFree.Fixed[i] ? ~std::uint64_t{0} : 0) : sampler.Lane(round);
      }
      fQuestion.Evaluate(lanes, fValues.data());
      for (std::size_t g = 0; g < fValues.size(); ++g) {
        if (!fResult.Found[g] && fValues[g] != 0)
          fResult.Found[g] = LaneValues(lanes, std::countr_zero(fValues[g]));
      }
    }
    return true;
  }

  // The goals not met yet: the encoding may settle one (false by construction), else a solver of
  // its own finds an assignment or proves that there is none.
  void AskSolver() {
    fPoller.Stage("Preparing the search");
    TEncoder encoder;
    std::vector<int> inputs(fFree.Fixed.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      inputs[i] = fFree.Fixed[i] ? (*fFree.Fixed[i] ? kTrue : -kTrue) : encoder.NewVariable();
    }
    TSatGoals goals;
    bool stopped = !fQuestion.Encode(encoder, inputs, fPoller, goals);
    for (std::size_t g = 0; g < goals.Clauses.size() && !stopped; ++g) {
      if (fResult.Found[g]) continue;
      const std::optional<TCnf> cnf = encoder.Write(goals.Clauses[g], fPoller);
      if (!cnf) {
        stopped = true;
        break;
      }
      if (cnf->Unsatisfiable) continue;
      TSatSolver solver(fPoller);
      solver.Add(*cnf);
      fPoller.Stage("Searching for an assignment", -1.0);
      const TSolved solved = solver.Solve();
      if (solved == TSolved::SATISFIABLE) fResult.Found[g] = solver.Model(*cnf, inputs);
      stopped = solved == TSolved::STOPPED;
    }
    if (stopped) {
      fResult = TWitnesses{};
      fResult.Status = TAnalysisStatus::CANCELLED;
      fResult.StoppedInSolver = true;
    }
  }

  TWitnessQuestion& fQuestion;
  const TFreeVariables& fFree;
  TPoller& fPoller;
  std::vector<std::uint64_t> fValues;  // per goal, the last block's values
  TWitnesses fResult;
};

}  // namespace

void Confirm(bool holds) {
  if (!holds) throw std::logic_error("an analysis found an assignment that does not do what it should");
}

TWitnesses FindWitnesses(TWitnessQuestion& question, const TFreeVariables& free, TMethod method,
                         TPoller& poller) {
  return TLadder(question, free, poller).Climb(method);
}

}  // namespace analysis
