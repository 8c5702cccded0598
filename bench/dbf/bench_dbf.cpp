// The payer table at the engine's limit: 65,535 payers, about 40 MB, made in a temporary
// directory. Goals: listing every name under 30 ms, deleting the first payer under 60 ms,
// appending a payer under 1 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dbf/dbf_table.h"
#include "scratch_directory.h"
#include "text/code_pages.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

// Takes a UTF-8 literal through CP1251 to the OEM code page, the form the table's text is kept in;
// BM_ListPayerNames converts the names back with OemToAnsiText().
std::string Oem(std::string_view utf8) { return AnsiToOemText(Utf8ToCp1251(utf8).text).text; }

// A Result tests true when it holds a failure. Nothing here catches the exception, so a failed
// step ends the program instead of yielding a false figure.
void Check(const Result& result) {
    if (result) throw std::runtime_error(result->file.string() + ": " + result->reason);
}

// Owns the scratch directory and the two tables built in it. BM_DeleteFirstPayer and
// BM_AppendPayer change only a copy at Scratch(); BM_BackupAndRebuild writes to Full() itself, but
// from a copy of it just taken.
class PayerTables {
  public:
    PayerTables() {
        full_ = Make(kMaxRecords, "full.dbf");
        // One record short of the limit, which leaves room for the single payer BM_AppendPayer
        // adds.
        almostFull_ = Make(kMaxRecords - 1, "almost_full.dbf");
    }

    const fs::path& Full() const { return full_; }
    const fs::path& AlmostFull() const { return almostFull_; }
    // Names the file without making it. Two benchmarks share this path, so each must copy its own
    // table over it first.
    fs::path Scratch() const { return dir_.Path() / "scratch.dbf"; }

  private:
    fs::path Make(std::uint32_t count, const char* name) {
        // The second column is the field's width. The ten widths add up to 607 bytes, 608 with the
        // deletion mark a DBF record starts with, and 65,535 such records come to about 39.8
        // million bytes.
        const char* const lines[] = {"Покупатель  ,065,000,C,___", "Адрес       ,065,000,C,___",
                                     "Телефон     ,016,000,C,___", "Расчет_счет ,021,000,C,___",
                                     "Банк        ,050,000,C,___", "Банк        ,102,000,C,___",
                                     "Банк        ,096,000,C,___", "ИНН_покуп.  ,062,000,C,___",
                                     "Код_ОКОНХ   ,065,000,C,___", "Код_ОКПО    ,065,000,C,___"};
        std::vector<std::string> structure;
        for (const char* line : lines) structure.push_back(Oem(line));
        const fs::path table = dir_.Path() / name;
        DbfTable engine;
        engine.SetStructureFile(dir_.Path() / "cli.ini");
        Check(engine.CreateTableFromList(table, structure));
        Check(engine.OpenTable(table, 0));
        const std::string address = Oem("г. Москва, ул. Тверская, д. 1");
        for (std::uint32_t k = 0; k < count; ++k) {
            engine.SetField(0, 1, Oem("ООО Плательщик №") + std::to_string(k));
            engine.SetField(0, 2, address);
            engine.SetField(0, 4, "40702810900000012345");
            Check(engine.WriteRecord(0, static_cast<std::int32_t>(k)));
            // Records are numbered from 0, so after record k the count is k + 1. The header is
            // brought up to date once, after the loop, not per record.
            engine.SetRecordCount(0, k + 1);
        }
        Check(engine.UpdateHeader(0));
        return table;
    }

    test::ScratchDirectory dir_{"bench_dbf"};
    fs::path full_;
    fs::path almostFull_;
};

// Both tables are built on the first call and shared by the benchmarks after it.
PayerTables& Tables() {
    static PayerTables tables;
    return tables;
}

