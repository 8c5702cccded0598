/*
 * Converts between the fixed-width bytes of a record field and text, choosing by the type letter.
 * Reading cuts or filters the bytes, while writing blanks the whole width before laying the value
 * over it, so nothing of the old content remains.
 */
#include "dbf/field_value.h"

#include <algorithm>

namespace pko {

std::string_view ReadFieldValue(char type, std::span<const char> field,
                                std::span<char, kMaxFieldText> digits) {
    const std::string_view bytes(field.data(), std::min(field.size(), kMaxFieldText));
    switch (type) {
        case 'C':
        case 'D':
            // Without a NUL, `find` returns npos and `substr` keeps the whole field.
            return bytes.substr(0, bytes.find('\0'));
        case 'N': {
            const auto end = std::copy_if(bytes.begin(), bytes.end(), digits.begin(), [](char c) {
                return (c >= '0' && c <= '9') || c == '.';
            });
            return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.begin()));
        }
        case 'L':
            return bytes.substr(0, 1);
        default:
            return {};
    }
}

void WriteFieldValue(char type, std::span<char> field, std::string_view value) {
    if (type == 'N') value = value.substr(0, value.find(' '));
    std::fill(field.begin(), field.end(), type == 'C' ? '\0' : ' ');
    const std::size_t length = std::min(field.size(), value.size());
    // "12" in a field of 5 gives shift 3; a value that fills the field gives 0.
    const std::size_t shift = type == 'N' ? field.size() - length : 0;
    std::copy_n(value.begin(), length, field.begin() + static_cast<std::ptrdiff_t>(shift));
}

}  // namespace pko
