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
    const TSlot& slot = fOrder[index];
    return {fInputs.data() + slot.Start, slot.Length};
  }

  // The hash of a gate's inputs that Find and Add take.
  static std::uint64_t Hash(std::span<const int> inputs);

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
