#include "payers/records_to_clean.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "dbf/table_file.h"

namespace pko {
namespace {

struct Span {
    std::size_t start;
    std::size_t end;
};

// Where in a record (after its flag) the character fields lie, and the bytes outside every
// field.
struct RecordShape {
    std::vector<Span> characterFields;
    std::vector<Span> gaps;
};

RecordShape ShapeOf(const TableInfo& info, std::span<const FieldDescriptor> fields) {
    RecordShape shape;
    const std::size_t length = info.recordLength > 0 ? info.recordLength - 1u : 0u;
    std::size_t position = 0;
    for (const FieldDescriptor& field : fields) {
        const std::size_t end = std::min(length, position + field.length);
        if (field.type == 'C') shape.characterFields.push_back({position, end});
        position = end;
    }
    if (position < length) shape.gaps.push_back({position, length});
    return shape;
}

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

bool NeedsCleaning(std::string_view record, const RecordShape& shape) {
    if (record.front() != ' ') return true;
    const std::string_view fields = record.substr(1);
    for (const Span& span : shape.characterFields) {
        const std::string_view field = fields.substr(span.start, span.end - span.start);
        const std::size_t nul = field.find('\0');
        if (nul != std::string_view::npos && !AllNul(field.substr(nul))) return true;
    }
    return std::any_of(shape.gaps.begin(), shape.gaps.end(), [&](const Span& span) {
        return !AllNul(fields.substr(span.start, span.end - span.start));
    });
}

}  // namespace

std::optional<std::vector<std::uint32_t>> RecordsToClean(const std::filesystem::path& name,
                                                         const TableInfo& info,
                                                         std::span<const FieldDescriptor> fields) {
    if (info.recordLength == 0) return std::nullopt;
    std::unique_ptr<TableFile> file;
    if (PosixFiles().Open(name, FileAccess::kRead, file) != 0) return std::nullopt;
    if (file->Seek(info.headerLength) != 0) return std::nullopt;

    const RecordShape shape = ShapeOf(info, fields);
    constexpr std::uint32_t kRecordsPerBlock = 2048;
    std::string block;
    std::vector<std::uint32_t> dirty;
    for (std::uint32_t first = 0; first < info.recordCount; first += kRecordsPerBlock) {
        const std::uint32_t count = std::min(kRecordsPerBlock, info.recordCount - first);
        block.resize(std::size_t{count} * info.recordLength);
        std::size_t got = 0;
        if (file->Read(block, got) != 0 || got != block.size()) return std::nullopt;
        for (std::uint32_t k = 0; k < count; ++k) {
            const std::string_view record = std::string_view(block).substr(
                std::size_t{k} * info.recordLength, info.recordLength);
            if (NeedsCleaning(record, shape)) dirty.push_back(first + k);
        }
    }
    return dirty;
}

}  // namespace pko
