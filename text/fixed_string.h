#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pko {

// A length-prefixed text of at most Capacity bytes (CP1251: a byte is a character), the shape
// of every text field of an order and a payer. Every assignment cuts the value to the
// capacity; the bytes past the length are kept but never read.
template <std::size_t Capacity>
class FixedString {
    static_assert(Capacity > 0 && Capacity <= 255, "the length must fit its one byte");

  public:
    static constexpr std::size_t kCapacity = Capacity;

    FixedString() = default;
    FixedString(std::string_view value) { Assign(value); }  // NOLINT: cuts like an assignment

    FixedString& operator=(std::string_view value) {
        Assign(value);
        return *this;
    }

    void Assign(std::string_view value) {
        const std::size_t length = std::min(value.size(), Capacity);
        std::copy_n(value.data(), length, bytes_.data());
        length_ = static_cast<std::uint8_t>(length);
    }

    // Empties the value; the character bytes stay as they were.
    void Clear() { length_ = 0; }

    std::string_view View() const { return {bytes_.data(), length_}; }
    std::string Str() const { return std::string(View()); }
    std::size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }

    friend bool operator==(const FixedString& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const FixedString& a, const FixedString& b) {
        return a.View() == b.View();
    }

  private:
    std::uint8_t length_ = 0;
    std::array<char, Capacity> bytes_{};
};

}  // namespace pko
