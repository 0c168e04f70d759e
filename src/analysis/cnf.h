// The CNF encoder: a compiled expression as clauses for the SAT solver (Tseitin), over shared gates.
#pragma once

#include <optional>
#include <vector>

#include "analysis.h"
#include "gate_table.h"
#include "poller.h"
#include "sat.h"

namespace analysis {

// The Tseitin encoding. Chains of AND are gathered into one gate of many inputs, and OR is AND with
// every input and the output negated; the inputs of a gate are sorted and the gates shared, so that
// reordered operands, repeated subexpressions and De Morgan's rewritings give the same literal, and
// X ^ ¬X gives TRUE. The gates are only handed to a solver when that does not settle the question.
class TEncoder {
 public:
  // A new solver variable.
  int NewVariable() { return fNextVariable++; }

  // Gives solver every variable and every clause made so far, with kTrue held TRUE.
  // False when stopped.
  bool AddTo(TSatSolver& solver, TPoller& poller) const;

  // The literal that is true exactly when expression is, with variable i of the expression given as
  // inputs[i] (a solver variable, or kTrue or -kTrue for a fixed value); nothing when stopped.
  std::optional<int> Encode(const TCompiledExpression& expression, const std::vector<int>& inputs,
                            TPoller& poller);

 private:
  // An operand: a literal, or an AND gate still open to more inputs (Node), possibly negated.
  struct TItem {
    int Literal;
    int Node;
    bool Negated;
  };

  static void Negate(TItem& item);
  int NewNode();
  TItem And(const TItem& left, const TItem& right);

  // The literal of an operand: an open gate is closed, simplified and shared or emitted.
  int Finish(const TItem& item);
  int Gate(const std::vector<int>& inputs);

  int fNextVariable = kTrue + 1;
  std::vector<std::vector<int>> fNodes;
  std::vector<int> fFreeNodes;
  TGateTable fGates;
};

}  // namespace analysis
