// The gate table: open addressing over one array of every gate's inputs.
#include <algorithm>

#include "gate_table.h"

namespace analysis {

int TGateTable::Find(std::span<const int> inputs, std::uint64_t hash) const {
  const std::uint32_t tag = TagOf(hash);
  for (std::size_t at = hash & (fSlots.size() - 1);; at = (at + 1) & (fSlots.size() - 1)) {
    const TSlot& slot = fSlots[at];
    if (slot.Index == kEmpty) return 0;
    if (slot.Tag != tag) continue;
    const TGate& gate = fGates[slot.Index];
    if (gate.Hash == hash && gate.Length == inputs.size() &&
        std::equal(inputs.begin(), inputs.end(), fInputs.begin() + static_cast<std::ptrdiff_t>(gate.Start)))
      return gate.Gate;
  }
}

std::size_t TGateTable::Add(std::span<const int> inputs, std::uint64_t hash, int gate) {
  if (2 * (fGates.size() + 1) > fSlots.size()) Grow();
  fGates.push_back(
      {hash, static_cast<std::uint32_t>(fInputs.size()), static_cast<std::uint32_t>(inputs.size()), gate});
  Place(hash, static_cast<std::uint32_t>(fGates.size() - 1));
  fInputs.insert(fInputs.end(), inputs.begin(), inputs.end());
  return fGates.size() - 1;
}

std::uint64_t TGateTable::Hash(std::span<const int> inputs) {
  std::uint64_t hash = 1469598103934665603ull;
  for (int input : inputs) hash = (hash ^ static_cast<std::uint32_t>(input)) * 1099511628211ull;
  return hash ^ (hash >> 29);
}

void TGateTable::Place(std::uint64_t hash, std::uint32_t index) {
  std::size_t at = hash & (fSlots.size() - 1);
  while (fSlots[at].Index != kEmpty) at = (at + 1) & (fSlots.size() - 1);
  fSlots[at] = {TagOf(hash), index};
}

void TGateTable::Grow() {
  fSlots.assign(fSlots.size() * 2, TSlot{});
  for (std::size_t g = 0; g < fGates.size(); ++g) Place(fGates[g].Hash, static_cast<std::uint32_t>(g));
}

}  // namespace analysis
