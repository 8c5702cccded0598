#include "payers/payer_table.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "dbf/table_error.h"
#include "dbf/table_header.h"
#include "io/safe_replace.h"
#include "payers/records_to_clean.h"
#include "payers/rescue_copy.h"
#include "text/code_pages.h"

namespace pko {
namespace {

constexpr int kTableSlot = 0;
constexpr int kBackupSlot = 1;

PayerResult Fail(const Failure& error) { return TableMessage(error); }

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

PayerResult EnsurePayerDirectory() {
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(kPayerDirectory, error))) return {};
    if (std::filesystem::create_directory(kPayerDirectory, error) || !error) return {};
    return "Не удалось создать папку «" + std::string(kPayerDirectory) +
           "»: " + SystemError(error.value(), kPayerDirectory).reason;
}

bool OnlyCharacterFields(const DbfTable& table, int slot) {
    const auto fields = table.Fields(slot);
    return std::all_of(fields.begin(), fields.end(),
                       [](const FieldDescriptor& field) { return field.type == 'C'; });
}

PayerResult CreatePayerTable(DbfTable& table, const PayerTableFiles& files,
                             std::optional<TextBlock>* names) {
    table.SetStructureFile(kPayerStructureFile);
    if (auto error = table.CreateTableFromList(files.table, PayerStructureLines())) {
        return Fail(*error);
    }
    if (auto error = table.OpenTable(files.table, kTableSlot)) return Fail(*error);
    if (names != nullptr) names->emplace();
    return {};
}

// Writes the records `dirty` of the backup in slot 1 into the table in slot 0, field by
// field. The others are left alone, since this would not change them: a table cleaned at
// the last opening then costs no writes. Before the first record is changed the backup is
// made sure to be on the disk, so the table can be restored from it whatever happens to the
// rewrite.
Result CopyBackRecords(DbfTable& table, const std::vector<std::uint32_t>& dirty) {
    const std::uint32_t count = table.Info(kBackupSlot).recordCount;
    const int fieldCount = table.Info(kBackupSlot).fieldCount;
    if (!dirty.empty()) {
        if (auto error = table.SyncTable(kBackupSlot)) return error;
    }
    table.CollectWrites(kTableSlot);
    for (const std::uint32_t j : dirty) {
        const auto n = static_cast<std::int32_t>(j);
        if (auto error = table.ReadRecord(kBackupSlot, n)) return error;
        for (int i = 1; i <= fieldCount; ++i) {
            table.SetField(kTableSlot, i, table.FieldView(kBackupSlot, i));
        }
        if (auto error = table.WriteRecord(kTableSlot, n)) return error;
    }
    if (auto error = table.WriteCollected(kTableSlot)) return error;
    table.SetRecordCount(kTableSlot, count);
    return table.UpdateHeader(kTableSlot);
}

PayerResult RebuildPayerTable(DbfTable& table, const PayerTableFiles& files,
                              const std::vector<std::uint32_t>& dirty) {
    if (auto error = table.OpenTable(files.backup, kBackupSlot)) return Fail(*error);
    Result result;
    if (table.Info(kBackupSlot).recordCount > 0 && OnlyCharacterFields(table, kBackupSlot)) {
        result = CopyBackRecords(table, dirty);
    }
    table.CloseTable(kBackupSlot);
    if (result)
        return "Таблица плательщиков не переписана, её прежний вид сохранён в «" +
               files.backup.generic_string() + "». " + TableMessage(*result);
    // Reopened so that the slot starts again from a clean current record.
    table.CloseTable(kTableSlot);
    if (auto error = table.OpenTable(files.table, kTableSlot)) return Fail(*error);
    return {};
}

std::string RecordWord(std::uint64_t count) {
    const std::uint64_t lastTwo = count % 100;
    const std::uint64_t last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14) return "записей";
    if (last == 1) return "запись";
    if (last >= 2 && last <= 4) return "записи";
    return "записей";
}

// What lies past the records the header counts, for the user: whole records and a part of one.
std::string WhatLayPastTheCount(const TableInfo& info, std::uint64_t size) {
    const std::uint64_t past = size - RecordOffset(info, info.recordCount);
    const std::uint64_t whole = past / info.recordLength;
    // The end byte after the records is no part of a record.
    const bool part =
        past % info.recordLength > 1 || (past % info.recordLength == 1 && info.recordLength == 1);
    std::string text = std::to_string(whole) + " " + RecordWord(whole);
    if (part) text += " и часть записи";
    return text;
}

