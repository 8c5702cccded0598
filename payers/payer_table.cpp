#include "payers/payer_table.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <span>
#include <system_error>
#include <vector>

#include "dbf/table_error.h"
#include "payers/records_to_clean.h"
#include "text/code_pages.h"

namespace pko {
namespace {

constexpr int kTableSlot = 0;
constexpr int kBackupSlot = 1;

PayerResult Fail(const TableError& error) { return TableMessage(error); }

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

PayerResult CreatePayerTable(DbfTable& table, std::optional<TextBlock>* names) {
    table.SetStructureFile(kPayerStructureFile);
    if (auto error = table.CreateTableFromList(kPayerTableName, PayerStructureLines())) {
        return Fail(*error);
    }
    if (auto error = table.OpenTable(kPayerTableName, kTableSlot)) return Fail(*error);
    if (names != nullptr) names->emplace();
    return {};
}

// Writes the records `dirty` of the backup in slot 1 into the table in slot 0, field by
// field. The others are left alone, since this would not change them: a table cleaned at
// the last opening then costs no writes. Before the first record is changed the backup is
// made sure to be on the disk, so the table can be restored from it whatever happens to the
// rewrite.
TableResult CopyBackRecords(DbfTable& table, const std::vector<std::uint32_t>& dirty) {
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

PayerResult RebuildPayerTable(DbfTable& table, const std::vector<std::uint32_t>& dirty) {
    if (auto error = table.OpenTable(kPayerBackupName, kBackupSlot)) return Fail(*error);
    TableResult result;
    if (table.Info(kBackupSlot).recordCount > 0 && OnlyCharacterFields(table, kBackupSlot)) {
        result = CopyBackRecords(table, dirty);
    }
    table.CloseTable(kBackupSlot);
    if (result)
        return "Таблица плательщиков не переписана, её прежний вид сохранён в «" +
               std::string(kPayerBackupName) + "». " + TableMessage(*result);
    // Reopened so that the slot starts again from a clean current record.
    table.CloseTable(kTableSlot);
    if (auto error = table.OpenTable(kPayerTableName, kTableSlot)) return Fail(*error);
    return {};
}

// Cuts what an unfinished change left after the records the header counts; the end byte
// follows them again.
PayerResult RepairPayerTable(DbfTable& table) {
    if (auto error = table.UpdateHeader(kTableSlot)) return Fail(*error);
    if (auto error = table.SyncTable(kTableSlot)) return Fail(*error);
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

PayerResult OpenExistingTable(DbfTable& table, std::optional<TextBlock>* names) {
    if (auto error = table.OpenTable(kPayerTableName, kTableSlot)) return Fail(*error);
    if (!table.SizeMatchesHeader(kTableSlot)) return RepairPayerTable(table);
    RecordsToClean dirty(table.Info(kTableSlot), table.Fields(kTableSlot));
    TextBlock* gathered = names != nullptr ? &names->emplace() : nullptr;
    table.CloseTable(kTableSlot);
    // The copy reads the table once for everything: the records are checked and the names
    // gathered as it goes. A cleaning keeps the texts, names included. Slot 0, closed, keeps
    // the descriptors of the table for AppendPayerNames.
    if (gathered != nullptr) gathered->Reserve(table.Info(kTableSlot).recordCount);
    const auto look = [&](std::uint32_t first, std::span<const char> records) {
        dirty.Look(first, records);
        if (gathered != nullptr) AppendPayerNames(table, records, *gathered);
    };
    if (table.CopyTableFile(kPayerTableName, kPayerBackupName, look) != 0) {
        return "Не удалось сделать копию таблицы плательщиков в «" + std::string(kPayerBackupName) +
               "», таблица не открыта. " + TableMessage(*table.LastTableFailure());
    }
    if (auto error = table.OpenTable(kPayerTableName, kTableSlot)) return Fail(*error);
    return RebuildPayerTable(table, dirty.Found());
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

std::string TableMessage(const TableError& error) {
    std::string message = "«" + error.file.generic_string() + "»: " + error.reason + ".";
    if (error.record) {
        message += " Запись прервалась на плательщике № " + std::to_string(*error.record + 1) + ".";
    }
    return message;
}

PayerResult LockPayerTable(DirectoryLock& lock, std::chrono::milliseconds patience) {
    if (auto error = EnsurePayerDirectory()) return error;
    int errorNumber = 0;
    switch (lock.Take(kPayerDirectory, patience, errorNumber)) {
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
           "»: " + SystemError(errorNumber, kPayerDirectory).reason + ".";
}

PayerResult PreparePayerTable(DbfTable& table, std::optional<TextBlock>* names) {
    if (names != nullptr) names->reset();
    if (auto error = EnsurePayerDirectory()) return error;
    std::error_code error;
    const bool found = std::filesystem::exists(kPayerTableName, error);
    PayerResult result = found ? OpenExistingTable(table, names) : CreatePayerTable(table, names);
    if (result) {
        table.CloseTable(kTableSlot);
        if (names != nullptr) names->reset();
    }
    return result;
}

TableResult ReadPayerNames(DbfTable& table, TextBlock& names) {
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
