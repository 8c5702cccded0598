#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pko {

// Limits of the engine; a table beyond them is refused when it is opened or created.
inline constexpr int kTableSlotCount = 2;
inline constexpr std::size_t kMaxFields = 128;
inline constexpr std::size_t kMaxRecordLength = 1001;  // the deletion flag included
inline constexpr std::uint32_t kMaxRecords = 65535;    // record numbers 0..65534
inline constexpr std::size_t kMaxFieldText = 255;
inline constexpr std::size_t kMaxStructureLines = 101;
inline constexpr std::size_t kMaxStructureLineLength = 50;

inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kDescriptorSize = 32;
inline constexpr char kHeaderEnd = 0x0D;
inline constexpr char kEndOfFile = 0x1A;

// Date of creation as the header keeps it.
struct TableDate {
    std::uint8_t year = 0;  // modulo 100
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    friend bool operator==(const TableDate&, const TableDate&) = default;
};

// The numbers of a table's 32-byte header.
struct TableInfo {
    std::uint8_t version = 0;
    TableDate date;
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;  // offset of the first record
    std::uint16_t recordLength = 0;  // the deletion flag included
    std::uint8_t fieldCount = 0;
};

// One 32-byte field descriptor, decoded.
struct FieldDescriptor {
    std::array<char, 11> name{};  // CP866, padded with NUL; 11 characters have no NUL
    char type = 0;                // 'C', 'N', 'D', 'L' are interpreted; any other is carried
    std::uint8_t length = 0;
    std::uint8_t decimalCount = 0;

    // The name up to its first NUL.
    std::string_view Name() const {
        const std::string_view all(name.data(), name.size());
        return all.substr(0, all.find('\0'));
    }
};

}  // namespace pko
