/*
 * Walks both versions in field order and builds one UTF-8 text, converting the CP1251 values only
 * as they are quoted.
 */
#include "payers/payer_versions.h"

#include "text/code_pages.h"

namespace pko {
namespace {

std::string Quoted(const std::string& cp1251) { return "«" + Cp1251ToUtf8(cp1251) + "»"; }

std::string Label(std::size_t k) {
    // The two further bank lines have no label, so index 5 is shown as "Банк 2".
    const std::string_view label =
        kPayerFields[k].label.empty() ? kPayerFields[k].csvLabel : kPayerFields[k].label;
    return std::string(label);
}

}  // namespace

std::string PayerVersionsText(const PayerRecord& ours, const PayerRecord& theirs) {
    std::string text;
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        const std::string& mine = ours.fields[k];
        const std::string& other = theirs.fields[k];
        if (k > 0 && mine == other) continue;
        if (!text.empty()) text += '\n';
        text += Label(k) + ": ";
        // Equal texts get this far only for the name, which is then quoted once.
        text += mine == other ? Quoted(mine)
                              : "у вас " + Quoted(mine) + ", на другой кассе " + Quoted(other);
    }
    return text;
}

}  // namespace pko
