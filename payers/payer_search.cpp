/*
 * Finds the records whose name contains a text, whatever the case. Names are folded from CP866 to
 * lower-case CP1251 as they are stored, and the searched text, already CP1251, is folded by Find,
 * so both sides meet in one form and a plain byte search suffices.
 */
#include "payers/payer_search.h"

#include <array>
#include <numeric>

#include "text/code_pages.h"
#include "text/letter_case.h"

namespace pko {
namespace {

using ByteTable = TextBlock::ByteTable;

// CP866 straight to folded CP1251.
const ByteTable& Cp866Fold() {
    static const ByteTable table = [] {
        ByteTable fold{};
        for (std::size_t b = 0; b < fold.size(); ++b) {
            const std::string ansi = OemToAnsiText(std::string(1, static_cast<char>(b)));
            fold[b] = Cp1251LowerCase()[static_cast<unsigned char>(ansi.front())];
        }
        return fold;
    }();
    return table;
}

std::string Folded(std::string_view text, const ByteTable& table) {
    // Folding maps byte to byte, so the length stays the same.
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = table[static_cast<unsigned char>(text[i])];
    return out;
}

}  // namespace

void PayerSearch::Append(std::string_view cp866Name) { names_.Append(cp866Name, Cp866Fold()); }

void PayerSearch::Replace(std::size_t record, std::string_view cp866Name) {
    names_.Replace(record, cp866Name, Cp866Fold());
}

void PayerSearch::Remove(std::size_t record) { names_.Remove(record); }

std::string PayerSearch::Fold(std::string_view cp1251) { return Folded(cp1251, Cp1251LowerCase()); }

std::vector<std::int32_t> PayerSearch::Find(std::string_view part) const {
    std::vector<std::int32_t> found;
    // Empty text matches every record: three names give 0, 1, 2.
    if (part.empty()) {
        found.resize(names_.Size());
        std::iota(found.begin(), found.end(), 0);
        return found;
    }
    const std::string folded = Fold(part);
    // Going through the records in order keeps the result ascending, which PayerNameModel::RowOf
    // needs for its binary search.
    for (std::size_t n = 0; n < names_.Size(); ++n) {
        if (names_[n].find(folded) != std::string_view::npos)
            found.push_back(static_cast<std::int32_t>(n));
    }
    return found;
}

}  // namespace pko
