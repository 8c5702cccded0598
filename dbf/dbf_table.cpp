/*
 * Reads, creates and rewrites dBASE tables through numbered slots, each pairing an open file with
 * its decoded header, field positions and one current record. OpenInto fills a slot only after the
 * header, descriptors and record count have passed their checks, and the other methods work from
 * that state. Record writes leave the header's count alone, so an append becomes part of the table
 * only after SetRecordCount and UpdateHeader. Collected records wait in the slot's memory, so
 * methods that read or rewrite the file write them out first. Deletions and changes build a new
 * file that then takes the table's name.
 */
#include "dbf/dbf_table.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>
#include <vector>

#include "dbf/field_value.h"
#include "dbf/slot_io.h"
#include "dbf/structure_file.h"
#include "dbf/table_error.h"
#include "dbf/table_header.h"
#include "io/close_later.h"
#include "io/safe_replace.h"

namespace pko {
namespace {

constexpr std::uint8_t kCreatedVersion = 3;
// A structure file holds at most 101 short lines; anything far larger is not one.
constexpr std::uint64_t kMaxStructureFileSize = 64 * 1024;
constexpr std::size_t kCopyBlockSize = 1024 * 1024;
// Records read to be looked at come in blocks that stay in the processor's cache.
constexpr std::size_t kRecordBlockSize = 256 * 1024;

// Runs before slots_ is indexed, so a bad number throws instead of reaching past the array.
std::size_t CheckSlotNumber(int slot) {
    if (slot < 0 || slot >= kTableSlotCount) {
        throw std::out_of_range("DbfTable: slot " + std::to_string(slot));
    }
    return static_cast<std::size_t>(slot);
}

// Tests against the engine's limit, not the table's own field count: callers compare with
// fieldCount themselves and treat a larger number as an empty field.
void CheckFieldNumber(int i) {
    if (i < 1 || i > static_cast<int>(kMaxFields)) {
        throw std::out_of_range("DbfTable: field number " + std::to_string(i));
    }
}

// Empties the current record: every field byte NUL, the flag a space.
void ClearRecord(TableSlot& slot) {
    slot.record.fill('\0');
    slot.deletionFlag = ' ';
}

// Positions are running sums of the lengths and do not count the deletion flag: lengths 10, 8 and
// 5 give positions 0, 10 and 18. All entries are reset first, so a table with fewer fields keeps
// nothing of the one before it; an empty span clears the slot's fields.
void InstallFields(TableSlot& slot, std::span<const FieldDescriptor> fields) {
    slot.fields.fill(FieldDescriptor{});
    std::copy(fields.begin(), fields.end(), slot.fields.begin());
    slot.positions.fill(0);
    std::uint16_t position = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        slot.positions[i] = position;
        position = static_cast<std::uint16_t>(position + fields[i].length);
    }
    slot.info.fieldCount = static_cast<std::uint8_t>(fields.size());
}

// Closing cannot report: callers that need to know use WriteCollected or UpdateHeader first.
// A change not committed is thrown away with its new file.
void CloseFile(TableSlot& slot) {
    // While a change is open, the slot's file is the uncommitted copy, so writing the collected
    // records into it would be wasted work.
    if (slot.Open() && !slot.change) static_cast<void>(SlotWritePending(slot));
    slot.pending.clear();
    slot.pending.shrink_to_fit();
    slot.collecting = false;
    slot.file.reset();
    slot.change.reset();
    slot.readOnly = false;
    DropReadAhead(slot);
}

// A Result tests true when it holds a failure, so "if (Result failed = ...)" is the error path
// throughout and an empty {} means success.
Result CheckWritable(const TableSlot& slot) {
    if (!slot.Open()) return Refusal(TableFault::kNotOpen, slot.name);
    if (slot.readOnly) return Refusal(TableFault::kReadOnly, slot.name);
    return {};
}

// The record count of the header as it is on disk.
std::uint32_t CountOnDisk(const TableSlot& slot) {
    // slot.header holds the bytes last read from or written to the file, while slot.info may
    // already carry a count from SetRecordCount. The two differ between an append and the
    // UpdateHeader that follows it.
    return DecodeHeaderNumbers(slot.header).recordCount;
}

// CloseFile alone leaves the header numbers, descriptors and record readable; this resets them
// too, so a failed open cannot show values of the former table.
void ForgetTable(TableSlot& slot) {
    CloseFile(slot);
    slot.info = TableInfo{};
    slot.header.fill('\0');
    InstallFields(slot, {});
    ClearRecord(slot);
}

Result ReadWholeFile(FileLayer& files, const std::filesystem::path& name, std::uint64_t limit,
                     std::string& text) {
    std::unique_ptr<TableFile> file;
    if (Result failed = files.Open(name, FileAccess::kRead, file)) {
        return SystemError(failed.Code(), name);
    }
    std::uint64_t size = 0;
    if (Result failed = file->Size(size)) return SystemError(failed.Code(), name);
    // Refused before the buffer is sized, so an oversized file costs no memory.
    if (size > limit) return Refusal(TableFault::kBadStructure, name);
    text.resize(size);
    std::size_t got = 0;
    if (Result failed = file->Read(text, got)) return SystemError(failed.Code(), name);
    // The file may have become shorter since its size was asked; only the bytes really read are
    // kept.
    text.resize(got);
    return {};
}

// Header, descriptors, the header end, its NUL and the space where the first record begins.
std::string NewTableImage(const TableInfo& info, std::span<const FieldDescriptor> fields) {
    // The three extra bytes are the header end, the NUL and the space. The first two belong to the
    // header length that CreateTable computes; the space lies just past it, so the new file is one
    // byte longer than its header, the length SizeMatchesHeader expects of a table without
    // records.
    std::string image(kHeaderSize + kDescriptorSize * fields.size() + 3, '\0');
    const std::span<char> bytes(image);
    EncodeHeaderNumbers(info, bytes.first<kHeaderSize>());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EncodeDescriptor(fields[i],
                         bytes.subspan(kHeaderSize + kDescriptorSize * i).first<kDescriptorSize>());
    }
    image[image.size() - 3] = kHeaderEnd;
    image[image.size() - 1] = ' ';
    return image;
}