// Cuts what an unfinished change left after the records the header counts; the end byte
// follows them again. Anything to cut is first copied whole to a rescue file.
PayerResult RepairPayerTable(DbfTable& table, const PayerTableFiles& files,
                             const PrepareOptions& options) {
    const TableInfo info = table.Info(kTableSlot);
    const std::uint64_t size = table.OpenedSize(kTableSlot);
    const bool cuts = size > RecordOffset(info, info.recordCount) + 1;
    std::filesystem::path rescue;
    if (cuts) {
        const std::tm now = options.now ? options.now() : LocalNow();
        if (auto error = MakeRescueCopy(PosixFiles(), files.table, now, rescue)) {
            return "Таблица плательщиков «" + files.table.generic_string() +
                   "» длиннее, чем говорит её заголовок, но её копию сделать не удалось, "
                   "поэтому таблица не открыта и не изменена. " +
                   TableMessage(*error);
        }
    }
    if (auto error = table.UpdateHeader(kTableSlot)) return Fail(*error);
    if (auto error = table.SyncTable(kTableSlot)) return Fail(*error);
    if (cuts && options.notice != nullptr) {
        *options.notice =
            "Заголовок таблицы плательщиков «" + files.table.generic_string() +
            "» считает записей: " + std::to_string(info.recordCount) + ", а за ними в файле ещё " +
            WhatLayPastTheCount(info, size) + ". Файл сохранён целиком в «" +
            rescue.generic_string() +
            "», затем лишнее отрезано: в таблице записей: " + std::to_string(info.recordCount) +
            ".";
    }
    return {};
}

// Adds field 1 of each record in `records` (records of the table whose descriptors slot 0
// holds) to `names`.
void AppendPayerNames(const DbfTable& table, std::span<const char> records, TextBlock& names) {
    const std::size_t length = table.Info(kTableSlot).recordLength;
    for (std::size_t at = 0; at + length <= records.size(); at += length) {
        names.Append(table.RecordField(kTableSlot, 1, records.subspan(at, length)));
    }
}

PayerResult OpenExistingTable(DbfTable& table, const PayerTableFiles& files,
                              const PrepareOptions& options) {
    if (auto error = table.OpenTable(files.table, kTableSlot)) return Fail(*error);
    if (options.accept) {
        if (auto refused = options.accept(table)) return refused;
    }
    if (!table.SizeMatchesHeader(kTableSlot)) return RepairPayerTable(table, files, options);
    RecordsToClean dirty(table.Info(kTableSlot), table.Fields(kTableSlot));
    TextBlock* gathered = options.names != nullptr ? &options.names->emplace() : nullptr;
    table.CloseTable(kTableSlot);
    // The copy reads the table once for everything: the records are checked and the names
    // gathered as it goes. A cleaning keeps the texts, names included. Slot 0, closed, keeps
    // the descriptors of the table for AppendPayerNames.
    if (gathered != nullptr) gathered->Reserve(table.Info(kTableSlot).recordCount);
    const auto look = [&](std::uint32_t first, std::span<const char> records) {
        dirty.Look(first, records);
        if (gathered != nullptr) AppendPayerNames(table, records, *gathered);
    };
    if (table.CopyTableFile(files.table, files.backup, look) != 0) {
        return "Не удалось сделать копию таблицы плательщиков в «" + files.backup.generic_string() +
               "», таблица не открыта. " + TableMessage(*table.LastTableFailure());
    }
    if (auto error = table.OpenTable(files.table, kTableSlot)) return Fail(*error);
    return RebuildPayerTable(table, files, dirty.Found());
}

// The new files of changes that a killed process never finished; only the holder of the lock
// writes them, so once it is taken none of them is in use.
void RemoveLeftTemporaries() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kPayerDirectory, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".tmp")) continue;
        for (const char* file : {kPayerTableName, kPayerBackupName, kPayerStructureFile}) {
            const std::string prefix = "." + std::filesystem::path(file).filename().string() + ".";
            if (name.starts_with(prefix)) std::filesystem::remove(entry.path(), error);
        }
    }
}

}  // namespace

std::string TableMessage(const Failure& failure) {
    std::string message = "«" + failure.file.generic_string() + "»: " + failure.reason + ".";
    if (failure.record) {
        message +=
            " Запись прервалась на плательщике № " + std::to_string(*failure.record + 1) + ".";
    }
    return message;
}

