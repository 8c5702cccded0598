#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payers/payer_export.h"
#include "payers/payer_records.h"
#include "payers/payer_structure.h"

namespace pko {

// `pko --payers-export FILE.csv [--excel]`: writes every payer of the payer table, in table
// order, to the CSV file (replacing it only when written whole), each value without its
// trailing NUL bytes and blanks, in `dialect`. Returns 0, or 1 after a Russian message
// (UTF-8) naming the file and the reason on `err`; the table is only read.
int RunPayersExport(const std::filesystem::path& csvFile, std::ostream& err,
                    PayerCsvDialect dialect = PayerCsvDialect::kUtf8);

// Every payer of the folder's payer table, in table order, appended to `payers`; none when
// there is no table. The Russian sentence of a failure (no such table is none).
std::optional<std::string> ReadTablePayers(std::vector<PayerRecord>& payers);

// The largest CSV file of payers the import reads, far beyond what the 65,535 payers of a
// full table take in any encoding; a larger file is refused without being read.
inline constexpr std::uint64_t kMaxPayerCsvBytes = std::uint64_t{256} << 20;

// `pko --payers-import FILE.csv [--force]`: appends the payers of the CSV file to the payer
// table. The whole file is checked first: a bad line refuses it, with the number of the first
// bad line, the field and the fault, and nothing is written, not even the directory "attr".
// The file is read as it comes (a pipe too), held only as the records it adds; one past
// kMaxPayerCsvBytes, or with more payers than a table holds, is refused as soon as that
// shows. Each payer's numbers are checked as ImportedPayerFault does; `force` lets in what
// only "Ввести" would question. Then the table is made ready as the payer list makes it
// (created with "attr" and its structure file when missing, else backed up and rewritten) and
// the payers are appended; `out`, when given, is told how many were added and how many of
// them the table already held (the same name and ИНН). Returns 0, or 1 after a message on
// `err`.
int RunPayersImport(const std::filesystem::path& csvFile, std::ostream& err, bool force = false,
                    std::ostream* out = nullptr);

// The reading and checking of RunPayersImport alone, into `records`: empty, or the message
// of the refusal, which ends saying that the file was not loaded and `untouched` (what stays
// as it was, e.g. "таблица плательщиков не изменена").
std::optional<std::string> ReadPayerCsvFile(const std::filesystem::path& csvFile, bool force,
                                            PayerRecordBlocks& records, std::string_view untouched);

// Writes `payers` (CP1251) to the CSV file as RunPayersExport writes the table's: the same
// header, values, quoting and output rules. Returns 0, or 1 after a message on `err`.
int WritePayersCsvFile(std::span<const PayerRecord> payers, const std::filesystem::path& csvFile,
                       std::ostream& err, PayerCsvDialect dialect = PayerCsvDialect::kUtf8);

}  // namespace pko