// Whether a copy is flushed soon: its blocks then go to the disk as they are written, so
// that the flush waits only for the last of them.
enum class WriteOut : std::uint8_t { kWhenTheSystemWants, kAsWritten };

// Appends `length` bytes of `source` from `offset` at the position of `destination`.
Result CopyBytes(TableFile& source, std::uint64_t offset, std::uint64_t length,
                 TableFile& destination, const std::filesystem::path& sourceName,
                 const std::filesystem::path& destinationName, WriteOut writeOut) {
    if (Result failed = source.Seek(offset)) return SystemError(failed.Code(), sourceName);
    // A length of 0 gives an empty block and the loop below does not run, as when the last records
    // of a table are deleted and nothing follows them.
    std::vector<char> block(std::min<std::uint64_t>(kCopyBlockSize, length));
    for (std::uint64_t done = 0; done < length;) {
        const std::span<char> part(block.data(),
                                   std::min<std::uint64_t>(block.size(), length - done));
        std::size_t got = 0;
        if (Result failed = source.Read(part, got)) return SystemError(failed.Code(), sourceName);
        // The length was derived from the header, so a short read means that the file ends before
        // the records it counts.
        if (got < part.size()) return Refusal(TableFault::kRecordsPastEnd, sourceName);
        if (Result failed = destination.Write(part)) {
            return SystemError(failed.Code(), destinationName);
        }
        if (writeOut == WriteOut::kAsWritten) destination.StartWriteOut();
        done += part.size();
    }
    return {};
}

// Reads the `info.recordCount` records of `file` in blocks of whole records, each handed to
// `take` and, when `copy` is given, appended to it first.
Result ReadRecordBlocks(TableFile& file, const TableInfo& info, const std::filesystem::path& name,
                        const DbfTable::RecordBlock& take, TableFile* copy = nullptr,
                        const std::filesystem::path& copyName = {}) {
    // Without records `take` is not called at all.
    if (info.recordCount == 0) return {};
    if (Result failed = file.Seek(RecordOffset(info, 0))) return SystemError(failed.Code(), name);
    // Rounded down to whole records: with 1001-byte records a block holds 262,144 / 1001 = 261 of
    // them. The lower bound of 1 keeps the loop moving even if a record were larger than the
    // block.
    const std::uint32_t perBlock = std::max<std::uint32_t>(
        1, static_cast<std::uint32_t>(kRecordBlockSize / info.recordLength));
    std::vector<char> block(std::size_t{std::min(perBlock, info.recordCount)} * info.recordLength);
    for (std::uint32_t first = 0; first < info.recordCount; first += perBlock) {
        // The last block may be smaller: 600 records at 261 per block come as 261, 261 and 78,
        // starting at records 0, 261 and 522.
        const std::uint32_t count = std::min(perBlock, info.recordCount - first);
        const std::span<char> part(block.data(), std::size_t{count} * info.recordLength);
        std::size_t got = 0;
        if (Result failed = file.Read(part, got)) return SystemError(failed.Code(), name);
        if (got < part.size()) return Refusal(TableFault::kRecordsPastEnd, name);
        // Written before it is handed on, so `take` does not see a block whose write failed.
        if (copy != nullptr) {
            if (Result failed = copy->Write(part)) return SystemError(failed.Code(), copyName);
        }
        // An empty std::function throws when called, and CopyTableFile passes one when its caller
        // gives no `look`.
        if (take) take(first, part);
    }
    return {};
}

