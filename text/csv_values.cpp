/*
 * Appends text to a caller's string as CSV. A 256-entry table, one flag per byte, decides whether
 * a value needs quotes; a value that does is copied piece by piece with its quotes doubled,
 * another goes in unchanged. AppendCsvRow separates its values by commas only.
 */
#include "text/csv_values.h"

#include <array>

namespace pko {

namespace {

constexpr std::array<bool, 256> QuotedBy(unsigned char separator) {
    std::array<bool, 256> needs{};
    for (const unsigned char c : {separator, static_cast<unsigned char>('"'),
                                  static_cast<unsigned char>('\r'),
                                  static_cast<unsigned char>('\n')}) {
        needs[c] = true;
    }
    return needs;
}

constexpr std::array<bool, 256> kNeedsQuotes = QuotedBy(',');
constexpr std::array<bool, 256> kNeedsQuotesBySemicolon = QuotedBy(';');

bool NeedsQuotes(std::string_view value, const std::array<bool, 256>& needs) {
    for (const char c : value) {
        // The cast matters: a plain char may be signed, and a byte from 0x80 up would then index
        // outside the table.
        if (needs[static_cast<unsigned char>(c)]) return true;
    }
    return false;
}

void AppendQuoted(std::string& csv, std::string_view value) {
    csv += '"';
    for (std::size_t start = 0;;) {
        const std::size_t quote = value.find('"', start);
        if (quote == std::string_view::npos) {
            csv.append(value.substr(start));
            break;
        }
        // The piece includes the quote found, and the next line adds its twin: a"b goes out as
        // "a""b". A quote at the very end leaves `start` equal to the size, where substr gives an
        // empty piece.
        csv.append(value.substr(start, quote + 1 - start));
        csv += '"';
        start = quote + 1;
    }
    csv += '"';
}

}  // namespace

void AppendCsvValue(std::string& csv, std::string_view value) {
    if (NeedsQuotes(value, kNeedsQuotes)) {
        AppendQuoted(csv, value);
    } else {
        csv.append(value);
    }
}

void AppendCsvValue(std::string& csv, std::string_view value, char separator) {
    if (separator == ',') {
        AppendCsvValue(csv, value);
        return;
    }
    const std::array<bool, 256> needs =
        separator == ';' ? kNeedsQuotesBySemicolon : QuotedBy(static_cast<unsigned char>(separator));
    if (NeedsQuotes(value, needs)) {
        AppendQuoted(csv, value);
    } else {
        csv.append(value);
    }
}

void AppendCsvRow(std::string& csv, std::span<const std::string> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) csv += ',';
        AppendCsvValue(csv, values[i]);
    }
    csv += "\r\n";
}

}  // namespace pko
