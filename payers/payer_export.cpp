/*
 * Streams the payer table into CSV in large blocks, re-encoding each CP866 value as it is copied.
 * WritePayerCsv reads the table's file itself, works out where each field lies in a record and
 * hands views of one record at a time to PayerCsvRows, which appends a row to the output buffer.
 * That buffer goes to the CSV file once it reaches its block size. PayerCsvRows checks no bounds,
 * so its caller must provide the room MostBytes names. The header row takes the same path as the
 * data and is encoded and quoted alike.
 */
#include "payers/payer_export.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dbf/table_error.h"
#include "text/code_pages.h"

namespace pko {
namespace {

// The bytes that make a value quoted: the separator, a quote, a line break.
std::array<bool, 256> QuotedBy(char separator) {
    std::array<bool, 256> quotes{};
    for (const char c : {separator, '"', '\r', '\n'}) quotes[static_cast<unsigned char>(c)] = true;
    return quotes;
}

// Each table is built once, at its first use. Any separator other than the comma gets the
// semicolon's table, so a new separator needs a table of its own here.
const std::array<bool, 256>& QuotesFor(char separator) {
    static const auto comma = QuotedBy(',');
    static const auto semicolon = QuotedBy(';');
    return separator == ',' ? comma : semicolon;
}

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

}  // namespace

PayerCsvRows::PayerCsvRows(PayerCsvDialect dialect)
    : separator_(dialect == PayerCsvDialect::kUtf8 ? ',' : ';'),
      guardFormulas_(dialect == PayerCsvDialect::kSpreadsheet),
      table_(dialect == PayerCsvDialect::kUtf8 ? Cp866ToUtf8Table() : Cp866ToCp1251Table()) {
    // With the doubled quote as an ordinary two-byte entry, the loop in WriteValue needs no branch
    // for it.
    table_['"'] = EncodedCharacter{{'"', '"', 0, 0}, 2};
}

std::size_t PayerCsvRows::MostBytes(std::size_t valueBytes, std::size_t valueCount) {
    // Three bytes per byte at most (a quote doubled takes two), two quotes, an apostrophe and
    // a separator per value, CR LF, and what the last four-byte store writes past the end.
    return 3 * valueBytes + 4 * valueCount + 2 + 3;
}

char* PayerCsvRows::WriteValue(std::string_view cp866, char* out) const {
    if (const void* nul = std::memchr(cp866.data(), '\0', cp866.size())) {
        cp866 =
            cp866.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - cp866.data()));
    }
    while (!cp866.empty() && cp866.back() == ' ') cp866.remove_suffix(1);

    // One pass: encoded one byte further on, a quote doubled, while looking for what asks for
    // quotes; then the quotes are put around it, or it moves back by that byte.
    const bool* quotes = QuotesFor(separator_).data();
    const EncodedCharacter* table = table_.data();
    bool quoted = false;
    // Byte 0 stays free for an opening quote. With a comma as separator, a,b lands in bytes 1 to
    // 3, the quotes go to bytes 0 and 4, and out + 5 is returned; ab lands in bytes 1 and 2, moves
    // back to 0 and 1, and out + 2 is returned.
    char* end = out + 1;
    // A spreadsheet would run a value that starts like a formula; the apostrophe keeps it text.
    if (guardFormulas_ && !cp866.empty() && StartsLikeAFormula(cp866.front())) *end++ = '\'';
    for (const char c : cp866) {
        const auto byte = static_cast<unsigned char>(c);
        quoted |= quotes[byte];
        // Four bytes are stored whatever the character's length, but the end advances by that
        // length only, so the next store overwrites the surplus.
        std::memcpy(end, table[byte].bytes.data(), sizeof(EncodedCharacter::bytes));
        end += table[byte].length;
    }
    if (quoted) {
        *out = '"';
        *end++ = '"';
        return end;
    }
    // Source and target overlap, hence memmove. An empty value moves nothing and returns out
    // itself.
    std::memmove(out, out + 1, static_cast<std::size_t>(end - out - 1));
    return end - 1;
}

