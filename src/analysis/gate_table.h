// Structural hashing of AND gates: each set of inputs has one gate, whose clauses are handed to the
// SAT solver in the order the gates were made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "poller.h"

namespace CaDiCaL {
class Solver;
}

namespace analysis {

// The gates made so far, by their sorted inputs: the inputs of every gate in one array, found
// through an open-addressing table, so that a million small gates cost no million allocations.
class TGateTable {
 public:
  TGateTable() : fSlots(1024) {}

  // The gate with these inputs, or 0 when there is none yet.
  int Find(const std::vector<int>& inputs, std::uint64_t hash) const;
  // Records gate as the gate with these inputs.
  void Add(const std::vector<int>& inputs, std::uint64_t hash, int gate);

  // Gives solver the clauses of every gate, in the order they were made: the gate implies each
  // input, and all inputs together imply the gate. False when stopped.
  bool AddClauses(CaDiCaL::Solver& solver, TPoller& poller) const;

  // The hash of a gate's inputs that Find and Add take.
  static std::uint64_t Hash(const std::vector<int>& inputs);

 private:
  struct TSlot {
    std::uint64_t Hash = 0;
    std::size_t Start = 0;
    std::size_t Length = 0;
    int Gate = 0;  // 0: an empty slot
  };

  void Place(const TSlot& slot);
  void Grow();

  std::vector<TSlot> fSlots;  // a power of two, at most half used
  std::vector<TSlot> fOrder;  // every gate, in the order made
  std::vector<int> fInputs;
  std::size_t fUsed = 0;
};

}  // namespace analysis
