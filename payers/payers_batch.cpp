#include "payers/payers_batch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "dbf/dbf_table.h"
#include "dbf/table_error.h"
#include "io/directory_lock.h"
#include "io/safe_replace.h"
#include "io/streams.h"
#include "payers/import_checks.h"
#include "payers/payer_csv.h"
#include "payers/payer_export.h"
#include "payers/payer_operations.h"
#include "payers/payer_records.h"
#include "payers/payer_table.h"
#include "text/code_pages.h"
#include "text/csv_rows.h"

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

// Opens the payer table in kSlot to be read, its structure checked: the sentence of a failure.
std::optional<std::string> OpenPayerTableToRead(DbfTable& table) {
    if (auto error = table.OpenTableForReading(kPayerTableName, kSlot)) {
        return "Не удалось открыть таблицу плательщиков " + TableMessage(*error);
    }
    if (!HasPayerStructure(table, kSlot)) {
        table.CloseTable(kSlot);
        return WrongStructureMessage();
    }
    return std::nullopt;
}

// The CSV a payer export writes goes out in blocks of this size.
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;
// A CSV file is read in blocks small enough to be still in the processor's cache when they
// are converted, right after the system copied them in.
constexpr std::size_t kCsvReadBlock = std::size_t{1} << 18;

std::string TooLargeMessage(const std::filesystem::path& csvFile) {
    return "Файл " + CsvName(csvFile) + " больше " + std::to_string(kMaxPayerCsvBytes >> 20) +
           " МБ: столько плательщиков в таблицу не войдёт. Файл не загружен, таблица "
           "плательщиков не изменена.";
}

// Reads the CSV file (standard input for "-") a block at a time into `reader`, refusing at
// once a file larger than kMaxPayerCsvBytes. Empty when read, else the message.
std::optional<std::string> ReadCsvFile(const std::filesystem::path& csvFile,
                                       PayerCsvReader& reader) {
    std::unique_ptr<File> file;
    if (Result failed = OpenInput(PosixFiles(), csvFile, file)) {
        return "Не удалось прочитать файл " + TableMessage(SystemError(failed.Code(), csvFile));
    }
    std::uint64_t size = 0;
    if (file->Size(size).Ok() && size > kMaxPayerCsvBytes) return TooLargeMessage(csvFile);
    std::vector<char> block(kCsvReadBlock);
    std::uint64_t total = 0;
    for (;;) {
        std::size_t got = 0;
        if (Result failed = file->Read(block, got)) {
            return "Не удалось прочитать файл " + TableMessage(SystemError(failed.Code(), csvFile));
        }
        total += got;
        if (total > kMaxPayerCsvBytes) return TooLargeMessage(csvFile);
        if (!reader.Feed(std::string_view(block.data(), got))) return std::nullopt;
        if (got < block.size()) break;
    }
    reader.Finish();
    return std::nullopt;
}

// Writes the CSV output as every output is written (see WriteOutput): a regular file is
// replaced in one rename when whole, a device or FIFO written into, "-" is standard output.
// It is not waited for on the disk, and the old file is swapped out rather than renamed over
// (which would make the file system write the new one out at once): the export is made again
// from the table in a moment, while waiting costs more than the export itself. Every write
// and close error still counts.
Result WriteExportFile(const std::filesystem::path& name,
                       const std::function<Result(TableFile&)>& write) {
    ReplaceOptions options;
    options.flushToDisk = false;
    options.moveOldAside = true;
    return WriteOutput(PosixFiles(), name, write, options);
}

std::string NameAndInn(const PayerRecord& payer) {
    constexpr std::size_t kNameField = 0;
    const auto trimmed = [](std::string_view text) {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string_view::npos) return std::string();
        return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
    };
    return trimmed(payer.fields[kNameField]) + '\0' + trimmed(payer.fields[kInnField]);
}

