#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "payers/payer_structure.h"

namespace pko {

// Payers as CSV: a header row of the ten column labels (the edit dialog's, with the two
// unlabelled bank lines as "Банк 2" and "Банк 3"), then one row per payer.

// The header row, ended by CR LF.
std::string PayerCsvHeader();

// Why a CSV file of payers was refused: the line (from 1) its first bad row starts on, and
// the reason in Russian (UTF-8).
struct PayerCsvError {
    std::size_t line = 0;
    std::string reason;
};

struct ParsedPayers {
    std::vector<PayerRecord> payers;     // CP1251 texts that CP866 holds, each within its field
    std::optional<PayerCsvError> error;  // set: the whole file is refused, `payers` is empty
};

// Reads a CSV file of payers as a spreadsheet or pko saves it, told apart from the header
// row: UTF-8 after a byte order mark or when the header is valid UTF-8, else Windows-1251;
// ';' between values when the header holds more of them than commas, else ','. The byte
// order mark is skipped; the first row must be the header (a refusal names the separator
// and encoding found); empty lines
// are skipped; a row may have fewer than ten values (the rest are empty) but not more.
// Typographic quotes, dashes, the ellipsis and the no-break space become their plain forms,
// as in the edit dialog. A value then too long for its field, malformed UTF-8, a NUL or a
// character CP866 cannot hold refuses the file; a value may fill its field less one
// character, as in the edit dialog.
//
// `checkRow`, when given, is asked about each payer as its row is read: a reason it gives
// refuses the file at that row's line.
using PayerRowCheck = std::function<std::optional<std::string>(const PayerRecord& payer)>;
ParsedPayers ParsePayersCsv(std::string_view csv, const PayerRowCheck& checkRow = {});

}  // namespace pko
