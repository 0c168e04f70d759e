// The SAT solver (CaDiCaL) as the analyses call it: configured, cancellable through the poller, and
// solved under one assumption at a time.
#pragma once

#include <memory>
#include <vector>

#include "poller.h"

namespace CaDiCaL {
class Solver;
}

namespace analysis {

// The solver's variable 1 is held TRUE by a unit clause (TEncoder::AddTo); -kTrue is FALSE.
inline constexpr int kTrue = 1;

enum class TSolved { SATISFIABLE, UNSATISFIABLE, STOPPED };

// A solver whose search stops when the poller says so.
class TSatSolver {
 public:
  explicit TSatSolver(TPoller& poller);
  ~TSatSolver();
  TSatSolver(const TSatSolver&) = delete;
  TSatSolver& operator=(const TSatSolver&) = delete;

  // The solver itself, for the encoder to hand it clauses.
  CaDiCaL::Solver& Raw() { return *fSolver; }
  // Adds the clause of literals.
  void AddClause(const std::vector<int>& literals);
  // Solves under the assumption literal (none when 0).
  TSolved Solve(int assumption);
  // The values of the model for variables given as solver literals (a fixed one as kTrue or -kTrue).
  std::vector<bool> Model(const std::vector<int>& inputs);

 private:
  class TTerminator;

  std::unique_ptr<CaDiCaL::Solver> fSolver;
  std::unique_ptr<TTerminator> fTerminator;
};

}  // namespace analysis
