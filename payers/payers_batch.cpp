#include "payers/payers_batch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "dbf/dbf_table.h"
#include "dbf/replace_file.h"
#include "dbf/table_error.h"
#include "io/directory_lock.h"
#include "io/safe_replace.h"
#include "io/streams.h"
#include "payers/csv_rows.h"
#include "payers/import_checks.h"
#include "payers/payer_csv.h"
#include "payers/payer_export.h"
#include "payers/payer_operations.h"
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

// The bytes of the CSV file, or of standard input for "-".
TableResult ReadCsvFile(const std::filesystem::path& name, std::string& bytes) {
    std::unique_ptr<File> file;
    if (int error = OpenInput(PosixFiles(), name, file)) return SystemError(error, name);
    if (int error = ReadToEnd(*file, bytes)) return SystemError(error, name);
    return {};
}

// Writes the CSV output as every output is written (see WriteOutput): a regular file is
// replaced in one rename when whole, a device or FIFO written into, "-" is standard output.
// It is not waited for on the disk, and the old file is swapped out rather than renamed over
// (which would make the file system write the new one out at once): the export is made again
// from the table in a moment, while waiting costs more than the export itself. Every write
// and close error still counts.
TableResult WriteExportFile(const std::filesystem::path& name,
                            const std::function<TableResult(TableFile&)>& write) {
    ReplaceOptions options;
    options.flushToDisk = false;
    options.moveOldAside = true;
    return WriteOutput(PosixFiles(), name, write, options);
}

std::string NameAndInn(const PayerRecord& payer) {
    constexpr std::size_t kNameField = 0;
    constexpr std::size_t kInnField = 7;
    const auto trimmed = [](std::string_view text) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string();
        return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
    };
    return trimmed(payer.fields[kNameField]) + '\0' + trimmed(payer.fields[kInnField]);
}

// How many of `payers` the table open in slot 0 holds already, by name and ИНН.
PayerResult CountKnownPayers(DbfTable& table, const std::vector<PayerRecord>& payers,
                             std::size_t& known) {
    std::unordered_set<std::string> held;
    const auto count = static_cast<std::int32_t>(table.Info(kSlot).recordCount);
    PayerRecord payer;
    for (std::int32_t n = 0; n < count; ++n) {
        if (auto error = ReadPayer(table, n, payer)) return error;
        held.insert(NameAndInn(payer));
    }
    known = static_cast<std::size_t>(std::count_if(
        payers.begin(), payers.end(),
        [&held](const PayerRecord& p) { return held.contains(NameAndInn(p)); }));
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
    if (auto error = table.OpenTableForReading(kPayerTableName, kSlot)) {
        return Fail(err, "Не удалось открыть таблицу плательщиков " + TableMessage(*error));
    }
    if (!HasPayerStructure(table, kSlot)) return Fail(err, WrongStructureMessage());

    const TableResult written = WriteExportFile(csvFile, [&](TableFile& file) {
        return WritePayerCsv(table, kSlot, kPayerTableName, file, csvFile, dialect);
    });
    table.CloseTable(kSlot);
    if (written) {
        return Fail(err, "Плательщики не выгружены в файл " + CsvName(csvFile) + ". " +
                             TableMessage(*written));
    }
    return 0;
}

int RunPayersImport(const std::filesystem::path& csvFile, std::ostream& err, bool force,
                    std::ostream* out) {
    std::string bytes;
    if (auto error = ReadCsvFile(csvFile, bytes)) {
        return Fail(err, "Не удалось прочитать файл " + TableMessage(*error));
    }
    const ParsedPayers parsed = ParsePayersCsv(
        bytes, [force](const PayerRecord& payer) { return ImportedPayerFault(payer, force); });
    if (parsed.error) {
        return Fail(err, "Файл " + CsvName(csvFile) + ", строка " +
                             std::to_string(parsed.error->line) + ": " + parsed.error->reason +
                             ". Файл не загружен, таблица плательщиков не изменена.");
    }

    DirectoryLock lock;
    if (auto error = LockPayerTable(lock)) {
        return Fail(err, *error + " Файл " + CsvName(csvFile) + " не загружен.");
    }
    // Refused before the table is touched: a table we cannot add to stays as it was.
    const auto accept = [&](const DbfTable& opened) -> PayerResult {
        if (!HasPayerStructure(opened, kSlot)) return WrongStructureMessage();
        const std::uint32_t count = opened.Info(kSlot).recordCount;
        if (count + parsed.payers.size() <= kMaxRecords) return {};
        return "В таблице плательщиков «" + std::string(kPayerTableName) + "» " +
               std::to_string(count) + " записей, в файле " + CsvName(csvFile) + " " +
               std::to_string(parsed.payers.size()) +
               " плательщиков, а всего в таблице их может быть " + std::to_string(kMaxRecords) +
               "; файл не загружен, таблица не изменена.";
    };
    DbfTable table;
    std::string notice;
    PrepareOptions options;
    options.accept = accept;
    options.notice = &notice;
    const PayerResult prepared = PreparePayerTable(table, options);
    if (!notice.empty()) err << notice << '\n';
    if (prepared) return Fail(err, *prepared);
    std::size_t known = 0;
    if (out) {
        if (auto error = CountKnownPayers(table, parsed.payers, known)) {
            return Fail(err, "Файл " + CsvName(csvFile) + " не загружен. " + *error);
        }
    }
    if (auto error = AppendPayers(table, parsed.payers)) {
        return Fail(err, "Файл " + CsvName(csvFile) + " не загружен. " + *error);
    }
    if (out) {
        *out << "Из файла " << CsvName(csvFile) << " добавлено плательщиков: "
             << parsed.payers.size() << "; из них уже были в таблице (то же название и ИНН): "
             << known << ".\n";
    }
    return 0;
}

}  // namespace pko
