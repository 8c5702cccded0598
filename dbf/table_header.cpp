/*
 * Converts between the raw bytes of a table header and TableInfo or FieldDescriptor, and checks
 * the decoded numbers against the engine's limits and the file size. Opening a table needs the
 * steps in order: DecodeHeaderNumbers, CheckHeaderNumbers, DecodeDescriptors, then
 * CheckRecordsFit. Each check returns the first fault it meets, or nullopt when there is none.
 * Nothing is kept between calls.
 */
#include "dbf/table_header.h"

#include <algorithm>

namespace pko {
namespace {

std::uint8_t Byte(std::span<const char> bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]);
}

std::uint16_t Word(std::span<const char> bytes, std::size_t at) {
    // The low byte comes first: 0x41, 0x01 give 0x0141, or 321. Going through Byte keeps a char
    // above 0x7F from spreading its sign into the high half.
    return static_cast<std::uint16_t>(Byte(bytes, at) | Byte(bytes, at + 1) << 8);
}

std::uint32_t DoubleWord(std::span<const char> bytes, std::size_t at) {
    // Both halves are widened before the shift, because a 16-bit value promoted to int could run
    // into the sign bit when moved up by 16.
    return static_cast<std::uint32_t>(Word(bytes, at)) |
           static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

void PutByte(std::span<char> bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFFu);
}

}  // namespace

TableInfo DecodeHeaderNumbers(std::span<const char, kHeaderSize> header) {
    TableInfo info;
    info.version = Byte(header, 0);
    info.date = TableDate{Byte(header, 1), Byte(header, 2), Byte(header, 3)};
    info.recordCount = DoubleWord(header, 4);
    info.headerLength = Word(header, 8);
    info.recordLength = Word(header, 10);
    return info;
}

void EncodeHeaderNumbers(const TableInfo& info, std::span<char, kHeaderSize> header) {
    PutByte(header, 0, info.version);
    PutByte(header, 1, info.date.year);
    PutByte(header, 2, info.date.month);
    PutByte(header, 3, info.date.day);
    // Lowest byte first: 65535 records are written as FF FF 00 00.
    for (std::size_t k = 0; k < 4; ++k) PutByte(header, 4 + k, info.recordCount >> (8 * k));
    PutByte(header, 8, info.headerLength);
    PutByte(header, 9, static_cast<std::uint32_t>(info.headerLength) >> 8);
    PutByte(header, 10, info.recordLength);
    PutByte(header, 11, static_cast<std::uint32_t>(info.recordLength) >> 8);
}

FieldDescriptor DecodeDescriptor(std::span<const char, kDescriptorSize> bytes) {
    FieldDescriptor field;
    std::copy_n(bytes.begin(), field.name.size(), field.name.begin());
    field.type = bytes[11];
    field.length = Byte(bytes, 16);
    field.decimalCount = Byte(bytes, 17);
    return field;
}

void EncodeDescriptor(const FieldDescriptor& field, std::span<char, kDescriptorSize> bytes) {
    // Clearing comes first, as the writes below leave bytes 12 to 15 and 18 to 31 alone.
    std::fill(bytes.begin(), bytes.end(), '\0');
    std::copy(field.name.begin(), field.name.end(), bytes.begin());
    bytes[11] = field.type;
    PutByte(bytes, 16, field.length);
    PutByte(bytes, 17, field.decimalCount);
}

std::optional<TableFault> CheckHeaderNumbers(const TableInfo& info, std::uint64_t fileSize) {
    if (fileSize < kHeaderSize) return TableFault::kFileTooShort;
    if (info.headerLength < kHeaderSize) return TableFault::kHeaderTooShort;
    if (info.recordLength == 0) return TableFault::kRecordLengthZero;
    if (info.recordLength > kMaxRecordLength) return TableFault::kRecordTooLong;
    if (info.recordCount > kMaxRecords) return TableFault::kTooManyRecords;
    return std::nullopt;
}

std::optional<TableFault> DecodeDescriptors(const TableInfo& info, std::uint64_t fileSize,
                                            std::span<const char> headerArea,
                                            std::vector<FieldDescriptor>& fields) {
    fields.clear();
    std::size_t fieldBytes = 0;
    // The bound lets the list end without a terminator. With headerLength 97, descriptors are read
    // at 32 and 64, and the loop stops at 96 because 96 + 32 exceeds 97.
    for (std::size_t at = kHeaderSize; at + kDescriptorSize <= info.headerLength;
         at += kDescriptorSize) {
        // Tested before the two refusals below, so a terminator right after the 128th field, or in
        // the last bytes of the file, still ends the list normally.
        if (at < headerArea.size() && headerArea[at] == kHeaderEnd) break;
        if (at + kDescriptorSize > headerArea.size()) return TableFault::kDescriptorsPastEnd;
        if (fields.size() == kMaxFields) return TableFault::kTooManyFields;
        fields.push_back(DecodeDescriptor(headerArea.subspan(at).first<kDescriptorSize>()));
        fieldBytes += fields.back().length;
    }
    // Comes after the loop, so a file cut off inside the descriptors is reported as
    // kDescriptorsPastEnd and not as this fault.
    if (info.headerLength > fileSize) return TableFault::kHeaderPastEnd;
    // The extra byte is the deletion flag: fields of 10 and 5 bytes need a record length of at
    // least 16.
    if (fieldBytes + 1 > info.recordLength) return TableFault::kFieldsPastRecord;
    return std::nullopt;
}

std::optional<TableFault> CheckRecordsFit(const TableInfo& info, std::uint64_t fileSize) {
    if (info.recordCount > kMaxRecords) return TableFault::kTooManyRecords;
    // A file ending exactly after the last record passes, so the end-of-file byte is not required.
    // With headerLength 97, recordLength 16 and 3 records, 145 bytes are enough.
    if (RecordOffset(info, info.recordCount) > fileSize) return TableFault::kRecordsPastEnd;
    return std::nullopt;
}

}  // namespace pko
