#include "payers/payers_batch.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "dbf/dbf_table.h"
#include "dbf/table_error.h"
#include "payers/csv_rows.h"
#include "payers/payer_csv.h"
#include "payers/payer_export.h"
#include "payers/payer_table.h"
#include "text/code_pages.h"

namespace pko {
namespace {

constexpr int kSlot = 0;

int Fail(std::ostream& err, const std::string& message) {
    err << message << '\n';
    return 1;
}

std::string CsvName(const std::filesystem::path& csvFile) {
    return "«" + csvFile.generic_string() + "»";
}

std::string WrongStructureMessage() {
    return "Таблица плательщиков «" + std::string(kPayerTableName) +
           "» другой структуры: в ней должны быть десять символьных полей плательщика.";
}

TableResult ReadWholeFile(const std::filesystem::path& name, std::string& bytes) {
    std::unique_ptr<TableFile> file;
    if (int error = PosixFiles().Open(name, FileAccess::kRead, file))
        return SystemError(error, name);
    std::uint64_t size = 0;
    if (int error = file->Size(size)) return SystemError(error, name);
    bytes.resize(size);
    std::size_t got = 0;
    if (int error = file->Read(bytes, got)) return SystemError(error, name);
    bytes.resize(got);
    return {};
}

// Writes `name` whole or not at all: `write` fills "name.new", which then takes the place of
// `name`; on failure "name.new" is removed and `name` is as it was. Neither flushed to the
// disk nor renamed over the old file, which makes the file system flush it just the same:
// each costs more than the export, and a file lost in a crash is exported again in a moment,
// while the table itself is only read.
TableResult ReplaceExportFile(const std::filesystem::path& name,
                              const std::function<TableResult(TableFile&)>& write) {
    std::filesystem::path temporary = name;
    temporary += ".new";
    TableResult failed;
    {
        std::unique_ptr<TableFile> file;
        if (int error = PosixFiles().Open(temporary, FileAccess::kCreate, file)) {
            return SystemError(error, name);
        }
        failed = write(*file);
    }
    if (failed) {
        PosixFiles().Remove(temporary);
        return failed;
    }
    if (int error = PosixFiles().Remove(name); error != 0 && error != ENOENT) {
        PosixFiles().Remove(temporary);
        return SystemError(error, name);
    }
    if (int error = PosixFiles().Rename(temporary, name)) return SystemError(error, temporary);
    return {};
}

}  // namespace

int RunPayersExport(const std::filesystem::path& csvFile, std::ostream& err,
                    PayerCsvDialect dialect) {
    std::error_code missing;
    if (!std::filesystem::exists(kPayerTableName, missing)) {
        return Fail(err, "Таблица плательщиков «" + std::string(kPayerTableName) +
                             "» не найдена, выгружать нечего.");
    }
    DbfTable table;
    if (auto error = table.OpenTable(kPayerTableName, kSlot)) {
        return Fail(err, "Не удалось открыть таблицу плательщиков " + TableMessage(*error));
    }
    if (!HasPayerStructure(table, kSlot)) return Fail(err, WrongStructureMessage());

    const TableResult written = ReplaceExportFile(csvFile, [&](TableFile& file) {
        return WritePayerCsv(table, kSlot, kPayerTableName, file, csvFile, dialect);
    });
    table.CloseTable(kSlot);
    if (written) {
        return Fail(err, "Плательщики не выгружены в файл " + CsvName(csvFile) + ". " +
                             TableMessage(*written));
    }
    return 0;
}

int RunPayersImport(const std::filesystem::path& csvFile, std::ostream& err) {
    std::string bytes;
    if (auto error = ReadWholeFile(csvFile, bytes)) {
        return Fail(err, "Не удалось прочитать файл " + TableMessage(*error));
    }
    const ParsedPayers parsed = ParsePayersCsv(bytes);
    if (parsed.error) {
        return Fail(err, "Файл " + CsvName(csvFile) + ", строка " +
                             std::to_string(parsed.error->line) + ": " + parsed.error->reason +
                             ". Файл не загружен, таблица плательщиков не изменена.");
    }

    DbfTable table;
    if (auto error = PreparePayerTable(table)) return Fail(err, *error);
    if (!HasPayerStructure(table, kSlot)) return Fail(err, WrongStructureMessage());
    const std::uint32_t count = table.Info(kSlot).recordCount;
    if (count + parsed.payers.size() > kMaxRecords) {
        return Fail(err, "В таблице плательщиков «" + std::string(kPayerTableName) + "» " +
                             std::to_string(count) + " записей, а всего их может быть " +
                             std::to_string(kMaxRecords) + "; файл " + CsvName(csvFile) +
                             " не загружен, таблица не изменена.");
    }
    const std::string failed = "Загрузка из файла " + CsvName(csvFile) +
                               " прервана, таблица плательщиков осталась прежней. ";
    // The engine appends only at the record count, so the count grows with each record; the
    // header on disk keeps the old count until the end.
    for (std::size_t i = 0; i < parsed.payers.size(); ++i) {
        std::optional<std::string> error = PayerBuffersToRecord(table, parsed.payers[i]);
        const auto n = static_cast<std::uint32_t>(count + i);
        if (!error) {
            if (auto written = table.WriteRecord(kSlot, static_cast<std::int32_t>(n))) {
                error = TableMessage(*written);
            }
        }
        if (error) {
            // Cut what was appended past the old count.
            table.SetRecordCount(kSlot, count);
            static_cast<void>(table.UpdateHeader(kSlot));
            return Fail(err, failed + *error);
        }
        table.SetRecordCount(kSlot, n + 1);
    }
    if (auto error = table.UpdateHeader(kSlot)) {
        return Fail(err, "Не удалось дописать таблицу плательщиков " + TableMessage(*error) +
                             " Её прежний вид сохранён в «" + kPayerBackupName + "».");
    }
    return 0;
}

}  // namespace pko
