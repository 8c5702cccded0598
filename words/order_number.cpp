/*
 * Turns the text of an order number into a value with a width, and back. NumberAfter passes the
 * width on, so that FormatOrderNumber can restore leading zeros.
 */
#include "words/order_number.h"

namespace pko {
namespace {

// 18 digits always fit 64 bits, with room for one more.
constexpr std::size_t kMaxNumberDigits = 18;

}  // namespace

std::optional<OrderNumber> ReadOrderNumber(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Checked before the loop, so the value cannot overflow in it.
    if (text.size() > kMaxNumberDigits) return std::nullopt;
    OrderNumber number{0, text.size()};
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number.value = number.value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return number;
}

OrderNumber NumberAfter(const OrderNumber& number) { return {number.value + 1, number.width}; }

std::string FormatOrderNumber(const OrderNumber& number) {
    std::string digits = std::to_string(number.value);
    // The test keeps the unsigned subtraction from wrapping when the number has outgrown its
    // width, as 100 after 99.
    if (digits.size() < number.width) digits.insert(0, number.width - digits.size(), '0');
    return digits;
}

}  // namespace pko
