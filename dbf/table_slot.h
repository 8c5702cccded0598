#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "dbf/table_file.h"
#include "dbf/table_info.h"
#include "io/safe_replace.h"

namespace pko {

// What one slot of the engine holds: at most one open table and its current record. Only
// DbfTable works on it.
struct TableSlot {
    std::unique_ptr<TableFile> file;  // empty while the slot is closed
    std::filesystem::path name;
    bool readOnly = false;
    // While a change is built beside the table (BeginChange): the new file, which `file` is,
    // until CommitChange renames it over `name`.
    std::unique_ptr<Replacement> change;
    // The size of the file when it was opened.
    std::uint64_t openedSize = 0;
    std::array<char, kHeaderSize> header{};  // the header bytes as last read or written
    TableInfo info;
    std::array<FieldDescriptor, kMaxFields> fields{};
    std::array<std::uint16_t, kMaxFields> positions{};  // field offsets in `record`
    std::array<char, kMaxRecordLength> record{};        // the fields, without the flag
    char deletionFlag = ' ';
    // Where the digits of an N field are gathered for FieldView.
    mutable std::array<char, kMaxFieldText> numberText{};

    // Read-ahead of whole blocks, so listing a table takes few reads. `cacheStart` is the
    // file offset of cache[0]; the cache is kept equal to the file by every write.
    std::vector<char> cache;
    std::uint64_t cacheStart = 0;
    std::size_t cacheLength = 0;

    // Write-behind of records written in sequence while `collecting` (CollectWrites): the
    // images of records pendingFirst, pendingFirst + 1, ... one after another, not yet in the
    // file.
    bool collecting = false;
    std::vector<char> pending;
    std::uint32_t pendingFirst = 0;

    bool Open() const { return file != nullptr; }
};

}  // namespace pko