// What the payer list does: every record's first field, in CP1251.
void BM_ListPayerNames(benchmark::State& state) {
    DbfTable table;
    for (auto _ : state) {
        Check(table.OpenTable(Tables().Full(), 0));
        std::vector<std::string> names;
        // Reserving up front keeps regrowth of the vector out of the measured time.
        names.reserve(table.Info(0).recordCount);
        for (std::uint32_t k = 0; k < table.Info(0).recordCount; ++k) {
            Check(table.ReadRecord(0, static_cast<std::int32_t>(k)));
            names.push_back(OemToAnsiText(table.FieldView(0, 1)));
        }
        table.CloseTable(0);
        benchmark::DoNotOptimize(names.data());
    }
}
BENCHMARK(BM_ListPayerNames)->Unit(benchmark::kMillisecond);

void BM_DeleteFirstPayer(benchmark::State& state) {
    DbfTable table;
    for (auto _ : state) {
        // Deleting alters the file, so each pass needs a fresh copy; copying, opening and closing
        // stay outside the timing.
        state.PauseTiming();
        fs::copy_file(Tables().Full(), Tables().Scratch(), fs::copy_options::overwrite_existing);
        Check(table.OpenTable(Tables().Scratch(), 0));
        state.ResumeTiming();
        Check(table.DeleteRecords(0, 0, 1));
        state.PauseTiming();
        table.CloseTable(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFirstPayer)->Unit(benchmark::kMillisecond);

// Appends to a table of 65,534 payers, then takes the payer away again outside the timing.
void BM_AppendPayer(benchmark::State& state) {
    fs::copy_file(Tables().AlmostFull(), Tables().Scratch(), fs::copy_options::overwrite_existing);
    DbfTable table;
    Check(table.OpenTable(Tables().Scratch(), 0));
    // Loads the first payer into the slot's record buffer; WriteRecord() takes no data of its own,
    // so this is what gets appended.
    Check(table.ReadRecord(0, 0));
    const std::uint32_t count = table.Info(0).recordCount;
    for (auto _ : state) {
        // With 65,534 payers present, index 65,534 is the first free place, and the count then
        // becomes 65,535, the limit.
        Check(table.WriteRecord(0, static_cast<std::int32_t>(count)));
        table.SetRecordCount(0, count + 1);
        Check(table.UpdateHeader(0));
        state.PauseTiming();
        // Setting the count back makes the next pass write at the same index; otherwise the second
        // pass would go beyond the limit.
        table.SetRecordCount(0, count);
        Check(table.UpdateHeader(0));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendPayer)->Unit(benchmark::kMicrosecond);

// What an opening of the payer list does first when every record needs cleaning: the backup
// copy, made sure to be on the disk, then every record written back from it field by field.
void BM_BackupAndRebuild(benchmark::State& state) {
    DbfTable table;
    // Scratch() returns its path by value, so replace_filename() changes only that copy and yields
    // a sibling file.
    const fs::path backup = Tables().Scratch().replace_filename("backup.dbf");
    for (auto _ : state) {
        // Returns 0 on success, unlike the calls that give a Result for Check().
        if (table.CopyTableFile(Tables().Full(), backup) != 0) throw std::runtime_error("copy");
        Check(table.OpenTable(Tables().Full(), 0));
        Check(table.OpenTable(backup, 1));
        // Must come before the first write to slot 0: the original is overwritten in place, so the
        // backup has to be on the disk by then.
        Check(table.SyncTable(1));
        const std::uint32_t count = table.Info(1).recordCount;
        // Records written to slot 0 are gathered from here until WriteCollected(), which therefore
        // precedes the header's update.
        table.CollectWrites(0);
        for (std::uint32_t k = 0; k < count; ++k) {
            Check(table.ReadRecord(1, static_cast<std::int32_t>(k)));
            // Fields are numbered from 1, records from 0, hence the different loop bounds.
            for (int i = 1; i <= table.Info(1).fieldCount; ++i) {
                table.SetField(0, i, table.FieldView(1, i));
            }
            Check(table.WriteRecord(0, static_cast<std::int32_t>(k)));
        }
        Check(table.WriteCollected(0));
        table.SetRecordCount(0, count);
        Check(table.UpdateHeader(0));
        table.CloseTable(1);
        table.CloseTable(0);
    }
}
BENCHMARK(BM_BackupAndRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pko

BENCHMARK_MAIN();
