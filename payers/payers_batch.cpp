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

    const TableResult written = ReplaceExportFile(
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
    if (auto error = AppendPayers(table, parsed.payers)) {
        return Fail(err, "Файл " + CsvName(csvFile) + " не загружен. " + *error);
    }
    return 0;
}

}  // namespace pko
