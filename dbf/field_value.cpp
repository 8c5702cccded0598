#include "dbf/field_value.h"

#include <algorithm>

#include "dbf/table_info.h"

namespace pko {

std::string ReadFieldValue(char type, std::span<const char> field) {
    const std::string_view bytes(field.data(), std::min(field.size(), kMaxFieldText));
    switch (type) {
        case 'C':
        case 'D':
            return std::string(bytes.substr(0, bytes.find('\0')));
        case 'N': {
            std::string digits;
            std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(digits),
                         [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
            return digits;
        }
        case 'L':
            return std::string(bytes.substr(0, 1));
        default:
            return {};
    }
}

void WriteFieldValue(char type, std::span<char> field, std::string_view value) {
    if (type == 'N') value = value.substr(0, value.find(' '));
    std::fill(field.begin(), field.end(), type == 'C' ? '\0' : ' ');
    const std::size_t length = std::min(field.size(), value.size());
    const std::size_t shift = type == 'N' ? field.size() - length : 0;
    std::copy_n(value.begin(), length, field.begin() + static_cast<std::ptrdiff_t>(shift));
}

}  // namespace pko
