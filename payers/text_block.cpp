/*
 * Keeps texts in one run of bytes, with a start and a length for each, and hands them out as
 * views. Replacing or removing a text never moves the others' bytes, and room given up stays
 * unused until Clear. Growth can move the whole block, so views taken earlier must not be used
 * after it.
 */
#include "payers/text_block.h"

#include <algorithm>

namespace pko {

void TextBlock::Clear() {
    bytes_.clear();
    entries_.clear();
}

// n must be below Size(); it is not checked here, while ReplaceWith checks it through at().
std::string_view TextBlock::operator[](std::size_t n) const {
    const Entry& entry = entries_[n];
    return std::string_view(bytes_.data() + entry.start, entry.length);
}

void TextBlock::Store(std::size_t at, std::string_view text, const ByteTable* table) {
    char* out = bytes_.data() + at;
    if (table == nullptr) {
        std::copy(text.begin(), text.end(), out);
        return;
    }
    // Where char is signed, byte 0xC0 would index -64 without the cast; with it, 192.
    for (const char byte : text) *out++ = (*table)[static_cast<unsigned char>(byte)];
}

void TextBlock::Append(std::string_view text, const ByteTable& table) {
    const std::size_t start = bytes_.size();
    // Through a buffer on the stack rather than a resize, which would clear the bytes first.
    std::array<char, 256> mapped;
    // A text of 600 bytes goes in as 256, 256 and 88. An empty one skips the loop but still gets
    // its entry.
    for (std::size_t done = 0; done < text.size(); done += mapped.size()) {
        const std::string_view part = text.substr(done, mapped.size());
        std::transform(part.begin(), part.end(), mapped.begin(),
                       [&table](char byte) { return table[static_cast<unsigned char>(byte)]; });
        bytes_.insert(bytes_.end(), mapped.begin(),
                      mapped.begin() + static_cast<std::ptrdiff_t>(part.size()));
    }
    entries_.push_back(
        {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text.size())});
}

void TextBlock::Append(std::string_view text) {
    const std::size_t start = bytes_.size();
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    entries_.push_back(
        {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(text.size())});
}

void TextBlock::ReplaceWith(std::size_t n, std::string_view text, const ByteTable* table) {
    Entry& entry = entries_.at(n);
    // Only the current length is known: a text cut from 10 bytes to 4 takes new room when it grows
    // to 7. The resize comes before Store, which works out its address from the block as it then
    // stands.
    if (text.size() > entry.length) {
        entry.start = static_cast<std::uint32_t>(bytes_.size());
        bytes_.resize(bytes_.size() + text.size());
    }
    entry.length = static_cast<std::uint32_t>(text.size());
    Store(entry.start, text, table);
}

void TextBlock::Replace(std::size_t n, std::string_view text) { ReplaceWith(n, text, nullptr); }

void TextBlock::Replace(std::size_t n, std::string_view text, const ByteTable& table) {
    ReplaceWith(n, text, &table);
}

void TextBlock::Remove(std::size_t n) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace pko
