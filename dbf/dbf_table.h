#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dbf/table_file.h"
#include "dbf/table_info.h"
#include "dbf/table_slot.h"
#include "io/result.h"

namespace pko {

// Why a table operation failed: the `Failure::what` of the engine's failures. Their `reason`
// is Russian UTF-8 and names the cause, not the file; `file` is the table (or structure file)
// concerned; a failed write of records names in `record` the first record that may not be
// in the file (the one written, or the first of a block of collected ones, see
// CollectWrites).
enum class TableFault : std::uint8_t {
    kSystem,              // the operating system refused; see Failure::code
    kNotOpen,             // the slot holds no table
    kFileTooShort,        // below the 32 bytes of a header
    kHeaderTooShort,      // header length below 32
    kHeaderPastEnd,       // the header length is more than the file holds
    kTooManyFields,       // more than 128 fields
    kDescriptorsPastEnd,  // the field descriptors run past the end of the file
    kRecordLengthZero,    // no room even for the deletion flag
    kRecordTooLong,       // records over 1001 bytes
    kFieldsPastRecord,    // the fields do not fit the record length
    kTooManyRecords,      // more than 65,535 records
    kRecordsPastEnd,      // the record count needs more bytes than the file holds
    kNoSuchRecord,        // a record number outside the table (or past the append position)
    kBadStructure,        // a structure line that cannot be read, or too many of them
    kReadOnly,            // a write to a table opened for reading only
};

static_assert(static_cast<int>(TableFault::kSystem) == kSystemFailure);

// The engine's fault of `failure`.
TableFault TableFaultOf(const Failure& failure);
// The DOS code closest to `failure`: 2 not found, 3 path not found, 5 access denied, 11 bad
// format...
std::uint8_t DosCodeOf(const Failure& failure);

// The date of today by the system clock, local time.
TableDate SystemToday();

// Our own reader and writer of dBASE III tables, as the payer directory uses them: two
// slots (0 and 1), each holding at most one open table and one current record; whole
// records by number, no indexes, memo files or locks. The engine moves bytes only: texts are
// CP866, and callers convert them (OemToAnsiText / AnsiToOemText).
//
// A slot number other than 0 or 1, or a field number outside 1..128, is a programming error
// and throws std::out_of_range. A field number within 1..128 but past the table's field
// count reads as an empty text and is not written.
//
// A table is checked against itself and against its file when it is opened: one beyond the
// limits of table_info.h, or whose header, descriptors, fields or records do not fit, is
// refused and its slot stays closed, so nothing is ever read or written outside the slot's
// buffers and a refused table is never written to.
class DbfTable {
  public:
    // Files through the operating system, dates from the system clock.
    DbfTable();
    // `files` must outlive the engine; `today` gives the date written into a new table.
    explicit DbfTable(FileLayer& files, std::function<TableDate()> today = SystemToday);

    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;
    ~DbfTable();  // closes both slots, as CloseTable does

    // Opens table `name` in `slot` (closing what the slot held) for reading and writing, and
    // decodes its header and field descriptors; the list of descriptors ends at the
    // header-end byte 0x0D or at the header length. The current record becomes all NUL bytes
    // with a space for its flag. Sets LastTableError: 0 on success, else the DOS code of the
    // failure (2, 3, 5, ...; 11 for a refused table); on failure the slot is closed.
    Result OpenTable(const std::filesystem::path& name, int slot);

    // OpenTable for reading only: no write access to the file or its directory is needed,
    // and every write of the slot fails with kReadOnly.
    Result OpenTableForReading(const std::filesystem::path& name, int slot);

    // Whether the slot's file, when it was opened, was as long as its header says: the
    // records it counts and the end-of-file byte. A longer file holds what a write that did
    // not finish left (UpdateHeader cuts it off); a file without its end byte is one short.
    bool SizeMatchesHeader(int slot) const;
    // The size of the slot's file when it was opened.
    std::uint64_t OpenedSize(int slot) const;

