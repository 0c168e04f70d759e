// The Tseitin encoding of a compiled program, linear in its length: chains of AND gathered into
// one gate, OR as AND with the inputs and the output negated, constants folded as the gates close.
#include <algorithm>
#include <cadical.hpp>
#include <cstdlib>

#include "cnf.h"

namespace analysis {

bool TEncoder::AddTo(TSatSolver& sat, TPoller& poller) const {
  poller.Stage("Preparing the search");
  CaDiCaL::Solver& solver = sat.Raw();
  solver.add(kTrue);
  solver.add(0);
  if (!fGates.AddClauses(solver, poller)) return false;
  solver.reserve(fNextVariable - 1);
  return true;
}

std::optional<int> TEncoder::Encode(const TCompiledExpression& expression, const std::vector<int>& inputs,
                                    TPoller& poller) {
  using TOp = TCompiledExpression::TOp;
  std::vector<TItem> stack;
  const std::vector<TCompiledExpression::TStep>& steps = expression.Steps();
  for (std::size_t s = 0; s < steps.size(); ++s) {
    if ((s & 4095) == 0 && poller.Stop(static_cast<double>(s) / static_cast<double>(steps.size())))
      return std::nullopt;
    const TCompiledExpression::TStep& step = steps[s];
    switch (step.Op) {
      case TOp::PUSHVAR:
        stack.push_back({inputs[step.Operand], -1, false});
        break;
      case TOp::PUSHCONST:
        stack.push_back({step.Operand ? kTrue : -kTrue, -1, false});
        break;
      case TOp::NOT:
        Negate(stack.back());
        break;
      case TOp::AND:
      case TOp::OR: {
        TItem right = stack.back();
        stack.pop_back();
        TItem left = stack.back();
        stack.pop_back();
        const bool isOr = step.Op == TOp::OR;
        if (isOr) {
          Negate(left);
          Negate(right);
        }
        TItem gate = And(left, right);
        if (isOr) Negate(gate);
        stack.push_back(gate);
        break;
      }
    }
  }
  return Finish(stack.back());
}

void TEncoder::Negate(TItem& item) {
  if (item.Node < 0) {
    item.Literal = -item.Literal;
  } else {
    item.Negated = !item.Negated;
  }
}

int TEncoder::NewNode() {
  if (!fFreeNodes.empty()) {
    const int node = fFreeNodes.back();
    fFreeNodes.pop_back();
    return node;
  }
  fNodes.emplace_back();
  return static_cast<int>(fNodes.size() - 1);
}

TEncoder::TItem TEncoder::And(const TItem& left, const TItem& right) {
  int node;
  if (left.Node >= 0 && !left.Negated) {
    node = left.Node;
  } else {
    const int literal = Finish(left);
    node = NewNode();
    fNodes[static_cast<std::size_t>(node)].push_back(literal);
  }
  if (right.Node >= 0 && !right.Negated) {
    // Gather the smaller list into the larger, so that a long chain costs linear time.
    std::vector<int>& mine = fNodes[static_cast<std::size_t>(node)];
    std::vector<int>& theirs = fNodes[static_cast<std::size_t>(right.Node)];
    if (theirs.size() > mine.size()) mine.swap(theirs);
    mine.insert(mine.end(), theirs.begin(), theirs.end());
    theirs.clear();
    fFreeNodes.push_back(right.Node);
  } else {
    const int literal = Finish(right);
    fNodes[static_cast<std::size_t>(node)].push_back(literal);
  }
  return {0, node, false};
}

int TEncoder::Finish(const TItem& item) {
  if (item.Node < 0) return item.Literal;
  // Worked on in place: the node keeps its capacity for the next gate.
  std::vector<int>& inputs = fNodes[static_cast<std::size_t>(item.Node)];
  std::sort(inputs.begin(), inputs.end(),
            [](int a, int b) { return std::abs(a) != std::abs(b) ? std::abs(a) < std::abs(b) : a < b; });
  inputs.erase(std::unique(inputs.begin(), inputs.end()), inputs.end());
  int literal;
  if (std::find(inputs.begin(), inputs.end(), -kTrue) != inputs.end()) {
    literal = -kTrue;
  } else {
    std::erase(inputs, kTrue);
    bool contradiction = false;
    for (std::size_t i = 1; i < inputs.size() && !contradiction; ++i)
      contradiction = inputs[i] == -inputs[i - 1];
    if (contradiction) {
      literal = -kTrue;
    } else if (inputs.empty()) {
      literal = kTrue;
    } else if (inputs.size() == 1) {
      literal = inputs[0];
    } else {
      literal = Gate(inputs);
    }
  }
  inputs.clear();
  fFreeNodes.push_back(item.Node);
  return item.Negated ? -literal : literal;
}

int TEncoder::Gate(const std::vector<int>& inputs) {
  const std::uint64_t hash = TGateTable::Hash(inputs);
  if (const int found = fGates.Find(inputs, hash); found != 0) return found;
  const int gate = NewVariable();
  fGates.Add(inputs, hash, gate);
  return gate;
}

}  // namespace analysis