// Writes at the file's current position, so it has to follow the last record directly, with no
// seek between.
Result WriteEndOfFile(TableFile& file, const std::filesystem::path& name) {
    const char endOfFile = kEndOfFile;
    if (Result failed = file.Write(std::span(&endOfFile, 1)))
        return SystemError(failed.Code(), name);
    return {};
}

// Writes into `to` (from its start) the table of `from` without records first..first+count-1:
// `header`, the rest of the header area, the records kept and the end-of-file byte.
Result WriteTableWithout(TableFile& from, const TableInfo& info,
                         std::span<const char, kHeaderSize> header, std::uint64_t first,
                         std::uint64_t count, TableFile& to, const std::filesystem::path& fromName,
                         const std::filesystem::path& toName) {
    if (Result failed = to.Write(header)) return SystemError(failed.Code(), toName);
    // With a 98-byte header area, 20-byte records and 10 of them, removing 3 from record 2 on cuts
    // bytes 138 to 197: bytes 32 to 137 and 198 to 297 are copied, after the new header that
    // replaces bytes 0 to 31.
    const std::uint64_t removedStart = RecordOffset(info, first);
    const std::uint64_t removedEnd = RecordOffset(info, first + count);
    const std::uint64_t end = RecordOffset(info, info.recordCount);
    if (Result failed = CopyBytes(from, kHeaderSize, removedStart - kHeaderSize, to, fromName,
                                  toName, WriteOut::kAsWritten)) {
        return failed;
    }
    if (Result failed = CopyBytes(from, removedEnd, end - removedEnd, to, fromName, toName,
                                  WriteOut::kAsWritten)) {
        return failed;
    }
    return WriteEndOfFile(to, toName);
}

// The text of field i (within the table's fields) of a record's `fields` (without its flag).
std::string_view FieldText(const TableSlot& slot, int i, std::span<const char> fields) {
    // Field numbers start at 1, array elements at 0. The caller must have checked that i is within
    // fieldCount, as nothing here does.
    const auto index = static_cast<std::size_t>(i - 1);
    const FieldDescriptor& field = slot.fields[index];
    return ReadFieldValue(field.type, fields.subspan(slot.positions[index], field.length),
                          slot.numberText);
}

// Opens `name` in `slot` after checking its header against itself and against the file.
Result OpenInto(FileLayer& files, TableSlot& slot, const std::filesystem::path& name,
                FileAccess access = FileAccess::kReadWrite) {
    // The slot is emptied before anything is tried, so each failure below leaves it closed and
    // without old values.
    ForgetTable(slot);
    std::unique_ptr<TableFile> file;
    if (Result failed = files.Open(name, access, file)) return SystemError(failed.Code(), name);
    std::uint64_t size = 0;
    if (Result failed = file->Size(size)) return SystemError(failed.Code(), name);
    if (size < kHeaderSize) return Refusal(TableFault::kFileTooShort, name);

    // The header length is 16-bit, so the whole header area is one small block.
    std::vector<char> area(kHeaderSize);
    std::size_t got = 0;
    if (Result failed = file->Read(area, got)) return SystemError(failed.Code(), name);
    if (got < kHeaderSize) return Refusal(TableFault::kFileTooShort, name);
    TableInfo info = DecodeHeaderNumbers(std::span(area).first<kHeaderSize>());
    // These numbers must be checked before the header length is used to size the area; the subspan
    // below needs at least kHeaderSize bytes.
    if (const auto fault = CheckHeaderNumbers(info, size)) return Refusal(*fault, name);

    area.resize(std::min<std::uint64_t>(info.headerLength, size));
    // Continues where the first read stopped, so only the descriptors and the header end are read
    // here.
    if (Result failed = file->Read(std::span(area).subspan(kHeaderSize), got)) {
        return SystemError(failed.Code(), name);
    }
    // Trimmed to the bytes that arrived, so the descriptors are decoded from file content and not
    // from the zeros of the resize.
    area.resize(kHeaderSize + got);
    std::vector<FieldDescriptor> fields;
    if (const auto fault = DecodeDescriptors(info, size, area, fields)) {
        return Refusal(*fault, name);
    }
    if (const auto fault = CheckRecordsFit(info, size)) return Refusal(*fault, name);

    // Nothing fails from here on. Until now everything was held in locals, so the slot takes the
    // file and its description together.
    slot.file = std::move(file);
    slot.name = name;
    slot.readOnly = access == FileAccess::kRead;
    // A snapshot for SizeMatchesHeader and OpenedSize; later writes do not update it.
    slot.openedSize = size;
    // The raw bytes are kept because UpdateHeader encodes the new numbers over a copy of them,
    // which preserves the header bytes it does not own.
    std::copy_n(area.begin(), kHeaderSize, slot.header.begin());
    slot.info = info;
    InstallFields(slot, fields);
    return {};
}

}  // namespace

