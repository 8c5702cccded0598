/*
 * Turns the text of a structure file into field descriptors and builds such text from finished
 * lines. Parsing takes one line at a time, checks its fixed columns, and then checks the running
 * totals before the field is stored, so a refused field never enters the list.
 */
#include "dbf/structure_file.h"

#include <algorithm>

namespace pko {
namespace {

// Columns, counted from 0.
constexpr std::size_t kNameLength = 11;
constexpr std::size_t kLengthColumn = 13;
constexpr std::size_t kDecimalsColumn = 17;
constexpr std::size_t kTypeColumn = 21;

// The line must reach past `at` + 2, which ParseLine ensures by its length check; a shorter piece
// would pass as a smaller number. "012" gives 12.
std::optional<unsigned> ThreeDigits(std::string_view line, std::size_t at) {
    unsigned value = 0;
    for (const char c : line.substr(at, 3)) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value;
}

std::optional<TableFault> ParseLine(std::string_view line, FieldDescriptor& field) {
    if (line.size() <= kTypeColumn) return TableFault::kBadStructure;
    const auto length = ThreeDigits(line, kLengthColumn);
    const auto decimals = ThreeDigits(line, kDecimalsColumn);
    // Three digits reach 999, but the descriptor keeps each number in eight bits.
    if (!length || !decimals || *length > 255 || *decimals > 255) {
        return TableFault::kBadStructure;
    }
    std::transform(line.begin(), line.begin() + kNameLength, field.name.begin(),
                   [](char c) { return c == ' ' ? '\0' : c; });
    field.type = line[kTypeColumn];
    field.length = static_cast<std::uint8_t>(*length);
    field.decimalCount = static_cast<std::uint8_t>(*decimals);
    return std::nullopt;
}

}  // namespace

std::optional<TableFault> ParseStructure(std::string_view text,
                                         std::vector<FieldDescriptor>& fields) {
    fields.clear();
    // Starts at 1 for the flag byte before the fields: lengths 10 and 8 make a record of 19.
    std::size_t recordLength = 1;
    while (!text.empty()) {
        // A last line without a line feed ends at the end of the text, and the clamp below then
        // leaves nothing.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == ' ') continue;

        FieldDescriptor field;
        if (const auto fault = ParseLine(line, field)) return fault;
        if (fields.size() == kMaxFields) return TableFault::kTooManyFields;
        recordLength += field.length;
        if (recordLength > kMaxRecordLength) return TableFault::kRecordTooLong;
        fields.push_back(field);
    }
    return std::nullopt;
}

std::string FormatStructure(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += std::string_view(line).substr(0, kMaxStructureLineLength);
        text += "\r\n";
    }
    return text;
}

}  // namespace pko
