/*
 * Reads, replaces, appends and deletes payers in the open table, turning each failure into a
 * sentence on what was not done followed by the reason. Single records pass through the table's
 * one record buffer: ReadRecord fills it, the payer conversions take texts out or put them in, and
 * WriteRecord stores it, so these calls must stay in order. One payer is appended in place with a
 * rollback; many go through a copy that replaces the table at the commit.
 */
#include "payers/payer_operations.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dbf/table_info.h"

namespace pko {
namespace {

constexpr int kSlot = 0;

// An empty PayerResult means success, so the result made here always counts as a failure.
PayerResult Fail(const char* what, const std::string& reason) {
    return std::string(what) + " " + reason;
}

PayerResult FailAt(const char* what, const Failure& error) {
    return Fail(what, TableMessage(error));
}

PayerResult AppendRecords(DbfTable& table, std::span<const PayerRecord> payers,
                          const char* failedText) {
    if (auto error = RequirePayerStructure(table)) return Fail(failedText, *error);
    const std::uint32_t count = table.Info(kSlot).recordCount;
    if (count + payers.size() > kMaxRecords) {
        return Fail(failedText, "В таблице плательщиков «" + std::string(kPayerTableName) + "» " +
                                    std::to_string(count) + " записей, а всего их может быть " +
                                    std::to_string(kMaxRecords) + ".");
    }
    // The header on disk keeps the old count until every record is written: a failure on
    // the way leaves the former payers only.
    PayerResult failed;
    table.CollectWrites(kSlot);
    for (std::size_t i = 0; i < payers.size() && !failed; ++i) {
        // Records are numbered from 0: in a table of 5 the first new payer is number 5, and the
        // count in memory then becomes 6.
        const auto n = static_cast<std::uint32_t>(count + i);
        failed = PayerBuffersToRecord(table, payers[i]);
        if (failed) break;
        if (auto error = table.WriteRecord(kSlot, static_cast<std::int32_t>(n))) {
            failed = TableMessage(*error);
        }
        table.SetRecordCount(kSlot, n + 1);
    }
    if (!failed) {
        if (auto error = table.UpdateHeader(kSlot)) failed = TableMessage(*error);
    }
    // A failed header update is undone here too. The old count is set before UpdateHeader so that
    // the header receives it, and errors of the clean-up are dropped so that the caller gets the
    // first one.
    if (failed) {
        // Cut what was appended past the old count; if even that fails, the old count in the
        // header still hides it, and the next opening cuts it.
        static_cast<void>(table.WriteCollected(kSlot));
        table.SetRecordCount(kSlot, count);
        static_cast<void>(table.UpdateHeader(kSlot));
        return Fail(failedText, *failed);
    }
    return {};
}

}  // namespace

PayerResult RequirePayerStructure(const DbfTable& table) {
    if (HasPayerStructure(table, kSlot)) return {};
    return "Таблица плательщиков «" + std::string(kPayerTableName) +
           "» другой структуры: в ней нет десяти полей плательщика, поэтому её записи здесь "
           "не редактируются и не добавляются.";
}

PayerResult ReadPayer(DbfTable& table, std::int32_t n, PayerRecord& payer) {
    // On a failed read `payer` keeps what it held.
    if (auto error = table.ReadRecord(kSlot, n)) {
        return FailAt("Не удалось прочитать плательщика.", *error);
    }
    payer = RecordToPayerBuffers(table);
    return {};
}

PayerResult WritePayer(DbfTable& table, std::int32_t n, const PayerRecord& payer) {
    constexpr char kFailed[] = "Плательщик не сохранён.";
    if (auto error = RequirePayerStructure(table)) return Fail(kFailed, *error);
    // Read first, so that the record keeps whatever lies outside the ten fields.
    if (auto error = table.ReadRecord(kSlot, n)) return FailAt(kFailed, *error);
    // A text that cannot be converted ends the call here, with only the buffer changed and nothing
    // written to the record.
    if (auto error = PayerBuffersToRecord(table, payer)) return Fail(kFailed, *error);
    if (auto error = table.WriteRecord(kSlot, n)) return FailAt(kFailed, *error);
    return {};
}

PayerResult AppendPayers(DbfTable& table, std::span<const PayerRecord> payers) {
    PayerRecordBlocks records;
    for (const PayerRecord& payer : payers) {
        // All payers are converted before the table is touched, so one unsuitable character in the
        // last of them still adds none.
        if (auto error = records.Append(payer)) {
            return Fail("Плательщики не добавлены, таблица осталась прежней.", *error);
        }
    }
    return AppendPayers(table, records);
}

PayerResult AppendPayers(DbfTable& table, const PayerRecordBlocks& records) {
    constexpr char kFailed[] = "Плательщики не добавлены, таблица осталась прежней.";
    if (auto error = RequirePayerStructure(table)) return Fail(kFailed, *error);
    const std::uint32_t count = table.Info(kSlot).recordCount;
    // Checked before BeginChange, so a table without enough room is refused before a copy is
    // begun. Reaching exactly kMaxRecords is allowed.
    if (count + records.Count() > kMaxRecords) {
        return Fail(kFailed, "В таблице плательщиков «" + std::string(kPayerTableName) + "» " +
                                 std::to_string(count) + " записей, а всего их может быть " +
                                 std::to_string(kMaxRecords) + ".");
    }
    // The payers go into a copy of the table beside it, which replaces the table only when
    // whole: a failure or a kill at any point leaves the table as it was.
    if (auto error = table.BeginChange(kSlot)) return FailAt(kFailed, *error);
    const std::size_t length = table.Info(kSlot).recordLength;
    std::vector<char> widened;
    std::uint32_t n = count;
    for (const std::span<const char> block : records.Blocks()) {
        // The block lies in room that the next step of the loop fills again, so it must be written
        // within this pass.
        std::span<const char> written(block);
        // Another program's records may be longer than the ten fields: the rest stays NUL.
        if (length != PayerRecordBlocks::kRecordLength) {
            const std::size_t inBlock = block.size() / PayerRecordBlocks::kRecordLength;
            widened.assign(inBlock * length, '\0');
            for (std::size_t i = 0; i < inBlock; ++i) {
                std::copy_n(block.data() + i * PayerRecordBlocks::kRecordLength,
                            PayerRecordBlocks::kRecordLength, widened.data() + i * length);
            }
            written = widened;
        }
        if (auto error = table.WriteRecords(kSlot, n, written)) {
            // The count in memory has grown with the blocks already written, so it goes back to
            // the number of payers before the call.
            table.SetRecordCount(kSlot, count);
            return FailAt(kFailed, *error);
        }
        n += static_cast<std::uint32_t>(written.size() / length);
        table.SetRecordCount(kSlot, n);
    }
    // The new count must be in the copy's header before the commit puts the copy in the table's
    // place.
    if (auto error = table.UpdateHeader(kSlot)) {
        table.SetRecordCount(kSlot, count);
        return FailAt(kFailed, *error);
    }
    if (auto error = table.CommitChange(kSlot)) return FailAt(kFailed, *error);
    return {};
}

PayerResult AppendPayer(DbfTable& table, const PayerRecord& payer) {
    // A span over the single payer avoids both a container and the copy of the whole table that
    // AppendPayers makes.
    return AppendRecords(table, std::span(&payer, 1),
                         "Плательщик не добавлен, таблица осталась прежней.");
}

PayerResult DeletePayer(DbfTable& table, std::int32_t n) {
    // In a table of 5 the numbers 0 to 4 pass and 5 is refused. cmp_greater_equal compares by true
    // value, so -1 counts as less than 5 and needs the test of its own.
    if (n < 0 || std::cmp_greater_equal(n, table.Info(kSlot).recordCount)) {
        return Fail("Плательщик не удалён.", "Такого плательщика в таблице нет.");
    }
    if (auto error = table.DeleteRecords(kSlot, n, 1)) {
        return FailAt("Плательщик не удалён, таблица осталась прежней.", *error);
    }
    return {};
}

}  // namespace pko
