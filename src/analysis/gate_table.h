// Structural hashing of gates: each set of inputs has one gate, found by a hash of its inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// The gates made so far, by their sorted inputs: the inputs of every gate in one array, found
// through an open-addressing table, so that a million small gates cost no million allocations.
class TGateTable {
 public:
  TGateTable() : fSlots(1024) {}

  // The gate with these inputs, or 0 when there is none yet.
  int Find(std::span<const int> inputs, std::uint64_t hash) const;
  // Records gate as the gate with these inputs; gives its index (0, 1, ... in the order made).
  std::size_t Add(std::span<const int> inputs, std::uint64_t hash, int gate);
  // The sorted inputs of the gate of that index.
  std::span<const int> Inputs(std::size_t index) const {
    const TGate& gate = fGates[index];
    return {fInputs.data() + gate.Start, gate.Length};
  }

  // The hash of a gate's inputs that Find and Add take.
  static std::uint64_t Hash(std::span<const int> inputs);

 private:
  struct TGate {
    std::uint64_t Hash = 0;
    std::uint32_t Start = 0;  // of its inputs in fInputs
    std::uint32_t Length = 0;
    int Gate = 0;
  };
  // A slot of the table: the high half of the hash and the gate's index in fGates, eight bytes, so
  // that a probe reads few cache lines of a table of millions.
  struct TSlot {
    std::uint32_t Tag = 0;
    std::uint32_t Index = kEmpty;
  };
  static constexpr std::uint32_t kEmpty = ~std::uint32_t{0};

  static std::uint32_t TagOf(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  void Place(std::uint64_t hash, std::uint32_t index);
  void Grow();

  std::vector<TSlot> fSlots;  // a power of two, at most half used
  std::vector<TGate> fGates;  // every gate, in the order made
  std::vector<int> fInputs;
};

}  // namespace analysis
