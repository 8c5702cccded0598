// Arbitrary bytes as a table: opening, listing every field of every record (one by one and in
// bulk), and the writes the payer list makes (an append, a header update, deleting the first
// record).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "dbf/dbf_table.h"
#include "scratch_directory.h"

namespace {

const std::filesystem::path& TablePath() {
    static const pko::test::ScratchDirectory scratch("fuzz_dbf");
    static const std::filesystem::path path = scratch.Path() / "t.dbf";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(TablePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    pko::DbfTable table;
    if (table.OpenTable(TablePath(), 0)) return 0;
    const pko::TableInfo info = table.Info(0);
    // The records in bulk are those read one by one, field for field.
    std::string records;
    if (table.ReadRecords(0, [&](std::uint32_t first, std::span<const char> block) {
            if (records.size() != std::size_t{first} * info.recordLength) std::abort();
            records.append(block.data(), block.size());
        })) {
        std::abort();
    }
    if (records.size() != std::size_t{info.recordCount} * info.recordLength) std::abort();
    for (std::uint32_t k = 0; k < info.recordCount; ++k) {
        if (table.ReadRecord(0, static_cast<std::int32_t>(k))) std::abort();
        const std::span<const char> record = std::span<const char>(records).subspan(
            std::size_t{k} * info.recordLength, info.recordLength);
        for (int i = 1; i <= info.fieldCount; ++i) {
            if (std::string(table.RecordField(0, i, record)) != table.GetField(0, i)) std::abort();
        }
    }
    for (std::uint32_t k = 0; k < info.recordCount; ++k) {
        if (table.ReadRecord(0, static_cast<std::int32_t>(k))) std::abort();
        for (int i = 1; i <= info.fieldCount; ++i) {
            const std::string value = table.GetField(0, i);
            table.SetField(0, i, value + value);
        }
    }
    if (!table.WriteRecord(0, static_cast<std::int32_t>(info.recordCount))) {
        table.SetRecordCount(0, info.recordCount + 1);
    }
    (void)table.UpdateHeader(0);
    (void)table.DeleteRecords(0, 0, 1);
    table.CloseTable(0);
    // What was written must open again as a sound table, as long as its header says.
    if (table.OpenTable(TablePath(), 0) || !table.SizeMatchesHeader(0)) std::abort();

    // Its backup is the same sound table; a change built beside it replaces it whole.
    const std::filesystem::path backup = TablePath().parent_path() / "backup.dbf";
    if (table.CopyTableFile(TablePath(), backup) != 0) std::abort();
    if (table.OpenTable(backup, 1) || !table.SizeMatchesHeader(1)) std::abort();
    table.CloseTable(1);
    const std::uint32_t count = table.Info(0).recordCount;
    if (table.BeginChange(0)) std::abort();
    const bool appended = !table.WriteRecord(0, static_cast<std::int32_t>(count));
    if (appended) table.SetRecordCount(0, count + 1);
    if (table.UpdateHeader(0) || table.CommitChange(0)) std::abort();
    table.CloseTable(0);
    if (table.OpenTable(TablePath(), 0) || !table.SizeMatchesHeader(0)) std::abort();
    if (table.Info(0).recordCount != count + (appended ? 1u : 0u)) std::abort();
    return 0;
}
