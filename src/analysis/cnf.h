// The CNF encoder: compiled expressions as a graph of shared gates, and a goal over them written
// as clauses for the SAT solver (Tseitin, each gate only in the direction the goal needs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis.h"
#include "gate_table.h"
#include "poller.h"
#include "sat.h"

namespace analysis {

// What a goal became for the solver: clauses over the variables 1 to Variables.
struct TCnf {
  // The clauses, each ended by 0.
  std::vector<int> Literals;
  std::size_t Clauses = 0;
  int Variables = 0;
  // Whether the goal is false by construction (a clause folded to nothing); then there are no
  // clauses and no solver is needed.
  bool Unsatisfiable = false;
  // The solver's variable of each of the encoder's (0: none).
  std::vector<int> Map;

  // The solver's literal of an encoder literal that the clauses contain, or of an input.
  int SolverLiteral(int literal) const {
    const int variable = Map[static_cast<std::size_t>(literal < 0 ? -literal : literal)];
    return literal < 0 ? -variable : variable;
  }
};

// The gate graph. Chains of AND are gathered into one gate of many inputs, and OR is AND with every
// input and the output negated; the inputs of a gate are sorted and the gates shared, so that
// reordered operands, repeated subexpressions and De Morgan's rewritings give the same literal,
// and X ^ ¬X gives TRUE. Exclusive ORs written out as AND and OR ((A & ¬B) ^ (¬A & B), or
// (A ^ B) & ¬(A & B)) become gates of their own, and nested ones are merged into one over the
// set of their inputs, so that one parity grouped in two ways gives one gate.
//
// The gates reach a solver only through Write, for one goal at a time: a goal asserted TRUE is
// broken into clauses as far as its ANDs and ORs go (an expression that is already a product of
// sums gives exactly its own clauses), and each gate below is defined only in the direction in
// which the clauses use it.
class TEncoder {
 public:
  // Merges the gates below roots that simulation on random inputs finds equal (or opposite) and an
  // evaluation over every assignment of their inputs (at most kMaxSweepInputs of them) proves so,
  // and rebuilds the gates above them on the merged ones; gives each root's literal in the merged
  // graph, equal to it under every assignment. Nothing when stopped.
  std::optional<std::vector<int>> Sweep(const std::vector<int>& roots, TPoller& poller);

  // The literals of left and right rebuilt with the operands of each wide AND regrouped by their
  // inputs: when left and right are both AND gates (or both ORs), their operands fall into groups
  // that share no input with one another, joined over both sides (an operand of the left and one of
  // the right whose cones meet are in one group); each side becomes the AND of its group parts, and
  // so on within the parts, a few levels down (a constant on one side: the other side's groups).
  // Two writings of one function whose groups' own
  // gates differ (a flat OR of rewritten groups) then have a gate per group on each side, which
  // Sweep can prove equal. Each literal given is equal to the one taken under every assignment.
  // Nothing when stopped.
  std::optional<std::pair<int, int>> GroupBySupport(int left, int right, TPoller& poller);

  // The most levels of GroupBySupport.
  static constexpr int kMaxGroupLevels = 4;

  // The most inputs of a pair of gates that Sweep proves equal.
  static constexpr std::size_t kMaxSweepInputs = 12;

  // The most inputs of one merged exclusive OR: beyond it, the two sides stay gates of their own.
  static constexpr std::size_t kMaxParityInputs = 256;

  explicit TEncoder(std::size_t maxParityInputs = kMaxParityInputs) : fMaxParityInputs(maxParityInputs) {}

  // A new input variable.
  int NewVariable() {
    fKinds.push_back(TKind::INPUT);
    fIndexes.push_back(0);
    return fNextVariable++;
  }

  // The literal that is true exactly when expression is, with variable i of the expression given as
  // inputs[i] (a variable of NewVariable, or kTrue or -kTrue for a fixed value); nothing when
  // stopped.
  std::optional<int> Encode(const TCompiledExpression& expression, const std::vector<int>& inputs,
                            TPoller& poller);

  // The clauses of goal for a solver: goal is a conjunction of clauses over the literals Encode gave
  // (and kTrue, -kTrue); Map gives every input a variable, in the order they were made. Nothing when
  // stopped.
  std::optional<TCnf> Write(const std::vector<std::vector<int>>& goal, TPoller& poller) const;

 private:
  enum class TKind : std::uint8_t { CONSTANT, INPUT, AND, XOR };

  // An operand: a literal, or an AND gate still open to more inputs (Node), possibly negated.
  struct TItem {
    int Literal;
    int Node;
    bool Negated;
  };

  static void Negate(TItem& item);
  int NewNode();
  int NewGate(TKind kind, std::size_t index);
  TItem And(const TItem& left, const TItem& right);

  // The literal of an operand: an open gate is closed, simplified and shared or made.
  int Finish(const TItem& item);
  // The AND gate of sorted, distinct inputs (as given: written, which the clauses keep).
  int AndGate(const std::vector<int>& sorted, const std::vector<int>& written);
  // Whether the open node is an exclusive OR: it is closed then, not gathered into an AND.
  bool IsXor(int node) const;
  // The operands A, B of the gate ¬left & ¬right when it is A xor B.
  std::optional<std::pair<int, int>> XorOperands(int left, int right) const;
  // The exclusive OR of two literals.
  int Xor(int left, int right);
  // The inputs of a merged exclusive OR that the literal's variable stands for: its own inputs when
  // it is one, else the variable alone.
  std::span<const int> ParityInputs(const int& variable) const;

  // The gate of the inputs, sorted or not: the literal Finish gives for a node of them.
  int AndOf(std::vector<int> inputs);
  // Whether the gates first and second (literals) have the same value under every assignment of the
  // inputs in support, which holds all they depend on.
  bool SameFunction(int first, int second, std::span<const int> support) const;

  TKind KindOf(int variable) const { return fKinds[static_cast<std::size_t>(variable)]; }
  std::size_t IndexOf(int variable) const { return fIndexes[static_cast<std::size_t>(variable)]; }

  std::size_t fMaxParityInputs;
  int fNextVariable = kTrue + 1;
  std::vector<TKind> fKinds{TKind::CONSTANT, TKind::CONSTANT};  // of each variable, from 0
  std::vector<std::uint32_t> fIndexes{0, 0};  // of each gate variable: its index in its table
  std::vector<std::vector<int>> fNodes;
  std::vector<int> fFreeNodes;
  std::vector<int> fSorted, fWritten, fMerged;  // room for Finish and Xor
  std::vector<std::uint8_t> fSeen;              // per variable, for Finish
  TGateTable fAnds, fXors;
  std::vector<int> fAndInputs;  // every AND gate's inputs as written, at fAndStarts[index]
  std::vector<std::size_t> fAndStarts;
};

}  // namespace analysis
