#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "text/cp1251_literal.h"

namespace pko {

inline constexpr std::size_t kMaxWordLength = 15;

// A fixed table of short CP1251 words, built at compile time from UTF-8 literals so that the
// sources stay readable while the program holds only CP1251 bytes.
template <std::size_t Count>
class WordTable {
  public:
    consteval explicit WordTable(const char* const (&utf8)[Count]) {
        for (std::size_t i = 0; i < Count; ++i) words_[i] = Cp1251Literal<kMaxWordLength>(utf8[i]);
    }

    // The word at index; an index past the table gives an empty word.
    constexpr std::string_view operator[](std::size_t index) const {
        if (index >= Count) return {};
        return words_[index].View();
    }

  private:
    std::array<Cp1251Literal<kMaxWordLength>, Count> words_{};
};

}  // namespace pko
