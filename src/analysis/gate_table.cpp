// The gate table: open addressing over one array of every gate's inputs.
#include <algorithm>
#include <cadical.hpp>

#include "gate_table.h"

namespace analysis {

int TGateTable::Find(const std::vector<int>& inputs, std::uint64_t hash) const {
  for (std::size_t at = hash & (fSlots.size() - 1);; at = (at + 1) & (fSlots.size() - 1)) {
    const TSlot& slot = fSlots[at];
    if (slot.Gate == 0) return 0;
    if (slot.Hash == hash && slot.Length == inputs.size() &&
        std::equal(inputs.begin(), inputs.end(), fInputs.begin() + static_cast<std::ptrdiff_t>(slot.Start)))
      return slot.Gate;
  }
}

void TGateTable::Add(const std::vector<int>& inputs, std::uint64_t hash, int gate) {
  if (2 * (fUsed + 1) > fSlots.size()) Grow();
  const TSlot slot{hash, fInputs.size(), inputs.size(), gate};
  Place(slot);
  fOrder.push_back(slot);
  fInputs.insert(fInputs.end(), inputs.begin(), inputs.end());
  ++fUsed;
}

bool TGateTable::AddClauses(CaDiCaL::Solver& solver, TPoller& poller) const {
  for (std::size_t g = 0; g < fOrder.size(); ++g) {
    if ((g & 1023) == 0 && poller.Stop(static_cast<double>(g) / static_cast<double>(fOrder.size())))
      return false;
    const TSlot& slot = fOrder[g];
    const auto first = fInputs.begin() + static_cast<std::ptrdiff_t>(slot.Start);
    const auto last = first + static_cast<std::ptrdiff_t>(slot.Length);
    for (auto input = first; input != last; ++input) {
      solver.add(-slot.Gate);
      solver.add(*input);
      solver.add(0);
    }
    solver.add(slot.Gate);
    for (auto input = first; input != last; ++input) solver.add(-*input);
    solver.add(0);
  }
  return true;
}

std::uint64_t TGateTable::Hash(const std::vector<int>& inputs) {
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
