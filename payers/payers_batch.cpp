#include "payers/payers_batch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "dbf/dbf_table.h"
#include "dbf/table_error.h"
#include "io/directory_lock.h"
#include "io/safe_replace.h"
#include "io/streams.h"
#include "payers/csv_rows.h"
#include "payers/payer_csv.h"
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

struct Utf8Character {
    std::array<char, 3> bytes{};  // no CP1251 character needs more
    std::uint8_t length = 0;
};

// UTF-8 for each CP866 byte, through the same tables the dialogs use.
const std::array<Utf8Character, 256>& Cp866ToUtf8() {
    static const std::array<Utf8Character, 256> table = [] {
        std::array<Utf8Character, 256> utf8;
        for (std::size_t b = 0; b < utf8.size(); ++b) {
            const std::string text =
                Cp1251ToUtf8(OemToAnsiText(std::string(1, static_cast<char>(b))));
            std::copy_n(text.begin(), std::min(text.size(), utf8[b].bytes.size()),
                        utf8[b].bytes.begin());
            utf8[b].length = static_cast<std::uint8_t>(text.size());
        }
        return utf8;
    }();
    return table;
}

void AssignUtf8(std::string& utf8, std::string_view cp866) {
    const auto& table = Cp866ToUtf8();
    utf8.resize(cp866.size() * 3);
    char* out = utf8.data();
    for (const char c : cp866) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = c;
            continue;
        }
        const Utf8Character& character = table[byte];
        out[0] = character.bytes[0];
        out[1] = character.bytes[1];
        out[2] = character.bytes[2];
        out += character.length;
    }
    utf8.resize(static_cast<std::size_t>(out - utf8.data()));
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
    return text.substr(0, end);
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

// The CSV of every payer of slot 0 into `file`, in blocks: the text is twice the table's
// size at most and need not be held whole.
TableResult WritePayersCsv(DbfTable& table, TableFile& file, const std::filesystem::path& csvFile) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::string csv = PayerCsvHeader();
    csv.reserve(kBlock + 4 * kMaxRecordLength);
    const auto flush = [&]() -> TableResult {
        if (int error = file.Write(csv)) return SystemError(error, csvFile);
        csv.clear();
        return {};
    };
    std::array<std::string, kPayerFieldCount> values;
    const std::uint32_t count = table.Info(kSlot).recordCount;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (auto error = table.ReadRecord(kSlot, static_cast<std::int32_t>(n))) return error;
        for (std::size_t k = 0; k < values.size(); ++k) {
            AssignUtf8(values[k],
                       WithoutTrailingBlanks(table.GetField(kSlot, static_cast<int>(k + 1))));
        }
        AppendCsvRow(csv, values);
        if (csv.size() >= kBlock) {
            if (auto error = flush()) return error;
        }
    }
    return flush();
}

// Writes the CSV output as every output is written (see WriteOutput): a regular file is
// replaced in one rename when whole, a device or FIFO written into, "-" is standard output.
TableResult WriteExportFile(const std::filesystem::path& name,
                            const std::function<TableResult(TableFile&)>& write) {
    TableResult written;
    const int error = WriteOutput(PosixFiles(), name, [&](File& file) {
        written = write(file);
        return written ? kWriteAbandoned : 0;
    });
    if (written) return written;
    if (error) return SystemError(error, name);
    return {};
}

}  // namespace

int RunPayersExport(const std::filesystem::path& csvFile, std::ostream& err) {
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

    const TableResult written = WriteExportFile(
        csvFile, [&](TableFile& file) { return WritePayersCsv(table, file, csvFile); });
    table.CloseTable(kSlot);
    if (written) {
        return Fail(err, "Плательщики не выгружены в файл " + CsvName(csvFile) + ". " +
                             TableMessage(*written));
    }
    return 0;
}

int RunPayersImport(const std::filesystem::path& csvFile, std::ostream& err) {
    std::string bytes;
    if (auto error = ReadCsvFile(csvFile, bytes)) {
        return Fail(err, "Не удалось прочитать файл " + TableMessage(*error));
    }
    const ParsedPayers parsed = ParsePayersCsv(bytes);
    if (parsed.error) {
        return Fail(err, "Файл " + CsvName(csvFile) + ", строка " +
                             std::to_string(parsed.error->line) + ": " + parsed.error->reason +
                             ". Файл не загружен, таблица плательщиков не изменена.");
    }

    DirectoryLock lock;
    if (auto error = LockPayerTable(lock)) {
        return Fail(err, *error + " Файл " + CsvName(csvFile) + " не загружен.");
    }
    DbfTable table;
    if (auto error = PreparePayerTable(table)) return Fail(err, *error);
    if (!HasPayerStructure(table, kSlot)) return Fail(err, WrongStructureMessage());
    const std::uint32_t count = table.Info(kSlot).recordCount;
    if (count + parsed.payers.size() > kMaxRecords) {
        return Fail(err, "В таблице плательщиков «" + std::string(kPayerTableName) + "» " +
                             std::to_string(count) + " записей, в файле " + CsvName(csvFile) + " " +
                             std::to_string(parsed.payers.size()) +
                             " плательщиков, а всего в таблице их может быть " +
                             std::to_string(kMaxRecords) +
                             "; файл не загружен, таблица не изменена.");
    }
    const std::string failed = "Загрузка из файла " + CsvName(csvFile) +
                               " прервана, таблица плательщиков осталась прежней. ";
    // The payers go into a copy of the table beside it, which replaces the table only when
    // whole: a failure or a kill at any point leaves the table as it was.
    if (auto error = table.BeginChange(kSlot)) return Fail(err, failed + TableMessage(*error));
    table.CollectWrites(kSlot);
    for (std::size_t i = 0; i < parsed.payers.size(); ++i) {
        std::optional<std::string> error = PayerBuffersToRecord(table, parsed.payers[i]);
        const auto n = static_cast<std::uint32_t>(count + i);
        if (!error) {
            if (auto written = table.WriteRecord(kSlot, static_cast<std::int32_t>(n))) {
                error = TableMessage(*written);
            }
        }
        if (error) return Fail(err, failed + *error);
        table.SetRecordCount(kSlot, n + 1);
    }
    TableResult result = table.UpdateHeader(kSlot);
    if (!result) result = table.CommitChange(kSlot);
    if (result) return Fail(err, failed + TableMessage(*result));
    return 0;
}

}  // namespace pko
