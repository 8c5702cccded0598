/*
 * Builds the structure lines of a new payer table from kPayerFields and checks open tables, either
 * against that list or just for a character first field.
 */
#include "payers/payer_structure.h"

#include <cstdio>

#include "text/code_pages.h"

namespace pko {

std::vector<std::string> PayerStructureLines() {
    std::vector<std::string> lines;
    lines.reserve(kPayerFields.size());
    for (const PayerField& field : kPayerFields) {
        // The names are plain Cyrillic, which both code pages hold.
        std::string line = AnsiToOemText(Utf8ToCp1251(field.name).text).text;
        // Padded after the conversion, when a character is one byte: "Адрес" gets seven spaces,
        // while its ten UTF-8 bytes would get two.
        line.resize(12, ' ');
        // A length has at most three digits, so 14 characters and the NUL fit.
        char numbers[16];
        std::snprintf(numbers, sizeof numbers, ",%03u,000,C,___", unsigned{field.length});
        lines.push_back(line + numbers);
    }
    return lines;
}

bool HasPayerStructure(const DbfTable& table, int slot) {
    const auto fields = table.Fields(slot);
    // Equal counts keep the index below inside kPayerFields.
    if (fields.size() != kPayerFields.size()) return false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type != 'C' || fields[i].length != kPayerFields[i].length) return false;
    }
    return true;
}

bool CanListPayers(const DbfTable& table, int slot) {
    const auto fields = table.Fields(slot);
    return !fields.empty() && fields.front().type == 'C';
}

}  // namespace pko
