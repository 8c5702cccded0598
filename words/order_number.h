#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pko {

// The number of an order as every command reads it: decimal digits with nothing but blanks
// around them. `width` is how many digits were written, leading zeros included, so the next
// number is written as wide ("0099" is followed by "0100").
struct OrderNumber {
    std::uint64_t value = 0;
    std::size_t width = 0;
};

// No value for a text that is no number ("41/к", "", "1 2") or has more than 18 digits.
std::optional<OrderNumber> ReadOrderNumber(std::string_view text);

// The number one greater, as wide as `number` at least.
OrderNumber NumberAfter(const OrderNumber& number);

// The digits of `number`, padded with zeros to its width.
std::string FormatOrderNumber(const OrderNumber& number);

}  // namespace pko
