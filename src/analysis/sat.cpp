// The SAT solver's calls: its terminator, the clauses and models.
#include <cadical.hpp>
#include <cstdlib>

#include "cnf.h"
#include "sat.h"

namespace analysis {

// The solver asks at every step of its search, its "lucky" phases included; the poller reads the
// cancel flag (one relaxed load) and the clock only every 64th time.
class TSatSolver::TTerminator : public CaDiCaL::Terminator {
 public:
  explicit TTerminator(TPoller& poller) : fPoller(poller) {}
  bool terminate() override { return fPoller.Stop(); }

 private:
  TPoller& fPoller;
};

TSatSolver::TSatSolver(TPoller& poller)
    : fSolver(std::make_unique<CaDiCaL::Solver>()), fTerminator(std::make_unique<TTerminator>(poller)) {
  // Its messages (such as on a clause falsified by the units before it) would go to standard output.
  fSolver->set("quiet", 1);
  fSolver->connect_terminator(fTerminator.get());
}

TSatSolver::~TSatSolver() { fSolver->disconnect_terminator(); }

void TSatSolver::Add(const TCnf& cnf) {
  if (cnf.Variables > 0) fSolver->reserve(cnf.Variables);
  for (int literal : cnf.Literals) fSolver->add(literal);
}

TSolved TSatSolver::Solve() {
  const int answer = fSolver->solve();
  return answer == 10 ? TSolved::SATISFIABLE : answer == 20 ? TSolved::UNSATISFIABLE : TSolved::STOPPED;
}

std::vector<bool> TSatSolver::Model(const TCnf& cnf, const std::vector<int>& inputs) {
  std::vector<bool> values(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const int input = inputs[i];
    values[i] = std::abs(input) == kTrue ? input > 0 : fSolver->val(cnf.SolverLiteral(input)) > 0;
  }
  return values;
}

}  // namespace analysis
