#include "payers/records_to_clean.h"

#include <algorithm>
#include <cstring>

namespace pko {
namespace {

// Sixteen bytes at a time, in the compiler's portable vectors: most of a payer record is the
// NUL padding after its texts, and every record of the table is looked at on each opening.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kStep = sizeof(Bytes16);

Bytes16 Load(const unsigned char* at) {
    Bytes16 bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

}  // namespace

RecordsToClean::RecordsToClean(const TableInfo& info, std::span<const FieldDescriptor> fields)
    : recordLength_(info.recordLength) {
    const std::size_t length = recordLength_ > 0 ? recordLength_ - 1u : 0u;
    afterNul_.assign(length, 0);
    outside_.assign(length, 0);
    std::size_t position = 0;
    for (const FieldDescriptor& field : fields) {
        const std::size_t end = std::min(length, position + field.length);
        if (field.type == 'C') {
            std::fill(afterNul_.begin() + static_cast<std::ptrdiff_t>(std::min(end, position + 1)),
                      afterNul_.begin() + static_cast<std::ptrdiff_t>(end), 0xFF);
        }
        position = end;
    }
    std::fill(outside_.begin() + static_cast<std::ptrdiff_t>(position), outside_.end(), 0xFF);
}

void RecordsToClean::Look(std::uint32_t first, std::span<const char> records) {
    if (recordLength_ == 0) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(records.data());
    for (std::size_t at = 0; at + recordLength_ <= records.size(); at += recordLength_, ++first) {
        if (bytes[at] != ' ' || NeedsCleaning(bytes + at + 1)) found_.push_back(first);
    }
}

// A byte other than NUL is wrong where the byte before it is a NUL of the same character
// field, or outside the fields. `fields` follows the flag, so fields[-1] can be read.
bool RecordsToClean::NeedsCleaning(const unsigned char* fields) const {
    const std::size_t length = afterNul_.size();
    const unsigned char* afterNul = afterNul_.data();
    const unsigned char* outside = outside_.data();
    const Bytes16 zero = {};
    Bytes16 wrong = {};
    std::size_t i = 0;
    for (; i + kStep <= length; i += kStep) {
        const Bytes16 here = Load(fields + i);
        const Bytes16 before = Load(fields + i - 1);
        const auto set = reinterpret_cast<Bytes16>(here != zero);
        const auto follows = reinterpret_cast<Bytes16>(before == zero) & Load(afterNul + i);
        wrong |= set & (follows | Load(outside + i));
    }
    unsigned char any = 0;
    for (std::size_t k = 0; k < kStep; ++k) any |= wrong[k];
    for (; i < length; ++i) {
        const bool follows = fields[i - 1] == 0 && afterNul[i] != 0;
        if (fields[i] != 0 && (follows || outside[i] != 0)) any = 1;
    }
    return any != 0;
}

}  // namespace pko