    // Starts a change that other readers see whole or not at all: the slot's table (its
    // header, the records it counts and the end-of-file byte) is copied to a new file beside
    // it, which the slot then reads and writes. CommitChange flushes the new file and renames
    // it over the table; closing or opening the slot before that throws the new file away
    // and leaves the table as it was, and so does a failure of the commit, which also closes
    // the slot. The slot's current record and TableInfo are those of the change.
    Result BeginChange(int slot);
    Result CommitChange(int slot);

    // Closes the slot's file, writing the records it still collects first; a failure of that
    // write cannot be reported here (WriteCollected or UpdateHeader before closing report it).
    // Its TableInfo, descriptors and current record keep their values until the next open or
    // create.
    void CloseTable(int slot);

    // Writes a new empty table `name` (version 3, today's date, no records) from the field
    // descriptions in `structureFile` (lines ended by CR LF, CP866; lines that are empty or
    // begin with a space are skipped) and leaves it open in `slot`. The table is written
    // beside its name and renamed over it only when whole, so on failure an old file of that
    // name is untouched and the slot is closed. A structure that cannot be read or that is
    // beyond the limits is refused with kBadStructure (or the limit's fault).
    Result CreateTable(const std::filesystem::path& name,
                       const std::filesystem::path& structureFile, int slot);

    // The structure file that CreateTableFromList writes.
    void SetStructureFile(const std::filesystem::path& name) { structureFile_ = name; }
    const std::filesystem::path& StructureFile() const { return structureFile_; }

    // Writes `lines` (at most 101; each cut to 50 characters) to the structure file, each
    // followed by CR LF, then CreateTable(name, StructureFile(), 0) and CloseTable(0). The
    // structure file is left on disk. Both files are replaced only when written whole.
    Result CreateTableFromList(const std::filesystem::path& name,
                               std::span<const std::string> lines);

    // Makes record n the slot's current record: its flag and its fields. In a table without
    // records it fills the record with spaces instead and keeps the flag (any n). A number
    // outside 0..recordCount-1 fails with kNoSuchRecord; on any failure the current record
    // is unchanged.
    Result ReadRecord(int slot, std::int32_t n);

    // Stores the current record (flag and fields) as record n, overwriting it in one write,
    // or appending it with the end-of-file byte after it when n is the record count; the
    // record count is not changed (callers add 1 and call UpdateHeader after an append), so
    // until then the table on disk is the old one to every reader. Afterwards the flag is a space,
    // so a record written without a read before it gets a space. n past the record count, or an
    // append to a table of 65,535 records, fails with kNoSuchRecord. A failed write may leave the
    // record partly written on disk; its error names the record in `record`, and the flag is kept.
    Result WriteRecord(int slot, std::int32_t n);

    // Writes whole records, each with its flag and recordLength bytes long, one after another,
    // as records first, first + 1, ...: over records the table has, or past the last one with
    // the end-of-file byte after them, in one write. As for WriteRecord, the record count is
    // not changed. A size that is not a whole number of records, first past the record count
    // or records past 65,535 fail with kNoSuchRecord; a failed write names `first` in `record`.
    Result WriteRecords(int slot, std::uint32_t first, std::span<const char> records);

    // Makes the slot's WriteRecord calls collect records written one after another (n, n + 1,
    // ...) in memory and write them a large block at a time, for rewriting many records in
    // one pass. A write failure then surfaces at the WriteRecord that starts the next block,
    // at WriteCollected, SyncTable, ReadRecord, UpdateHeader or DeleteRecords of the slot,
    // whichever comes first, and names the first record of the failed block in `record`: it and the
    // records after it may be missing from the file, the records before it are written.
    // Collecting ends with WriteCollected or when the slot is closed or opened again.
    void CollectWrites(int slot);

    // Writes the records the slot collects and ends collecting. Fails as CollectWrites says.
    Result WriteCollected(int slot);

    // Writes the collected records and waits until the slot's file, and its name in its
    // directory, are on the disk.
    Result SyncTable(int slot);

    // Writes the records the slot collects, then the slot's TableInfo into header bytes 0..11
    // (bytes 12..31 stay as read), the header at offset 0, the end-of-file byte 0x1A after the last
    // record, and cuts the file right after it. A growing count is written after the end byte,
    // a shrinking one before it, so the header never counts a record that is not whole. A record
    // count above 65,535 or above what the file holds fails with kTooManyRecords / kRecordsPastEnd
    // before anything is written.
    Result UpdateHeader(int slot);