PayerResult LockPayerTable(DirectoryLock& lock, std::chrono::milliseconds patience) {
    if (auto error = EnsurePayerDirectory()) return error;
    Result failure;
    switch (lock.Take(kPayerDirectory, patience, failure)) {
        case DirectoryLock::Outcome::kTaken:
            RemoveLeftTemporaries();
            return {};
        case DirectoryLock::Outcome::kBusy:
            return std::string(kPayerTableBusy) +
                   ": её сейчас меняет другое окно или команда pko. Попробуйте позже.";
        case DirectoryLock::Outcome::kFailed:
            break;
    }
    return "Не удалось занять таблицу плательщиков в папке «" + std::string(kPayerDirectory) +
           "»: " + failure->reason + ".";
}

PayerTableFiles ResolvePayerTableFiles() {
    PayerTableFiles files{kPayerTableName, kPayerBackupName};
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(kPayerTableName, error))) {
        return files;
    }
    std::filesystem::path target = std::filesystem::canonical(kPayerTableName, error);
    if (error.value() == ENOENT) {
        // A link to a table not made yet: it is made where the link points.
        target = std::filesystem::read_symlink(kPayerTableName, error);
        if (!error && target.is_relative())
            target = std::filesystem::path(kPayerDirectory) / target;
        if (!error) target = std::filesystem::weakly_canonical(target, error);
    }
    // A link that cannot be followed (a loop) stays the name: opening it says why.
    if (error) return files;
    files.table = target;
    files.backup = DirectoryOf(target) / ("~" + target.filename().string());
    return files;
}

PayerResult PreparePayerTable(DbfTable& table, std::optional<TextBlock>* names) {
    PrepareOptions options;
    options.names = names;
    return PreparePayerTable(table, options);
}

PayerResult PreparePayerTable(DbfTable& table, const PrepareOptions& options) {
    if (options.names != nullptr) options.names->reset();
    if (options.notice != nullptr) options.notice->clear();
    if (auto error = EnsurePayerDirectory()) return error;
    const PayerTableFiles files = ResolvePayerTableFiles();
    std::error_code error;
    // A link that leads nowhere is no missing table: it is opened, and the reason shown.
    const bool found =
        std::filesystem::exists(files.table, error) ||
        std::filesystem::is_symlink(std::filesystem::symlink_status(files.table, error));
    PayerResult result = found ? OpenExistingTable(table, files, options)
                               : CreatePayerTable(table, files, options.names);
    if (result) {
        table.CloseTable(kTableSlot);
        if (options.names != nullptr) options.names->reset();
    }
    return result;
}

Result ReadPayerNames(DbfTable& table, TextBlock& names) {
    names.Clear();
    names.Reserve(table.Info(kTableSlot).recordCount);
    return table.ReadRecords(kTableSlot, [&](std::uint32_t, std::span<const char> records) {
        AppendPayerNames(table, records, names);
    });
}

PayerRecord RecordToPayerBuffers(const DbfTable& table) {
    PayerRecord payer;
    for (std::size_t k = 0; k < kPayerFields.size(); ++k) {
        std::string text = table.GetField(kTableSlot, static_cast<int>(k + 1));
        if (text.size() >= kPayerFields[k].length) text.resize(kPayerFields[k].length - 1u);
        payer.fields[k] = OemToAnsiText(text);
    }
    return payer;
}

PayerResult PayerBuffersToRecord(DbfTable& table, const PayerRecord& payer) {
    std::array<std::string, kPayerFieldCount> oem;
    for (std::size_t k = 0; k < kPayerFields.size(); ++k) {
        CodePageResult converted = AnsiToOemText(payer.fields[k]);
        if (!converted.Ok()) {
            return "В поле «" + std::string(kPayerFields[k].csvLabel) + "» есть знак «" +
                   Cp1251ToUtf8(payer.fields[k].substr(*converted.firstFailure, 1)) +
                   "», которого нет в кодировке таблицы плательщиков (CP866).";
        }
        oem[k] = std::move(converted.text);
    }
    for (std::size_t k = 0; k < oem.size(); ++k) {
        table.SetField(kTableSlot, static_cast<int>(k + 1), oem[k]);
    }
    return {};
}

std::string CurrentPayerName(const DbfTable& table, int slot) {
    return OemToAnsiText(table.FieldView(slot, 1));
}

}  // namespace pko
