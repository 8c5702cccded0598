#include "payers/payers_batch.h"

#include <array>
#include <string>
#include <system_error>

#include "dbf/dbf_table.h"
#include "dbf/replace_file.h"
#include "dbf/table_error.h"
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

// UTF-8 for each CP866 byte, through the same tables the dialogs use.
const std::array<std::string, 256>& Cp866ToUtf8() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> utf8;
        for (std::size_t b = 0; b < utf8.size(); ++b) {
            utf8[b] = Cp1251ToUtf8(OemToAnsiText(std::string(1, static_cast<char>(b))));
        }
        return utf8;
    }();
    return table;
}

void AppendUtf8(std::string& utf8, std::string_view cp866) {
    const auto& table = Cp866ToUtf8();
    for (const char c : cp866) utf8 += table[static_cast<unsigned char>(c)];
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
    return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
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

}  // namespace

int RunPayersExport(const std::filesystem::path& csvFile, std::ostream& err) {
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

    const std::uint32_t count = table.Info(kSlot).recordCount;
    std::string csv = PayerCsvHeader();
    csv.reserve(csv.size() + std::size_t{count} * table.Info(kSlot).recordLength);
    std::array<std::string, kPayerFieldCount> values;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (auto error = table.ReadRecord(kSlot, static_cast<std::int32_t>(n))) {
            return Fail(err, "Не удалось прочитать таблицу плательщиков " + TableMessage(*error));
        }
        for (std::size_t k = 0; k < values.size(); ++k) {
            values[k].clear();
            AppendUtf8(values[k],
                       WithoutTrailingBlanks(table.GetField(kSlot, static_cast<int>(k + 1))));
        }
        AppendCsvRow(csv, values);
    }
    table.CloseTable(kSlot);

    const TableResult written =
        ReplaceFile(PosixFiles(), csvFile, [&](TableFile& file) -> TableResult {
            if (int error = file.Write(csv)) return SystemError(error, csvFile);
            return {};
        });
    if (written) return Fail(err, "Не удалось записать файл " + TableMessage(*written));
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
