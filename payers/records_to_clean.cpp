#include "payers/records_to_clean.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace pko {
namespace {

// Eight bytes at a time: most of a payer record is the NUL padding after its texts.
bool AllNul(std::string_view bytes) {
    std::size_t i = 0;
    for (std::uint64_t word = 0; i + sizeof word <= bytes.size(); i += sizeof word) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word != 0) return false;
    }
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(),
                       [](char c) { return c == '\0'; });
}

}  // namespace

RecordsToClean::RecordsToClean(const TableInfo& info, std::span<const FieldDescriptor> fields)
    : recordLength_(info.recordLength) {
    const std::size_t length = recordLength_ > 0 ? recordLength_ - 1u : 0u;
    std::size_t position = 0;
    for (const FieldDescriptor& field : fields) {
        const std::size_t end = std::min(length, position + field.length);
        if (field.type == 'C') characterFields_.push_back({position, end});
        position = end;
    }
    if (position < length) gaps_.push_back({position, length});
}

void RecordsToClean::Look(std::uint32_t first, std::span<const char> records) {
    if (recordLength_ == 0) return;
    const std::string_view bytes(records.data(), records.size());
    for (std::size_t at = 0; at + recordLength_ <= bytes.size(); at += recordLength_, ++first) {
        if (NeedsCleaning(bytes.substr(at, recordLength_))) found_.push_back(first);
    }
}

bool RecordsToClean::NeedsCleaning(std::string_view record) const {
    if (record.front() != ' ') return true;
    const std::string_view fields = record.substr(1);
    for (const Span& span : characterFields_) {
        const std::string_view field = fields.substr(span.start, span.end - span.start);
        const std::size_t nul = field.find('\0');
        if (nul != std::string_view::npos && !AllNul(field.substr(nul))) return true;
    }
    return std::any_of(gaps_.begin(), gaps_.end(), [&](const Span& span) {
        return !AllNul(fields.substr(span.start, span.end - span.start));
    });
}

}  // namespace pko