char* PayerCsvRows::Write(std::span<const std::string_view> values, char* out) const {
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k > 0) *out++ = separator_;
        out = WriteValue(values[k], out);
    }
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

std::string PayerCsvRows::Header() const {
    std::array<std::string, kPayerFieldCount> labels;
    std::array<std::string_view, kPayerFieldCount> values;
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        // The labels are Cyrillic that CP866 holds.
        labels[k] = AnsiToOemText(Utf8ToCp1251(kPayerFields[k].csvLabel).text).text;
        values[k] = labels[k];
        bytes += labels[k].size();
    }
    std::string header(MostBytes(bytes, values.size()), '\0');
    // Allocated for the worst case, then cut to the end Write returned.
    header.resize(static_cast<std::size_t>(Write(values, header.data()) - header.data()));
    return header;
}

Result WritePayerCsv(const DbfTable& table, int slot, const std::filesystem::path& tableName,
                     TableFile& csv, const std::filesystem::path& csvName,
                     PayerCsvDialect dialect) {
    const TableInfo& info = table.Info(slot);
    const auto fields = table.Fields(slot);
    // Fields lie one after another without gaps: lengths 10 and 20 would give offsets 1, 11 and
    // then 31.
    std::array<std::size_t, kPayerFieldCount> offsets{};
    std::size_t offset = 1;  // after the deletion flag
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        offsets[k] = offset;
        offset += fields[k].length;
    }

    std::unique_ptr<TableFile> file;
    if (Result failed = PosixFiles().Open(tableName, FileAccess::kRead, file)) {
        return SystemError(failed.Code(), tableName);
    }
    if (Result failed = file->Seek(info.headerLength)) return SystemError(failed.Code(), tableName);

    const PayerCsvRows rows(dialect);
    const std::size_t recordLength = info.recordLength;
    // Whole records only, so none is split between two reads; a record longer than the block is
    // still read, one at a time.
    const std::size_t perRead = std::max<std::size_t>(1, kReadBlock / recordLength);
    std::vector<char> records(perRead * recordLength);
    // A flush follows any row that reaches kWriteBlock, so each new row starts below that mark and
    // the extra MostBytes holds it entirely.
    std::vector<char> out(kWriteBlock + PayerCsvRows::MostBytes(recordLength, kPayerFieldCount));
    const std::string header = rows.Header();
    char* end = std::copy(header.begin(), header.end(), out.data());
    const auto flush = [&]() -> Result {
        const std::span<const char> block(out.data(), static_cast<std::size_t>(end - out.data()));
        if (Result failed = csv.Write(block)) return SystemError(failed.Code(), csvName);
        end = out.data();
        return {};
    };

    std::array<std::string_view, kPayerFieldCount> values;
    for (std::uint32_t done = 0; done < info.recordCount;) {
        const std::size_t count = std::min<std::size_t>(perRead, info.recordCount - done);
        const std::span<char> block(records.data(), count * recordLength);
        std::size_t got = 0;
        if (Result failed = file->Read(block, got)) return SystemError(failed.Code(), tableName);
        // A short read means the file holds fewer records than its header counts; the export stops
        // there, and blocks already written stay in the CSV.
        if (got < block.size()) return Refusal(TableFault::kRecordsPastEnd, tableName);
        for (const char* record = block.data(); record < block.data() + block.size();
             record += recordLength) {
            for (std::size_t k = 0; k < values.size(); ++k) {
                // These views point into the read buffer, so the row must be written before the
                // next Read overwrites it.
                values[k] = std::string_view(record + offsets[k], fields[k].length);
            }
            end = rows.Write(values, end);
            if (end - out.data() >= static_cast<std::ptrdiff_t>(kWriteBlock)) {
                if (auto error = flush()) return error;
            }
        }
        done += static_cast<std::uint32_t>(count);
    }
    // Writes the remainder; for a table without records that is the header row alone.
    return flush();
}

}  // namespace pko
