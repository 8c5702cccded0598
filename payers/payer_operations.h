#pragma once

#include <cstdint>
#include <span>

#include "dbf/dbf_table.h"
#include "payers/payer_records.h"
#include "payers/payer_structure.h"
#include "payers/payer_table.h"

namespace pko {

// The changes of the payer table open in slot 0 of `table` (see PreparePayerTable), one
// home for the dialogs, the import and the tests. Each fails with a Russian message naming
// the file and the reason; the texts are CP1251, each within what the edit dialog takes.

// Fails for a table without the payer fields (another program's table is listed only).
[[nodiscard]] PayerResult RequirePayerStructure(const DbfTable& table);

// Payer n's ten fields as the edit dialog shows them (see RecordToPayerBuffers).
[[nodiscard]] PayerResult ReadPayer(DbfTable& table, std::int32_t n, PayerRecord& payer);

// Replaces payer n; the record count stays.
[[nodiscard]] PayerResult WritePayer(DbfTable& table, std::int32_t n, const PayerRecord& payer);

// Appends `payers` after the last record and counts them in the header. AppendPayers builds
// the longer table beside the old one and renames it over, so a failure or a kill leaves the
// former table; AppendPayer writes the one record in place, the header's count last, so the
// table keeps its former payers when a write fails.
[[nodiscard]] PayerResult AppendPayers(DbfTable& table, std::span<const PayerRecord> payers);
// The same for payers already made into records, as an import gathers them.
[[nodiscard]] PayerResult AppendPayers(DbfTable& table, const PayerRecordBlocks& records);
[[nodiscard]] PayerResult AppendPayer(DbfTable& table, const PayerRecord& payer);

// Removes payer n; the later ones move down by one.
[[nodiscard]] PayerResult DeletePayer(DbfTable& table, std::int32_t n);

}  // namespace pko
