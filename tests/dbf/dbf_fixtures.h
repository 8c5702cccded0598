#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbf_table.h"
#include "dbf/table_info.h"
#include "print_result.h"

namespace pko::test {

// CP866 bytes of a UTF-8 literal (the fixtures are written in Russian).
std::string Cp866(std::string_view utf8);

// The ten structure lines of the payer table, in CP866.
std::vector<std::string> PayerStructureLines();

inline constexpr TableDate kFixedDate{24, 3, 9};

// A table image built byte by byte, as another program might write it: the header numbers,
// 32-byte descriptors, 0x0D, the records each with its flag, 0x1A. Tests break it on purpose.
struct TableImage {
    struct Field {
        std::string name;  // CP866, at most 11 bytes
        char type = 'C';
        std::uint8_t length = 0;
    };
    std::vector<Field> fields;
    std::vector<std::string> records;  // each: flag byte then the field bytes

    std::string Bytes() const;
    std::uint16_t HeaderLength() const;
    std::uint16_t RecordLength() const;
};

// A table of `count` records of 1000 bytes (four C fields), so a few thousand make several
// megabytes: field 1 of record k holds "old k", every seventh record has the flag "*".
std::string ThousandByteRecords(std::uint32_t count);

// Overwrites the little-endian number of `size` bytes at `at`.
void PutNumber(std::string& bytes, std::size_t at, std::uint32_t value, std::size_t size);

}  // namespace pko::test
