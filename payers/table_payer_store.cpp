/*
 * Serves the payer store calls from one table slot, handing most of them to the payer operations.
 * Failures come back as message text and an empty result means success. StoredName takes no record
 * number, so it depends on what the slot holds when it is called.
 */
#include "payers/table_payer_store.h"

#include <utility>

#include "dbf/table_error.h"
#include "payers/payer_operations.h"

namespace pko {
namespace {

constexpr int kSlot = 0;

}  // namespace

TablePayerStore::~TablePayerStore() { table_.CloseTable(kSlot); }

PayerResult TablePayerStore::ReadNames(TextBlock& names) {
    if (const Result failed = ReadPayerNames(table_, names)) {
        return "Не удалось прочитать таблицу плательщиков " + TableMessage(*failed);
    }
    return {};
}

PayerResult TablePayerStore::RequireChangeable() { return RequirePayerStructure(table_); }

PayerResult TablePayerStore::Read(std::int32_t n, PayerRecord& payer) {
    return ReadPayer(table_, n, payer);
}

// With three records, 0 to 2 are read, while 3 and -1 are refused before the table is touched. The
// name is taken from the slot, so the read has to come first.
PayerResult TablePayerStore::ReadName(std::int32_t n, std::string& name) {
    // An empty table reads as a record of spaces; that is no payer to take.
    const Result read = n >= 0 && std::cmp_less(n, table_.Info(kSlot).recordCount)
                            ? table_.ReadRecord(kSlot, n)
                            : Refusal(TableFault::kNoSuchRecord, kPayerTableName);
    if (read) return TableMessage(*read);
    name = CurrentPayerName(table_, kSlot);
    return {};
}

PayerWrite TablePayerStore::Write(std::int32_t n, const PayerRecord& payer) {
    return {WritePayer(table_, n, payer), std::nullopt};
}

PayerResult TablePayerStore::Append(const PayerRecord& payer) { return AppendPayer(table_, payer); }

PayerResult TablePayerStore::Delete(std::int32_t n) { return DeletePayer(table_, n); }

// Returns a string of its own, which later reads into the slot cannot change.
std::string TablePayerStore::StoredName() const { return std::string(table_.FieldView(kSlot, 1)); }

}  // namespace pko
