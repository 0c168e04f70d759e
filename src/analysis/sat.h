// The SAT solver (CaDiCaL) as the analyses call it: on its own default configuration, as the
// standalone solver runs, and cancellable through the poller.
#pragma once

#include <memory>
#include <vector>

#include "poller.h"

namespace CaDiCaL {
class Solver;
}

namespace analysis {

struct TCnf;

// The encoder's variable 1 stands for TRUE; -kTrue is FALSE. Constants are folded before any
// clause reaches a solver.
inline constexpr int kTrue = 1;

enum class TSolved { SATISFIABLE, UNSATISFIABLE, STOPPED };

// A solver whose search stops when the poller says so.
class TSatSolver {
 public:
  explicit TSatSolver(TPoller& poller);
  ~TSatSolver();
  TSatSolver(const TSatSolver&) = delete;
  TSatSolver& operator=(const TSatSolver&) = delete;

  // Adds the clauses of cnf.
  void Add(const TCnf& cnf);
  TSolved Solve();
  // The values of the model for the encoder's literals inputs, which cnf maps (a fixed one as kTrue
  // or -kTrue).
  std::vector<bool> Model(const TCnf& cnf, const std::vector<int>& inputs);

 private:
  class TTerminator;

  std::unique_ptr<CaDiCaL::Solver> fSolver;
  std::unique_ptr<TTerminator> fTerminator;
};

}  // namespace analysis
