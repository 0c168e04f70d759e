// The SAT solver's calls: its configuration, its terminator, assumptions and models.
#include <cadical.hpp>
#include <cstdlib>

#include "sat.h"

namespace analysis {

class TSatSolver::TTerminator : public CaDiCaL::Terminator {
 public:
  explicit TTerminator(TPoller& poller) : fPoller(poller) {}
  bool terminate() override { return fPoller.Stop(); }

 private:
  TPoller& fPoller;
};

TSatSolver::TSatSolver(TPoller& poller)
    : fSolver(std::make_unique<CaDiCaL::Solver>()), fTerminator(std::make_unique<TTerminator>(poller)) {
  // The solver without its "lucky" phases: they try whole assignments before the search begins and
  // look at no terminator meanwhile, so a cancel would wait for them.
  fSolver->set("lucky", 0);
  fSolver->connect_terminator(fTerminator.get());
}

TSatSolver::~TSatSolver() { fSolver->disconnect_terminator(); }

void TSatSolver::AddClause(const std::vector<int>& literals) {
  for (int literal : literals) fSolver->add(literal);
  fSolver->add(0);
}

TSolved TSatSolver::Solve(int assumption) {
  if (assumption != 0) fSolver->assume(assumption);
  const int answer = fSolver->solve();
  return answer == 10 ? TSolved::SATISFIABLE : answer == 20 ? TSolved::UNSATISFIABLE : TSolved::STOPPED;
}

std::vector<bool> TSatSolver::Model(const std::vector<int>& inputs) {
  std::vector<bool> values(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const int input = inputs[i];
    values[i] = std::abs(input) == kTrue ? input > 0 : fSolver->val(input) > 0;
  }
  return values;
}

}  // namespace analysis