// tm_year counts from 1900 and tm_mon from 0, so 15 March 2000 arrives as 100, 2, 15 and becomes
// 0, 3, 15. The year keeps only its last two digits.
TableDate SystemToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return TableDate{static_cast<std::uint8_t>(local.tm_year % 100),
                     static_cast<std::uint8_t>(local.tm_mon + 1),
                     static_cast<std::uint8_t>(local.tm_mday)};
}

DbfTable::DbfTable() : DbfTable(PosixFiles()) {}

DbfTable::DbfTable(FileLayer& files, std::function<TableDate()> today)
    : files_(files), today_(std::move(today)) {
    // Gives new slots the state they have after a failed open: no file, no fields, a record of
    // NULs and a space for its flag.
    for (TableSlot& slot : slots_) ForgetTable(slot);
}

DbfTable::~DbfTable() {
    for (TableSlot& slot : slots_) CloseFile(slot);
}

TableSlot& DbfTable::Slot(int slot) { return slots_[CheckSlotNumber(slot)]; }

const TableSlot& DbfTable::Slot(int slot) const { return slots_[CheckSlotNumber(slot)]; }

// An empty result clears the failure kept before. Opening and copying record their outcome for
// LastTableError; the other methods report through their return value alone.
Result DbfTable::Remember(Result result) {
    lastFailure_ = result;
    return result;
}

Result DbfTable::OpenTable(const std::filesystem::path& name, int slot) {
    return Remember(OpenInto(files_, Slot(slot), name));
}

Result DbfTable::OpenTableForReading(const std::filesystem::path& name, int slot) {
    return Remember(OpenInto(files_, Slot(slot), name, FileAccess::kRead));
}

bool DbfTable::SizeMatchesHeader(int slot) const {
    const TableSlot& table = Slot(slot);
    // Uses the count in the header bytes, not the one SetRecordCount may have changed. A 98-byte
    // header area with 10 records of 20 bytes calls for 98 + 200 + 1 = 299 bytes.
    return table.Open() && table.openedSize == RecordOffset(table.info, CountOnDisk(table)) + 1;
}

std::uint64_t DbfTable::OpenedSize(int slot) const { return Slot(slot).openedSize; }

Result DbfTable::BeginChange(int slot) {
    TableSlot& table = Slot(slot);
    if (Result failed = CheckWritable(table)) return failed;
    // A second call keeps the change already under way and succeeds.
    if (table.change) return {};
    // The copy below is read from the file, so records still in memory must reach it first.
    if (Result failed = SlotWritePending(table)) return failed;
    // Declared before `copy`, so on an early return the new file is closed before its Replacement
    // is destroyed. The slot still holds the old file then and is not affected.
    auto change = std::make_unique<Replacement>(files_, table.name);
    std::unique_ptr<TableFile> copy;
    if (Result failed = change->Create(copy)) return SystemError(failed.Code(), table.name);
    // The header's count sets the end, so bytes after the counted records are not taken along.
    const std::uint64_t end = RecordOffset(table.info, CountOnDisk(table));
    if (Result failed =
            CopyBytes(*table.file, 0, end, *copy, table.name, table.name, WriteOut::kAsWritten)) {
        return failed;
    }
    if (Result failed = WriteEndOfFile(*copy, table.name)) return failed;
    // From here on the slot reads and writes the new file, while the table's name still belongs to
    // the old one.
    table.file = std::move(copy);
    table.change = std::move(change);
    // Bytes read ahead came from the file just replaced.
    DropReadAhead(table);
    return {};
}

