#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

#include "text/cp1251_table.h"
#include "text/utf8.h"

namespace pko {

// The CP1251 bytes of a UTF-8 text, for constant tables: sources stay readable while the
// program holds only CP1251. Meant for constexpr initialisers, where a character CP1251
// cannot hold, malformed UTF-8 or a text longer than Capacity stops the build.
template <std::size_t Capacity>
class Cp1251Literal {
  public:
    constexpr Cp1251Literal() = default;

    constexpr explicit Cp1251Literal(std::string_view utf8) {
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::optional<char32_t> character = DecodeUtf8(utf8, pos);
            if (!character) throw std::invalid_argument("malformed UTF-8");
            const std::optional<char> byte = UnicodeToCp1251(*character);
            if (!byte) throw std::invalid_argument("a character CP1251 cannot hold");
            if (length_ == Capacity) throw std::length_error("text longer than its capacity");
            bytes_[length_++] = *byte;
        }
    }

    constexpr std::string_view View() const { return {bytes_.data(), length_}; }

  private:
    std::array<char, Capacity> bytes_{};
    std::size_t length_ = 0;
};

}  // namespace pko
