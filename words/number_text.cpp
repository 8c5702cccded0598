/*
 * Reads numbers out of texts by their digits alone. CompareNumberTexts walks both texts through
 * SignificantDigits without building a value, so length is no limit there, while NumberTextValue
 * does build one in 64 bits.
 */
#include "words/number_text.h"

#include <cstddef>

namespace pko {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The digits of a text from its first significant one, read without copying the text.
class SignificantDigits {
  public:
    explicit SignificantDigits(std::string_view text) {
        // Passes over other characters as well as zeros: "a0b12" starts at the 1 and counts two
        // digits.
        while (position_ < text.size() && (!IsDigit(text[position_]) || text[position_] == '0')) {
            ++position_;
        }
        text_ = text.substr(position_);
        position_ = 0;
        for (const char c : text_) count_ += IsDigit(c) ? 1 : 0;
    }

    std::size_t Count() const { return count_; }

    // Does not look for the end of the text, so it may be called at most Count() times.
    char Next() {
        while (!IsDigit(text_[position_])) ++position_;
        return text_[position_++];
    }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
    std::size_t count_ = 0;
};

}  // namespace

std::uint64_t NumberTextValue(std::string_view text) {
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::uint8_t CompareNumberTexts(std::string_view a, std::string_view b) {
    SignificantDigits first(a);
    SignificantDigits second(b);
    // With leading zeros gone, more digits mean a greater number: "100" beats "99" without
    // comparing digits.
    if (first.Count() != second.Count()) {
        return first.Count() > second.Count() ? kNumberGreater : kNumberSmaller;
    }
    for (std::size_t i = 0; i < first.Count(); ++i) {
        const char x = first.Next();
        const char y = second.Next();
        if (x != y) return x > y ? kNumberGreater : kNumberSmaller;
    }
    return kNumberEqual;
}

void KeepDigits(std::string& text) {
    std::erase_if(text, [](char c) { return !IsDigit(c); });
}

}  // namespace pko