Result DbfTable::CommitChange(int slot) {
    TableSlot& table = Slot(slot);
    // With no change under way there is nothing to commit; the answer is only whether the slot
    // could be written.
    if (!table.change) return CheckWritable(table);
    Result result = SlotWritePending(table);
    // Each step runs only if the ones before it succeeded. The file is flushed before the rename,
    // so the table's name does not pass to content that may not be on the disk yet.
    if (!result) {
        if (Result failed = table.file->Sync()) result = SystemError(failed.Code(), table.name);
    }
    if (!result) {
        if (Result failed = table.change->Commit()) result = SystemError(failed.Code(), table.name);
    }
    if (result) {
        // slot.change is still set here, so CloseFile throws the new file away instead of writing
        // to it.
        CloseFile(table);
        return result;
    }
    // The slot goes on with the same open file, which now bears the table's name, and further
    // writes go straight to the table.
    table.change.reset();
    return {};
}

void DbfTable::CloseTable(int slot) { CloseFile(Slot(slot)); }

Result DbfTable::CreateTable(const std::filesystem::path& name,
                             const std::filesystem::path& structureFile, int slot) {
    TableSlot& table = Slot(slot);
    std::string text;
    if (Result failed = ReadWholeFile(files_, structureFile, kMaxStructureFileSize, text)) {
        return failed;
    }
    std::vector<FieldDescriptor> fields;
    if (const auto fault = ParseStructure(text, fields)) return Refusal(*fault, structureFile);

    TableInfo info;
    info.version = kCreatedVersion;
    info.date = today_();
    // The 2 covers the header-end byte and the NUL after it.
    info.headerLength =
        static_cast<std::uint16_t>(kHeaderSize + kDescriptorSize * fields.size() + 2);
    // Starts at 1 for the deletion flag: fields of 10, 8 and 5 bytes make records of 24.
    std::size_t recordLength = 1;
    for (const FieldDescriptor& field : fields) recordLength += field.length;
    info.recordLength = static_cast<std::uint16_t>(recordLength);

    const std::string image = NewTableImage(info, fields);
    if (Result failed =
            ReplaceFile(files_, name, [&](TableFile& file) { return file.Write(image); })) {
        ForgetTable(table);
        return failed;
    }
    // Opened like any other table, so the new file passes the same checks and the slot is filled
    // from what was written.
    return OpenInto(files_, table, name);
}

Result DbfTable::CreateTableFromList(const std::filesystem::path& name,
                                     std::span<const std::string> lines) {
    // Refused before the structure file is touched.
    if (lines.size() > kMaxStructureLines) {
        return Refusal(TableFault::kBadStructure, structureFile_);
    }
    const std::string text = FormatStructure(lines);
    if (Result failed = ReplaceFile(files_, structureFile_,
                                    [&](TableFile& file) { return file.Write(text); })) {
        return failed;
    }
    // Works through slot 0, so a table held there is closed. The result is kept before CloseTable,
    // and the slot is closed after success and failure alike.
    Result result = CreateTable(name, structureFile_, 0);
    CloseTable(0);
    return result;
}

Result DbfTable::ReadRecord(int slot, std::int32_t n) {
    TableSlot& table = Slot(slot);
    if (!table.Open()) return Refusal(TableFault::kNotOpen, table.name);
    // Comes before the range check, so in an empty table any n is accepted, even a negative one.
    if (table.info.recordCount == 0) {
        table.record.fill(' ');
        return {};
    }
    if (n < 0 || static_cast<std::uint32_t>(n) >= table.info.recordCount) {
        return Refusal(TableFault::kNoSuchRecord, table.name);
    }
    // The record may still be among the collected ones; without this the file would give its old
    // bytes.
    if (Result failed = SlotWritePending(table)) return failed;
    std::span<const char> bytes;
    if (Result failed = SlotView(table, RecordOffset(table.info, static_cast<std::uint64_t>(n)),
                                 table.info.recordLength, bytes)) {
        return failed;
    }
    // The slot's record is touched only once the view has succeeded, so a failed read leaves the
    // old one whole. Only recordLength - 1 bytes are replaced; what lies beyond them in the buffer
    // belongs to no field.
    table.deletionFlag = bytes[0];
    std::copy(bytes.begin() + 1, bytes.end(), table.record.begin());
    return {};
}

