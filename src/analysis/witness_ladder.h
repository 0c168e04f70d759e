// The witness ladder of Classify and CheckEquivalence: for each goal of a question, an assignment
// that makes it true, or the proof that none does, by the whole truth table while that is cheap,
// and beyond it by sample assignments, then the SAT solver.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis.h"
#include "cnf.h"
#include "poller.h"
#include "variables.h"

namespace analysis {

// How the ladder decides: the truth table while it is cheap, and beyond it sample assignments, then
// the SAT solver (CHEAPEST); or the table alone, or the solver alone (the tests compare them).
enum class TMethod : std::uint8_t { CHEAPEST, TABLE, SAT };

// The goals as the SAT solver is asked for them: per goal, clauses over the encoder's literals that
// hold exactly when it is met ({{-kTrue}}: false by construction, no solver needed). Each goal left
// open is solved on its own, from its own clauses.
struct TSatGoals {
  std::vector<std::vector<std::vector<int>>> Clauses;
};

// A question for the ladder: some goals, each a function of the question's variables (those of
// TFreeVariables, fixed or free).
class TWitnessQuestion {
 public:
  virtual ~TWitnessQuestion() = default;

  // The number of goals.
  virtual std::size_t Goals() const = 0;
  // The length of the programs a goal runs: what the truth table costs per block of 64 rows.
  virtual std::size_t Steps() const = 0;
  // The progress stage of the truth table.
  virtual const char* TableStage() const = 0;
  // Whether the truth table counts the rows where each goal is true (and so reads every row), or
  // stops once every goal has a witness.
  virtual bool CountsRows() const = 0;
  // values[g]: goal g under each of the 64 assignments of lanes (one lane per variable).
  virtual void Evaluate(const std::vector<std::uint64_t>& lanes, std::uint64_t* values) = 0;
  // The goals for the SAT solver, with variable i given as inputs[i] (a solver variable, or kTrue
  // or -kTrue for a fixed value); false when stopped.
  virtual bool Encode(TEncoder& encoder, const std::vector<int>& inputs, TPoller& poller,
                      TSatGoals& goals) = 0;
};

// What the ladder found.
struct TWitnesses {
  // DONE or CANCELLED. When cancelled in the truth table or the samples, what was found so far is
  // kept (a table's witnesses are kept only at its end); when cancelled in the SAT stage, nothing.
  TAnalysisStatus Status = TAnalysisStatus::DONE;
  bool StoppedInSolver = false;
  // Per goal: an assignment of every variable (fixed ones at their value) that makes it true,
  // where one exists.
  std::vector<std::optional<std::vector<bool>>> Found;
  // Whether the whole truth table was read and counted (CountsRows), its rows, and per goal the
  // rows where it is true (counted so far, when cancelled).
  bool Counted = false;
  std::uint64_t Rows = 0;
  std::vector<std::uint64_t> TrueRows;
};

// A witness is re-evaluated before it is given: the encoding and the solver are checked every time.
// Throws std::logic_error when holds is false.
void Confirm(bool holds);

// Climbs the ladder for question over free (the question's variables) by method.
TWitnesses FindWitnesses(TWitnessQuestion& question, const TFreeVariables& free, TMethod method,
                         TPoller& poller);

}  // namespace analysis
