#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payers/payer_records.h"
#include "payers/payer_structure.h"
#include "text/csv_rows.h"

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
// It reads the whole text at once, through PayerCsvReader.
//
// `checkRow`, when given, is asked about each payer as its row is read: a reason it gives
// refuses the file at that row's line.
using PayerRowCheck = std::function<std::optional<std::string>(const PayerRecord& payer)>;
ParsedPayers ParsePayersCsv(std::string_view csv, const PayerRowCheck& checkRow = {});

// Whether a value beginning with `first` would run as a formula in a spreadsheet: "=", "+",
// "-", "@", a tab or a carriage return. The spreadsheet export puts an apostrophe before such
// a value; the import takes an apostrophe followed by one of them off again.
bool StartsLikeAFormula(char first);

// Reads a CSV file of payers as ParsePayersCsv does, in pieces as they come, so that a file
// is never held whole: each payer is handed to `take` as soon as its row is read. What it
// keeps is the row being read, at most kMaxRowBytes; a longer row refuses the file.
class PayerCsvReader {
  public:
    static constexpr std::size_t kMaxRowBytes = 64 * 1024;

    // Takes one payer (CP1251 texts, as ParsedPayers holds them) and the line its row starts
    // on. A reason returned refuses the file at that line: the checks of a payer's values,
    // and the limits of what is read, go here. The payer lives only for the call.
    using Take =
        std::function<std::optional<std::string>(const PayerRecord& payer, std::size_t line)>;
    // The same for the payer as the record the table will hold (see PayerRecordBlocks), for
    // a reader that keeps records: the texts are never made.
    using TakeRecord =
        std::function<std::optional<std::string>(const MadeRecord& record, std::size_t line)>;

    explicit PayerCsvReader(Take take);
    explicit PayerCsvReader(TakeRecord take);

    // The next bytes of the file, split anywhere. False once the file is refused.
    bool Feed(std::string_view bytes);
    // The end of the file. False when the file is refused.
    bool Finish();
    // Why the file was refused.
    const std::optional<PayerCsvError>& Error() const { return error_; }

  private:
    bool ReadRows(std::string_view text, bool more);
    bool Refuse(std::size_t line, std::string reason);
    bool CheckHeader(const std::vector<std::string_view>& fields, std::size_t line);
    bool TakeRow(const std::vector<std::string_view>& fields, std::size_t line);
    bool ConvertField(std::string_view value, std::size_t k, std::size_t at, std::size_t line);
    std::size_t ReadRowAtOnce(std::string_view rest, bool more);
    bool HandOver(std::size_t line);

    Take take_;
    TakeRecord takeRecord_;
    std::string pending_;  // the bytes of a row not yet read whole (the header's too)
    std::optional<CsvReader> rows_;
    char separator_ = ',';
    bool utf8_ = true;
    std::string headerLine_;  // for the refusal of a wrong header
    bool headerSeen_ = false;
    std::vector<std::string_view> fields_;
    // The record of the row being read, with room past it for a value converted in place
    // that turns out too long.
    std::vector<char> record_;
    // How long the text of each of its fields is.
    std::array<std::uint8_t, kPayerFieldCount> textLengths_{};
    std::string scratch_;  // for a value longer than that room
    std::string text_;     // a value converted the slow way
    std::optional<PayerCsvError> error_;
};

}  // namespace pko