Result DbfTable::WriteRecord(int slot, std::int32_t n) {
    TableSlot& table = Slot(slot);
    if (Result failed = CheckWritable(table)) return failed;
    // n equal to the record count is the append position. The second limit stops a full table from
    // growing: the highest number that can be written is kMaxRecords - 1.
    if (n < 0 || static_cast<std::uint32_t>(n) > table.info.recordCount ||
        static_cast<std::uint32_t>(n) >= kMaxRecords) {
        return Refusal(TableFault::kNoSuchRecord, table.name);
    }
    // Room for the end-of-file byte after an appended record.
    std::array<char, kMaxRecordLength + 1> image;
    // The array is not initialised; only the bytes set below, and the end byte of an append, are
    // handed on for writing.
    const std::span<char> bytes(image.data(), table.info.recordLength);
    bytes[0] = table.deletionFlag;
    std::copy_n(table.record.begin(), bytes.size() - 1, bytes.begin() + 1);
    const auto number = static_cast<std::uint32_t>(n);
    Result failed;
    if (table.collecting) {
        // No end-of-file byte is added on this path; UpdateHeader writes it once the records are
        // out.
        failed = SlotCollectRecord(table, number, bytes);
    } else if (number == table.info.recordCount) {
        // The record and the end byte go out together: appending record 10 of 20 bytes after a
        // 98-byte header area writes 21 bytes at offset 298.
        image[bytes.size()] = kEndOfFile;
        failed = SlotWrite(table, RecordOffset(table.info, number),
                           std::span<const char>(image.data(), bytes.size() + 1));
    } else {
        failed = SlotWrite(table, RecordOffset(table.info, number), bytes);
    }
    if (failed) {
        // A failure that already names a record is left alone: when collecting, it can point to
        // the start of an earlier block, not to the record passed now.
        if (!failed->record) failed->record = number;
        return failed;
    }
    // Reached only on success, so a repeated call after a failure writes the same flag again.
    table.deletionFlag = ' ';
    return {};
}

Result DbfTable::WriteRecords(int slot, std::uint32_t first, std::span<const char> records) {
    TableSlot& table = Slot(slot);
    if (Result failed = CheckWritable(table)) return failed;
    const std::size_t length = table.info.recordLength;
    // Kept in 64 bits so that first + count cannot wrap: 65,530 + 5 is accepted, 65,530 + 6 is
    // past the limit.
    const std::uint64_t count = records.size() / length;
    if (records.size() % length != 0 || first > table.info.recordCount ||
        first + count > kMaxRecords) {
        return Refusal(TableFault::kNoSuchRecord, table.name);
    }
    // Collected records go out first; written later, they could overwrite the newer ones stored
    // here.
    Result failed = SlotWritePending(table);
    if (!failed) failed = SlotWrite(table, RecordOffset(table.info, first), records);
    // Needed only when the block reaches past the counted records. In a table of 10, records 8 to
    // 10 end at 11 and get an end byte; records 7 to 9 stay inside and leave the existing one
    // alone.
    if (!failed && first + count > table.info.recordCount) {
        const char endOfFile = kEndOfFile;
        failed =
            SlotWrite(table, RecordOffset(table.info, first + count), std::span(&endOfFile, 1));
    }
    if (failed && !failed->record) failed->record = first;
    // A change is flushed when it is committed: written out from now on, the commit then
    // waits only for the last of its records.
    if (!failed && table.change) table.file->StartWriteOut();
    return failed;
}

// Call it after opening: an open closes the slot first, and that switches collecting off.
void DbfTable::CollectWrites(int slot) { Slot(slot).collecting = true; }

Result DbfTable::WriteCollected(int slot) {
    TableSlot& table = Slot(slot);
    // Switched off before the write, so collecting ends even when the write fails.
    table.collecting = false;
    Result result = SlotWritePending(table);
    table.pending.shrink_to_fit();  // the block is a megabyte
    return result;
}

