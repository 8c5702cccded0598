#include "text/csv_values.h"

#include <array>

namespace pko {

namespace {

constexpr std::array<bool, 256> kNeedsQuotes = [] {
    std::array<bool, 256> needs{};
    for (const unsigned char c : {',', '"', '\r', '\n'}) needs[c] = true;
    return needs;
}();

bool NeedsQuotes(std::string_view value) {
    for (const char c : value) {
        if (kNeedsQuotes[static_cast<unsigned char>(c)]) return true;
    }
    return false;
}

}  // namespace

void AppendCsvValue(std::string& csv, std::string_view value) {
    if (!NeedsQuotes(value)) {
        csv.append(value);
        return;
    }
    csv += '"';
    for (std::size_t start = 0;;) {
        const std::size_t quote = value.find('"', start);
        if (quote == std::string_view::npos) {
            csv.append(value.substr(start));
            break;
        }
        csv.append(value.substr(start, quote + 1 - start));
        csv += '"';
        start = quote + 1;
    }
    csv += '"';
}

void AppendCsvRow(std::string& csv, std::span<const std::string> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) csv += ',';
        AppendCsvValue(csv, values[i]);
    }
    csv += "\r\n";
}

}  // namespace pko
