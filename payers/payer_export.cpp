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

// What a byte asks of a value: quoting (the separator, a quote, a line break) or a table
// look-up (no ASCII). A value that asks neither is copied as it is.
enum ByteNeeds : std::uint8_t { kCopy = 0, kQuotes = 1, kLookUp = 2 };

std::array<std::uint8_t, 256> ByteNeedsOf(char separator) {
    std::array<std::uint8_t, 256> needs{};
    for (std::size_t byte = 0x80; byte < needs.size(); ++byte) needs[byte] = kLookUp;
    for (const char c : {separator, '"', '\r', '\n'})
        needs[static_cast<unsigned char>(c)] = kQuotes;
    return needs;
}

const std::array<std::uint8_t, 256>& NeedsFor(char separator) {
    static const auto comma = ByteNeedsOf(',');
    static const auto semicolon = ByteNeedsOf(';');
    return separator == ',' ? comma : semicolon;
}

// The character of every byte is at most three bytes, stored four at a time.
char* Encode(std::string_view cp866, const TranscodeTable& table, char* out) {
    for (const char c : cp866) {
        const EncodedCharacter& character = table[static_cast<unsigned char>(c)];
        std::memcpy(out, character.bytes.data(), character.bytes.size());
        out += character.length;
    }
    return out;
}

constexpr std::size_t kReadBlock = std::size_t{1} << 20;
constexpr std::size_t kWriteBlock = std::size_t{1} << 20;

}  // namespace

PayerCsvRows::PayerCsvRows(PayerCsvDialect dialect)
    : separator_(dialect == PayerCsvDialect::kUtf8 ? ',' : ';'),
      plain_(dialect == PayerCsvDialect::kUtf8 ? Cp866ToUtf8Table() : Cp866ToCp1251Table()),
      quoted_(plain_) {
    quoted_['"'] = EncodedCharacter{{'"', '"', 0, 0}, 2};
}

std::size_t PayerCsvRows::MostBytes(std::size_t valueBytes, std::size_t valueCount) {
    // Three bytes per byte at most (a quote doubled takes two), two quotes and a separator
    // per value, CR LF, and what the last four-byte store writes past the end.
    return 3 * valueBytes + 3 * valueCount + 2 + 3;
}

char* PayerCsvRows::WriteValue(std::string_view cp866, char* out) const {
    if (const void* nul = std::memchr(cp866.data(), '\0', cp866.size())) {
        cp866 =
            cp866.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - cp866.data()));
    }
    while (!cp866.empty() && cp866.back() == ' ') cp866.remove_suffix(1);

    const auto& needs = NeedsFor(separator_);
    std::uint8_t asked = kCopy;
    for (const char c : cp866) asked |= needs[static_cast<unsigned char>(c)];
    if (asked == kCopy) {
        std::memcpy(out, cp866.data(), cp866.size());
        return out + cp866.size();
    }
    if ((asked & kQuotes) == 0) return Encode(cp866, plain_, out);
    *out++ = '"';
    out = Encode(cp866, quoted_, out);
    *out++ = '"';
    return out;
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
    header.resize(static_cast<std::size_t>(Write(values, header.data()) - header.data()));
    return header;
}

TableResult WritePayerCsv(const DbfTable& table, int slot, const std::filesystem::path& tableName,
                          TableFile& csv, const std::filesystem::path& csvName,
                          PayerCsvDialect dialect) {
    const TableInfo& info = table.Info(slot);
    const auto fields = table.Fields(slot);
    std::array<std::size_t, kPayerFieldCount> offsets{};
    std::size_t offset = 1;  // after the deletion flag
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        offsets[k] = offset;
        offset += fields[k].length;
    }

    std::unique_ptr<TableFile> file;
    if (int error = PosixFiles().Open(tableName, FileAccess::kRead, file)) {
        return SystemError(error, tableName);
    }
    if (int error = file->Seek(info.headerLength)) return SystemError(error, tableName);

    const PayerCsvRows rows(dialect);
    const std::size_t recordLength = info.recordLength;
    const std::size_t perRead = std::max<std::size_t>(1, kReadBlock / recordLength);
    std::vector<char> records(perRead * recordLength);
    std::vector<char> out(kWriteBlock + PayerCsvRows::MostBytes(recordLength, kPayerFieldCount));
    const std::string header = rows.Header();
    char* end = std::copy(header.begin(), header.end(), out.data());
    const auto flush = [&]() -> TableResult {
        const std::span<const char> block(out.data(), static_cast<std::size_t>(end - out.data()));
        if (int error = csv.Write(block)) return SystemError(error, csvName);
        end = out.data();
        return {};
    };

    std::array<std::string_view, kPayerFieldCount> values;
    for (std::uint32_t done = 0; done < info.recordCount;) {
        const std::size_t count = std::min<std::size_t>(perRead, info.recordCount - done);
        const std::span<char> block(records.data(), count * recordLength);
        std::size_t got = 0;
        if (int error = file->Read(block, got)) return SystemError(error, tableName);
        if (got < block.size()) return Refusal(TableFault::kRecordsPastEnd, tableName);
        for (const char* record = block.data(); record < block.data() + block.size();
             record += recordLength) {
            for (std::size_t k = 0; k < values.size(); ++k) {
                values[k] = std::string_view(record + offsets[k], fields[k].length);
            }
            end = rows.Write(values, end);
            if (end - out.data() >= static_cast<std::ptrdiff_t>(kWriteBlock)) {
                if (auto error = flush()) return error;
            }
        }
        done += static_cast<std::uint32_t>(count);
    }
    return flush();
}

}  // namespace pko