Result DbfTable::SyncTable(int slot) {
    TableSlot& table = Slot(slot);
    if (!table.Open()) return Refusal(TableFault::kNotOpen, table.name);
    // The slot has written nothing, so there is nothing to wait for.
    if (table.readOnly) return {};
    if (Result failed = SlotWritePending(table)) return failed;
    if (Result failed = table.file->Sync()) return SystemError(failed.Code(), table.name);
    // And its name: a copy renamed into place unflushed (CopyTableFile) is relied on now.
    if (Result failed = files_.SyncDirectory(DirectoryOf(table.name))) {
        return SystemError(failed.Code(), table.name);
    }
    return {};
}

Result DbfTable::UpdateHeader(int slot) {
    TableSlot& table = Slot(slot);
    if (Result failed = CheckWritable(table)) return failed;
    // The size is asked next and must include the collected records, or a count that covers them
    // would be refused.
    if (Result failed = SlotWritePending(table)) return failed;
    std::uint64_t size = 0;
    if (Result failed = table.file->Size(size)) return SystemError(failed.Code(), table.name);
    if (const auto fault = CheckRecordsFit(table.info, size)) return Refusal(*fault, table.name);

    // Worked on as a copy: table.header changes only after the write has succeeded, so CountOnDisk
    // keeps matching the file when it fails.
    std::array<char, kHeaderSize> header = table.header;
    EncodeHeaderNumbers(table.info, header);
    const std::uint64_t end = RecordOffset(table.info, table.info.recordCount);
    const char endOfFile = kEndOfFile;
    const auto writeHeader = [&]() -> Result {
        if (Result failed = SlotWrite(table, 0, header)) return failed;
        table.header = header;
        return {};
    };
    // The end byte of a shorter table lands on a record the old header still counts.
    const bool growing = table.info.recordCount >= CountOnDisk(table);
    if (!growing) {
        if (Result failed = writeHeader()) return failed;
    }
    if (Result failed = SlotWrite(table, end, std::span(&endOfFile, 1))) return failed;
    if (growing) {
        if (Result failed = writeHeader()) return failed;
    }
    // A file that ends at its end byte already is left alone: cutting it there costs the
    // file system as much as a real cut.
    if (size <= end + 1) return {};
    return SlotTruncate(table, end + 1);
}

Result DbfTable::DeleteRecords(int slot, std::int32_t first, std::uint16_t count) {
    TableSlot& table = Slot(slot);
    if (Result failed = CheckWritable(table)) return failed;
    // The sum is made in 64 bits, so a large first with a large count cannot wrap round and pass.
    if (count == 0 || first < 0 ||
        static_cast<std::uint64_t>(first) + count > table.info.recordCount) {
        return {};
    }
    // Both ways below read the kept records from the file, so the collected ones must be in it.
    if (Result failed = SlotWritePending(table)) return failed;
    const auto kept = static_cast<std::uint64_t>(first);
    if (table.change) {
        // The new file of a change is ours alone: the records move down in place.
        const std::uint64_t from = RecordOffset(table.info, kept + count);
        const std::uint64_t end = RecordOffset(table.info, table.info.recordCount);
        // With 10 records of 20 bytes after a 98-byte header area, removing 3 from record 2 on
        // moves the 100 bytes at 198 down to 138.
        if (Result failed = SlotMoveDown(table, from, RecordOffset(table.info, kept), end - from)) {
            return failed;
        }
        table.info.recordCount -= count;
        // The count has shrunk, so the header goes first, then the end byte, and the leftover tail
        // is cut off.
        return UpdateHeader(slot);
    }

    // A copy, because WriteTableWithout still needs the old count to find the end of the records,
    // and the slot must stay as it was if a step fails.
    TableInfo shorter = table.info;
    shorter.recordCount -= count;
    std::array<char, kHeaderSize> header = table.header;
    EncodeHeaderNumbers(shorter, header);
    Replacement replacement(files_, table.name);
    std::unique_ptr<TableFile> written;
    if (Result failed = replacement.Create(written)) return SystemError(failed.Code(), table.name);
    if (Result failed = WriteTableWithout(*table.file, table.info, header, kept, count, *written,
                                          table.name, table.name)) {
        return failed;
    }
    // Flushed before the rename, so the table's name passes only to a file already written to the
    // disk.
    if (Result failed = written->Sync()) return SystemError(failed.Code(), table.name);
    if (Result failed = replacement.Commit()) return SystemError(failed.Code(), table.name);
    // The old table has lost its name: its last close frees its space, which nobody waits for.
    CloseLater(std::exchange(table.file, std::move(written)));
    // The slot's header and count follow only after the commit, in step with the file it now
    // holds.
    table.header = header;
    table.info.recordCount = shorter.recordCount;
    DropReadAhead(table);
    return {};
}