    // Removes records first..first+count-1, each later record keeping its flag: the table
    // without them is written beside the old one and renamed over it, so the file at the
    // table's name is the old table or the new one at every instant. count 0, a negative
    // first or first+count past the record count change nothing and succeed. The current
    // record is not changed. On failure the table and the slot are as they were.
    Result DeleteRecords(int slot, std::int32_t first, std::uint16_t count);

    // Records in bulk: records first, first + 1, ... of a table, each with its flag, one
    // after another and whole.
    using RecordBlock = std::function<void(std::uint32_t first, std::span<const char> records)>;

    // Hands every record of the slot's table to `take`, in record order, read a large block at
    // a time; the blocks live only for the call. The current record is not changed. A failure
    // to read stops it, the records handed so far being whole.
    Result ReadRecords(int slot, const RecordBlock& take);

    // The text of field i of `record` (one record of the slot's table with its flag, as
    // ReadRecords hands them), as FieldView gives it for the current record.
    std::string_view RecordField(int slot, int i, std::span<const char> record) const;

    // The text of field i of the current record (CP866, at most 255 characters):
    //   C, D: the bytes up to the first NUL (all of them if there is none);
    //   N: the digits and points of the field, in order;
    //   L: the first byte; any other type: empty.
    std::string GetField(int slot, int i) const;

    // The same text as GetField without a copy, for readers that only look at it. The view
    // points into the slot and stays valid until the slot's current record changes
    // (ReadRecord, SetField, OpenTable, CreateTable) or the next FieldView or GetField of the
    // slot, which reuse the place of an N field's digits.
    std::string_view FieldView(int slot, int i) const;

    // Stores `value` into field i of the current record (length L):
    //   C: left-aligned, cut to L, the rest NUL;   D, L: left-aligned, cut to L, the rest spaces;
    //   N: only the part before the first space, right-aligned in spaces (a longer value keeps
    //      its first L characters);   any other type: left-aligned, cut to L, rest spaces.
    void SetField(int slot, int i, std::string_view value);

    // Copies table `source` to `destination` (replacing it) with the source's modification
    // time stamp: its header, the records the header counts and the end-of-file byte, never
    // bytes after them. A source that is no table, or shorter than its header says, is
    // refused as OpenTable refuses it. The copy is written beside the destination and takes its
    // name only when whole (an old destination is moved aside for that moment, then removed),
    // so a failure leaves any old destination as it was. It is not
    // waited for on the disk: the system writes it out shortly after; a caller about to
    // change the source from the copy opens the copy and calls SyncTable first. Returns 0 or
    // the DOS code of the failure, also kept in LastTableError; LastTableFailure has the
    // whole error. `look`, when given, is handed the records as they are copied, so that
    // whoever makes the copy learns what they hold without reading them again.
    std::uint8_t CopyTableFile(const std::filesystem::path& source,
                               const std::filesystem::path& destination,
                               const RecordBlock& look = {});

    // The slot's header numbers. Callers read the record and field counts and set the
    // record count before UpdateHeader.
    const TableInfo& Info(int slot) const;
    void SetRecordCount(int slot, std::uint32_t count);

    // The slot's field descriptors, 1..fieldCount as element 0..fieldCount-1.
    std::span<const FieldDescriptor> Fields(int slot) const;

    bool IsOpen(int slot) const;

    // The DOS code of the last OpenTable or CopyTableFile: 0 after success.
    std::uint8_t LastTableError() const { return lastFailure_ ? DosCodeOf(*lastFailure_) : 0; }
    // The whole failure of the last OpenTable or CopyTableFile, none after success.
    const Result& LastTableFailure() const { return lastFailure_; }

  private:
    TableSlot& Slot(int slot);
    const TableSlot& Slot(int slot) const;
    Result Remember(Result result);

    FileLayer& files_;
    std::function<TableDate()> today_;
    std::array<TableSlot, kTableSlotCount> slots_;
    std::filesystem::path structureFile_;
    Result lastFailure_;
};

}  // namespace pko
