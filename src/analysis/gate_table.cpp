// The gate table: open addressing over one array of every gate's inputs.
#include <algorithm>

#include "gate_table.h"

namespace analysis {

int TGateTable::Find(std::span<const int> inputs, std::uint64_t hash) const {
  for (std::size_t at = hash & (fSlots.size() - 1);; at = (at + 1) & (fSlots.size() - 1)) {
    const TSlot& slot = fSlots[at];
    if (slot.Gate == 0) return 0;
    if (slot.Hash == hash && slot.Length == inputs.size() &&
        std::equal(inputs.begin(), inputs.end(), fInputs.begin() + static_cast<std::ptrdiff_t>(slot.Start)))
      return slot.Gate;
  }
}

std::size_t TGateTable::Add(std::span<const int> inputs, std::uint64_t hash, int gate) {
  if (2 * (fUsed + 1) > fSlots.size()) Grow();
  const TSlot slot{hash, fInputs.size(), inputs.size(), gate};
  Place(slot);
  fOrder.push_back(slot);
  fInputs.insert(fInputs.end(), inputs.begin(), inputs.end());
  ++fUsed;
  return fOrder.size() - 1;
}

std::uint64_t TGateTable::Hash(std::span<const int> inputs) {
  std::uint64_t hash = 1469598103934665603ull;
  for (int input : inputs) hash = (hash ^ static_cast<std::uint32_t>(input)) * 1099511628211ull;
  return hash ^ (hash >> 29);
}

void TGateTable::Place(const TSlot& slot) {
  std::size_t at = slot.Hash & (fSlots.size() - 1);
  while (fSlots[at].Gate != 0) at = (at + 1) & (fSlots.size() - 1);
  fSlots[at] = slot;
}

void TGateTable::Grow() {
  std::vector<TSlot> old(fSlots.size() * 2);
  old.swap(fSlots);
  for (const TSlot& slot : old) {
    if (slot.Gate != 0) Place(slot);
  }
}

}  // namespace analysis