Result DbfTable::ReadRecords(int slot, const RecordBlock& take) {
    TableSlot& table = Slot(slot);
    if (!table.Open()) return Refusal(TableFault::kNotOpen, table.name);
    // Reading goes by the count in memory, which may include records that are still only
    // collected.
    if (Result failed = SlotWritePending(table)) return failed;
    return ReadRecordBlocks(*table.file, table.info, table.name, take);
}

std::string_view DbfTable::RecordField(int slot, int i, std::span<const char> record) const {
    const TableSlot& table = Slot(slot);
    CheckFieldNumber(i);
    // The record must be exactly one record of this table; a longer or shorter span would put the
    // field positions in the wrong place, so it gives an empty text.
    if (i > table.info.fieldCount || record.size() != table.info.recordLength) return {};
    // Positions do not count the deletion flag, so it is stepped over here. FieldView needs no
    // such step, because the slot keeps the flag apart from the record.
    return FieldText(table, i, record.subspan(1));
}

// The copy outlives later reads of the slot, which a view does not.
std::string DbfTable::GetField(int slot, int i) const { return std::string(FieldView(slot, i)); }

std::string_view DbfTable::FieldView(int slot, int i) const {
    const TableSlot& table = Slot(slot);
    CheckFieldNumber(i);
    if (i > table.info.fieldCount) return {};
    return FieldText(table, i, table.record);
}

// Changes only the record in memory; WriteRecord stores it. Other fields are out of reach, since
// the value is written through a span of exactly this field's bytes.
void DbfTable::SetField(int slot, int i, std::string_view value) {
    TableSlot& table = Slot(slot);
    CheckFieldNumber(i);
    if (i > table.info.fieldCount) return;
    const auto index = static_cast<std::size_t>(i - 1);
    const FieldDescriptor& field = table.fields[index];
    WriteFieldValue(field.type,
                    std::span(table.record).subspan(table.positions[index], field.length), value);
}

std::uint8_t DbfTable::CopyTableFile(const std::filesystem::path& source,
                                     const std::filesystem::path& destination,
                                     const RecordBlock& look) {
    // A slot of its own, so the tables open in the engine and their current records are not
    // disturbed by a copy.
    TableSlot input;
    if (Result failed = OpenInto(files_, input, source, FileAccess::kRead)) {
        return DosCodeOf(*Remember(std::move(failed)));
    }
    // Not flushed: the copy is made at every opening of the payer list, and waiting for the
    // disk would be most of that time; SyncTable makes it safe before it is relied on. The
    // old copy is moved aside rather than renamed over, which would write the new one out.
    Result result = ReplaceFile(
        files_, destination,
        [&](TableFile& output) -> Result {
            // The offset of record 0 is the length of the header area, so this copies the header
            // and descriptors as they are.
            if (Result failed = CopyBytes(*input.file, 0, RecordOffset(input.info, 0), output,
                                          source, destination, WriteOut::kWhenTheSystemWants)) {
                return failed;
            }
            // `look` receives blocks while the copy is still being made. If a later step fails it
            // has already seen some records, so what it gathered counts only when 0 is returned.
            if (Result failed =
                    ReadRecordBlocks(*input.file, input.info, source, look, &output, destination)) {
                return failed;
            }
            return WriteEndOfFile(output, destination);
        },
        {.timeStampFrom = source, .flushToDisk = false, .moveOldAside = true});
    CloseFile(input);
    // Set on success as well, which clears an earlier failure and makes the returned code 0.
    lastFailure_ = std::move(result);
    return LastTableError();
}

const TableInfo& DbfTable::Info(int slot) const { return Slot(slot).info; }

// Changes the count in memory only and does not check it; UpdateHeader tests it against the file
// and writes it.
void DbfTable::SetRecordCount(int slot, std::uint32_t count) {
    Slot(slot).info.recordCount = count;
}

std::span<const FieldDescriptor> DbfTable::Fields(int slot) const {
    const TableSlot& table = Slot(slot);
    // The array has room for the largest table, so it is cut to the fields in use. The span points
    // into the slot and shows other fields after the next open.
    return std::span(table.fields).first(table.info.fieldCount);
}

bool DbfTable::IsOpen(int slot) const { return Slot(slot).Open(); }

}  // namespace pko
