#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "dbf/dbf_table.h"
#include "dbf/table_info.h"

namespace pko {

// The header numbers of bytes 0..11, decoded byte by byte, little-endian. The field count is
// left 0: it comes from the descriptors.
TableInfo DecodeHeaderNumbers(std::span<const char, kHeaderSize> header);
// Puts the numbers of `info` into bytes 0..11; bytes 12..31 are not touched.
void EncodeHeaderNumbers(const TableInfo& info, std::span<char, kHeaderSize> header);

FieldDescriptor DecodeDescriptor(std::span<const char, kDescriptorSize> bytes);
// The whole 32 bytes: name, type, length, decimal count, zeros elsewhere.
void EncodeDescriptor(const FieldDescriptor& field, std::span<char, kDescriptorSize> bytes);

// Checks the numbers of a header against the limits and against a file of `fileSize` bytes,
// before the descriptors are read: nothing can be trusted that this refuses.
std::optional<TableFault> CheckHeaderNumbers(const TableInfo& info, std::uint64_t fileSize);

// Decodes the descriptors that follow the 32 header bytes in `headerArea` (the file from
// offset 0, as much of the header as the file holds). The list ends at a descriptor that
// begins with 0x0D or where the header length leaves no room for another one. Refuses more
// than 128 of them, descriptors past the end of `headerArea` (the end of the file), a header
// longer than the file and fields that do not fit the record length.
std::optional<TableFault> DecodeDescriptors(const TableInfo& info, std::uint64_t fileSize,
                                            std::span<const char> headerArea,
                                            std::vector<FieldDescriptor>& fields);

// Checks that `info.recordCount` records fit a file of `fileSize` bytes.
std::optional<TableFault> CheckRecordsFit(const TableInfo& info, std::uint64_t fileSize);

// Offset of record n, or of the end-of-file byte for n = record count.
inline std::uint64_t RecordOffset(const TableInfo& info, std::uint64_t n) {
    return info.headerLength + n * info.recordLength;
}

}  // namespace pko
