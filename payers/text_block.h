#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pko {

// Short texts by number, their bytes one after another in one block: tens of thousands of
// payer names without a string (and an allocation) for each.
class TextBlock {
  public:
    using ByteTable = std::array<char, 256>;

    void Clear();
    void Reserve(std::size_t count) { entries_.reserve(count); }
    std::size_t Size() const { return entries_.size(); }
    std::string_view operator[](std::size_t n) const;

    // Adds `text` after the last one, as it is or each byte through `table`.
    void Append(std::string_view text);
    void Append(std::string_view text, const ByteTable& table);
    // Text n becomes `text`, as it is or each byte through `table`. A longer text than
    // before takes new room at the end of the block: names are edited one by one, by hand.
    void Replace(std::size_t n, std::string_view text);
    void Replace(std::size_t n, std::string_view text, const ByteTable& table);
    // The texts after n move down by one.
    void Remove(std::size_t n);

  private:
    struct Entry {
        std::uint32_t start;
        std::uint32_t length;
    };

    void ReplaceWith(std::size_t n, std::string_view text, const ByteTable* table);
    // Puts `text` (through `table` unless it is null) at `at` in the block.
    void Store(std::size_t at, std::string_view text, const ByteTable* table);

    std::vector<char> bytes_;
    std::vector<Entry> entries_;
};

}  // namespace pko
