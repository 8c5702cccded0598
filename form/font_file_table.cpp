#include "form/font_file_table.h"

#include <cstdint>
#include <fstream>

namespace pko {
namespace {

// The font formats' numbers are big-endian.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

std::optional<std::string> Read(std::ifstream& stream, std::uint64_t offset, std::size_t size) {
    std::string bytes(size, '\0');
    if (!stream.seekg(static_cast<std::streamoff>(offset)) ||
        !stream.read(bytes.data(), static_cast<std::streamsize>(size))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

std::optional<std::string> FontFileTable(const std::filesystem::path& file, std::string_view tag) {
    // The offset table: the format's version and the number of tables; then a record of 16
    // bytes for each table: its tag, checksum, offset and length.
    constexpr std::size_t kHeader = 12;
    constexpr std::size_t kRecord = 16;
    // A table that tells fonts apart is small; a length past this is a damaged file.
    constexpr std::uint32_t kLargest = 1 << 16;
    if (tag.size() != 4) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    const std::optional<std::string> header = Read(stream, 0, kHeader);
    if (!header) return std::nullopt;
    const std::uint32_t version = BigEndian(*header, 0, 4);
    if (version != 0x00010000 && version != 0x4F54544F /* OTTO */ &&
        version != 0x74727565 /* true */) {
        return std::nullopt;
    }
    const std::uint32_t count = BigEndian(*header, 4, 2);
    const std::optional<std::string> records = Read(stream, kHeader, count * kRecord);
    if (!records) return std::nullopt;
    for (std::size_t record = 0; record < count; ++record) {
        const std::size_t at = record * kRecord;
        if (std::string_view(*records).substr(at, 4) != tag) continue;
        const std::uint32_t length = BigEndian(*records, at + 12, 4);
        if (length > kLargest) return std::nullopt;
        return Read(stream, BigEndian(*records, at + 8, 4), length);
    }
    return std::nullopt;
}

}  // namespace pko
