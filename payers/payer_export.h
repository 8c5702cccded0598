#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "dbf/dbf_table.h"
#include "dbf/table_file.h"
#include "payers/payer_csv.h"
#include "payers/payer_structure.h"
#include "text/transcode_table.h"

namespace pko {

// The two kinds of CSV the payers are exported as: UTF-8 with commas, or what a Russian
// spreadsheet program opens with a double click, Windows-1251 with semicolons.
enum class PayerCsvDialect : std::uint8_t { kUtf8, kSpreadsheet };

// Writes CSV rows straight from the payer table's CP866 bytes. A value ends at its first NUL
// byte and loses its trailing blanks; it is put in double quotes, its quotes doubled, when it
// holds the separator, a double quote or a line break (the same bytes in every encoding
// here); rows end with CR LF. For a spreadsheet, a value that begins with "=", "+", "-", "@",
// a tab or a carriage return gets an apostrophe before it, so it opens as text, never as a
// formula (the import takes it off again, see StartsLikeAFormula).

class PayerCsvRows {
  public:
    explicit PayerCsvRows(PayerCsvDialect dialect);

    // The most bytes a row of values of `valueBytes` bytes in all, `valueCount` of them, can
    // take, with room for the four-byte stores Write makes.
    static std::size_t MostBytes(std::size_t valueBytes, std::size_t valueCount);

    // Writes the row of `values` (CP866) at `out`, which has room for MostBytes; returns the
    // end of what was written.
    char* Write(std::span<const std::string_view> values, char* out) const;

    // The header row: the column labels of the payer fields.
    std::string Header() const;

  private:
    char* WriteValue(std::string_view cp866, char* out) const;

    char separator_;
    bool guardFormulas_;
    TranscodeTable table_;  // the dialect's encoding, with the double quote doubled
};

// Writes the header row and then every record of the payer table open in `slot` of `table`
// into `csv`, in table order, reading the table's file `tableName` itself in large blocks.
// The table must have the payer structure (HasPayerStructure). Returns the failure of a read
// (naming the table) or a write (naming `csvName`).
Result WritePayerCsv(const DbfTable& table, int slot, const std::filesystem::path& tableName,
                     TableFile& csv, const std::filesystem::path& csvName, PayerCsvDialect dialect);

}  // namespace pko