// How many of `records` the table open in slot 0 holds already, by name and ИНН. A new table
// holds none, and is not read.
PayerResult CountKnownPayers(DbfTable& table, const PayerRecordBlocks& records,
                             std::size_t& known) {
    known = 0;
    const auto count = static_cast<std::int32_t>(table.Info(kSlot).recordCount);
    if (count == 0) return {};
    std::unordered_set<std::string> held;
    PayerRecord payer;
    for (std::int32_t n = 0; n < count; ++n) {
        if (auto error = ReadPayer(table, n, payer)) return error;
        held.insert(NameAndInn(payer));
    }
    for (const std::span<const char> block : records.Blocks()) {
        for (std::size_t at = 0; at < block.size(); at += PayerRecordBlocks::kRecordLength) {
            const std::span<const char> record(block.data() + at, PayerRecordBlocks::kRecordLength);
            if (held.contains(NameAndInn(PayerRecordBlocks::Payer(record)))) ++known;
        }
    }
    return {};
}

}  // namespace

std::optional<std::string> ReadTablePayers(std::vector<PayerRecord>& payers) {
    std::error_code missing;
    if (!std::filesystem::exists(kPayerTableName, missing)) return std::nullopt;
    DbfTable table;
    if (std::optional<std::string> problem = OpenPayerTableToRead(table)) return problem;
    const auto count = static_cast<std::int32_t>(table.Info(kSlot).recordCount);
    payers.reserve(payers.size() + static_cast<std::size_t>(count));
    PayerRecord payer;
    for (std::int32_t n = 0; n < count; ++n) {
        if (auto error = ReadPayer(table, n, payer)) {
            table.CloseTable(kSlot);
            return *error;
        }
        payers.push_back(payer);
    }
    table.CloseTable(kSlot);
    return std::nullopt;
}

int RunPayersExport(const std::filesystem::path& csvFile, std::ostream& err,
                    PayerCsvDialect dialect) {
    std::error_code missing;
    if (!std::filesystem::exists(kPayerTableName, missing)) {
        return Fail(err, "Таблица плательщиков «" + std::string(kPayerTableName) +
                             "» не найдена, выгружать нечего.");
    }
    DbfTable table;
    if (const std::optional<std::string> problem = OpenPayerTableToRead(table)) {
        return Fail(err, *problem);
    }

    const Result written = WriteExportFile(csvFile, [&](TableFile& file) {
        return WritePayerCsv(table, kSlot, kPayerTableName, file, csvFile, dialect);
    });
    table.CloseTable(kSlot);
    if (written) {
        return Fail(err, "Плательщики не выгружены в файл " + CsvName(csvFile) + ". " +
                             TableMessage(*written));
    }
    return 0;
}

std::optional<std::string> ReadPayerCsvFile(const std::filesystem::path& csvFile, bool force,
                                            PayerRecordBlocks& records,
                                            std::string_view untouched) {
    // The payers become records as their rows are read; the file itself is never held whole.
    // Each payer's numbers are checked as its row is read, the only texts made of it.
    PayerRecord numbers;
    PayerCsvReader reader([&](const MadeRecord& record, std::size_t) -> std::optional<std::string> {
        if (records.Count() == kMaxRecords) {
            return "плательщиков больше, чем может быть в таблице (" + std::to_string(kMaxRecords) +
                   ")";
        }
        std::array<std::string_view, kImportCheckedFields.size()> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = record.Text(kImportCheckedFields[i]);
        }
        if (!force || !NumbersPlainlyWhole(texts)) {
            for (const std::size_t k : kImportCheckedFields) {
                PayerRecordBlocks::FieldText(record, k, numbers.fields[k]);
            }
            if (auto fault = ImportedPayerFault(numbers, force)) return fault;
        }
        records.Append(record);
        return std::nullopt;
    });
    if (auto failed = ReadCsvFile(csvFile, reader)) return failed;
    if (const auto& refused = reader.Error()) {
        return "Файл " + CsvName(csvFile) + ", строка " + std::to_string(refused->line) + ": " +
               refused->reason + ". Файл не загружен, " + std::string(untouched) + ".";
    }
    return std::nullopt;
}

