// The name table: open addressing by a hash of each name's characters.
#include "names.h"

#include <algorithm>
#include <cstring>

#include "scanner.h"

namespace {

// FNV-1a over the name's characters, stirred so that every bit depends on all of them.
std::uint64_t MixOf(std::string_view name) {
  std::uint64_t hash = 14695981039346656037u;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return (hash ^ (hash >> 32)) * 0x9E3779B97F4A7C15u;
}

// The top 32 bits of the mix choose the slot to try first, in proportion to the number of slots;
// bits 24 to 31 are the tag.
std::size_t HomeSlot(std::uint64_t mix, std::size_t slots) {
  return static_cast<std::size_t>(((mix >> 32) * slots) >> 32);
}
std::size_t NextSlot(std::size_t slot, std::size_t slots) { return slot + 1 == slots ? 0 : slot + 1; }
std::uint8_t TagOf(std::uint64_t mix) { return static_cast<std::uint8_t>(mix >> 24); }

}  // namespace

std::size_t ExpectedNames(std::string_view text, std::size_t variableTokens) {
  return std::min(variableTokens, text.size() / 8);
}

TNameTable::TNameTable(std::string_view text, std::size_t expected) : fText(text) {
  const std::size_t slots = std::max<std::size_t>(16, expected / 3 * 4 + 4);
  fSlots.assign(slots, 0);
  fTags.assign(slots, 0);
}

std::uint64_t TNameTable::Prefetch(std::size_t offset, std::size_t length) const {
  const std::uint64_t mix = MixOf(fText.substr(offset, length));
  const std::size_t home = HomeSlot(mix, fSlots.size());
  __builtin_prefetch(fSlots.data() + home);
  __builtin_prefetch(fTags.data() + home);
  return mix;
}

TNameTable::TLookup TNameTable::Find(std::size_t offset, std::size_t length, std::uint64_t mix) const {
  const std::uint8_t tag = TagOf(mix);
  for (std::size_t slot = HomeSlot(mix, fSlots.size());; slot = NextSlot(slot, fSlots.size())) {
    const std::uint32_t entry = fSlots[slot];
    if (entry == 0) return {slot, mix, false};
    if (fTags[slot] == tag && SameName(entry, offset, length)) return {slot, mix, true};
  }
}

void TNameTable::Add(const TLookup& lookup, std::size_t offset, bool bit) {
  const auto entry = static_cast<std::uint32_t>(offset + 1) | (bit ? kBit : 0);
  if ((fUsed + 1) * 4 <= fSlots.size() * 3) {
    fSlots[lookup.Slot] = entry;
    fTags[lookup.Slot] = TagOf(lookup.Mix);
  } else {
    // Twice the slots; each name goes to the first empty slot from its new home.
    std::vector<std::uint32_t> slots(fSlots.size() * 2, 0);
    slots.swap(fSlots);
    fTags.assign(fSlots.size(), 0);
    for (const std::uint32_t moved : slots) {
      if (moved == 0) continue;
      const std::size_t first = (moved & kOffsetMask) - 1;
      std::size_t end = first;
      while (end < fText.size() && ClassOf(fText[end]) == TCharClass::Capital) ++end;
      Place(moved, MixOf(fText.substr(first, end - first)));
    }
    Place(entry, lookup.Mix);
  }
  ++fUsed;
}

void TNameTable::Place(std::uint32_t entry, std::uint64_t mix) {
  std::size_t slot = HomeSlot(mix, fSlots.size());
  while (fSlots[slot] != 0) slot = NextSlot(slot, fSlots.size());
  fSlots[slot] = entry;
  fTags[slot] = TagOf(mix);
}

// Whether the name first met at the slot's offset is the word at offset: the same capitals, and
// no further capital after them (a name is a maximal run).
bool TNameTable::SameName(std::uint32_t entry, std::size_t offset, std::size_t length) const {
  const std::size_t first = (entry & kOffsetMask) - 1;
  if (first + length > fText.size()) return false;
  if (std::memcmp(fText.data() + first, fText.data() + offset, length) != 0) return false;
  return first + length == fText.size() || ClassOf(fText[first + length]) != TCharClass::Capital;
}
