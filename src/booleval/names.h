// The name table: the distinct variable names of a normalised text, found by a hash of their
// characters, with one bit kept beside each name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The distinct variable names of a normalised text, found by a hash of their characters: open
// addressing over 32-bit slots, each holding the offset of a name's first occurrence plus one (0:
// empty) and one bit that the caller keeps with the name, and beside each slot eight more bits of
// the hash, so that a probe reads the text only for a name that very likely matches. Texts of up
// to 2^31 - 1 characters.
class TNameTable {
 public:
  // Room for `expected` names before the table first grows.
  TNameTable(std::string_view text, std::size_t expected);

  struct TLookup {
    std::size_t Slot;   // the name's slot, or the empty one where it would go
    std::uint64_t Mix;  // of the hash of the name's characters: where it lives, and its tag
    bool Found;
  };

  // The mix of the name text[offset, offset + length), its slot asked from memory ahead of Find.
  std::uint64_t Prefetch(std::size_t offset, std::size_t length) const;
  // Looks up the name text[offset, offset + length), whose mix Prefetch gave.
  TLookup Find(std::size_t offset, std::size_t length, std::uint64_t mix) const;
  TLookup Find(std::size_t offset, std::size_t length) const {
    return Find(offset, length, Prefetch(offset, length));
  }
  // Adds the name at offset, which Find did not find, with its bit.
  void Add(const TLookup& lookup, std::size_t offset, bool bit);

  // What a found name holds: its first occurrence and its bit.
  std::size_t FirstOffset(const TLookup& lookup) const { return (fSlots[lookup.Slot] & kOffsetMask) - 1; }
  bool Bit(const TLookup& lookup) const { return (fSlots[lookup.Slot] & kBit) != 0; }

 private:
  static constexpr std::uint32_t kBit = std::uint32_t{1} << 31;
  static constexpr std::uint32_t kOffsetMask = kBit - 1;

  bool SameName(std::uint32_t entry, std::size_t offset, std::size_t length) const;
  void Place(std::uint32_t entry, std::uint64_t mix);

  std::string_view fText;
  std::vector<std::uint32_t> fSlots;  // at most three quarters of them in use
  std::vector<std::uint8_t> fTags;    // eight bits of each slot's mix
  std::size_t fUsed = 0;
};

// Room to make in a name table for a text with variableTokens variable tokens: one name per token,
// but no more than one per eight characters, which takes names of usual length without the table
// growing and keeps a text of very many short, repeated names from a large, mostly empty table.
std::size_t ExpectedNames(std::string_view text, std::size_t variableTokens);