int WritePayersCsvFile(std::span<const PayerRecord> payers, const std::filesystem::path& csvFile,
                       std::ostream& err, PayerCsvDialect dialect) {
    const PayerCsvRows rows(dialect);
    const Result written = WriteExportFile(csvFile, [&](TableFile& file) -> Result {
        const std::string header = rows.Header();
        if (Result failed = file.Write(header)) return SystemError(failed.Code(), csvFile);
        std::string block;
        std::array<std::string, kPayerFieldCount> oem;
        std::array<std::string_view, kPayerFieldCount> values;
        const std::array<std::int16_t, 256>& toOem = AnsiToOemBytes();
        for (std::size_t n = 0; n < payers.size(); ++n) {
            const PayerRecord& payer = payers[n];
            std::size_t bytes = 0;
            for (std::size_t field = 0; field < kPayerFieldCount; ++field) {
                // A character the table's code page lacks stands as "?", as in the table.
                const std::string& ansi = payer.fields[field];
                oem[field].resize(ansi.size());
                for (std::size_t at = 0; at < ansi.size(); ++at) {
                    const std::int16_t byte = toOem[static_cast<unsigned char>(ansi[at])];
                    oem[field][at] = byte < 0 ? '?' : static_cast<char>(byte);
                }
                values[field] = oem[field];
                bytes += oem[field].size();
            }
            const std::size_t start = block.size();
            block.resize(start + PayerCsvRows::MostBytes(bytes, kPayerFieldCount));
            block.resize(
                static_cast<std::size_t>(rows.Write(values, block.data() + start) - block.data()));
            if (block.size() >= kWriteBlock || n + 1 == payers.size()) {
                if (Result failed = file.Write(block)) return SystemError(failed.Code(), csvFile);
                block.clear();
            }
        }
        return {};
    });
    if (written) {
        return Fail(err, "Плательщики не выгружены в файл " + CsvName(csvFile) + ". " +
                             TableMessage(*written));
    }
    return 0;
}

int RunPayersImport(const std::filesystem::path& csvFile, std::ostream& err, bool force,
                    std::ostream* out) {
    PayerRecordBlocks records;
    if (auto failed =
            ReadPayerCsvFile(csvFile, force, records, "таблица плательщиков не изменена")) {
        return Fail(err, *failed);
    }

    DirectoryLock lock;
    if (auto error = LockPayerTable(lock)) {
        return Fail(err, *error + " Файл " + CsvName(csvFile) + " не загружен.");
    }
    // Refused before the table is touched: a table we cannot add to stays as it was.
    const auto accept = [&](const DbfTable& opened) -> PayerResult {
        if (!HasPayerStructure(opened, kSlot)) return WrongStructureMessage();
        const std::uint32_t count = opened.Info(kSlot).recordCount;
        if (count + records.Count() <= kMaxRecords) return {};
        return "В таблице плательщиков «" + std::string(kPayerTableName) + "» " +
               std::to_string(count) + " записей, в файле " + CsvName(csvFile) + " " +
               std::to_string(records.Count()) + " плательщиков, а всего в таблице их может быть " +
               std::to_string(kMaxRecords) + "; файл не загружен, таблица не изменена.";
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
        if (auto error = CountKnownPayers(table, records, known)) {
            return Fail(err, "Файл " + CsvName(csvFile) + " не загружен. " + *error);
        }
    }
    if (auto error = AppendPayers(table, records)) {
        return Fail(err, "Файл " + CsvName(csvFile) + " не загружен. " + *error);
    }
    if (out) {
        *out << "Из файла " << CsvName(csvFile) << " добавлено плательщиков: " << records.Count()
             << "; из них уже были в таблице (то же название и ИНН): " << known << ".\n";
    }
    return 0;
}

}  // namespace pko
