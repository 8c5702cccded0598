/*
 * Rewrites a CP1251 name in one pass from left to right, trying the table of legal forms wherever
 * a word starts. A match puts the short form into the result and jumps over the full one;
 * otherwise one byte is copied unchanged. Letter case is folded just for comparing, so the text
 * kept has its original case. Offsets count bytes, which works because CP1251 spends one byte on a
 * letter.
 */
#include "payers/legal_forms.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "text/cp1251_literal.h"

namespace pko {
namespace {

struct LegalForm {
    Cp1251Literal<64> full;
    Cp1251Literal<8> brief;
};

// The longer forms first: "Публичное акционерное общество" before "Акционерное общество".
constexpr std::array<LegalForm, 17> kLegalForms = {{
    {Cp1251Literal<64>("Федеральное государственное унитарное предприятие"),
     Cp1251Literal<8>("ФГУП")},
    {Cp1251Literal<64>("Общество с ограниченной ответственностью"), Cp1251Literal<8>("ООО")},
    {Cp1251Literal<64>("Общество с дополнительной ответственностью"), Cp1251Literal<8>("ОДО")},
    {Cp1251Literal<64>("Государственное унитарное предприятие"), Cp1251Literal<8>("ГУП")},
    {Cp1251Literal<64>("Муниципальное унитарное предприятие"), Cp1251Literal<8>("МУП")},
    {Cp1251Literal<64>("Непубличное акционерное общество"), Cp1251Literal<8>("НАО")},
    {Cp1251Literal<64>("Публичное акционерное общество"), Cp1251Literal<8>("ПАО")},
    {Cp1251Literal<64>("Закрытое акционерное общество"), Cp1251Literal<8>("ЗАО")},
    {Cp1251Literal<64>("Открытое акционерное общество"), Cp1251Literal<8>("ОАО")},
    {Cp1251Literal<64>("Акционерное общество"), Cp1251Literal<8>("АО")},
    {Cp1251Literal<64>("Индивидуальный предприниматель"), Cp1251Literal<8>("ИП")},
    {Cp1251Literal<64>("Крестьянское (фермерское) хозяйство"), Cp1251Literal<8>("КФХ")},
    {Cp1251Literal<64>("Автономная некоммерческая организация"), Cp1251Literal<8>("АНО")},
    {Cp1251Literal<64>("Некоммерческая организация"), Cp1251Literal<8>("НКО")},
    {Cp1251Literal<64>("Товарищество собственников жилья"), Cp1251Literal<8>("ТСЖ")},
    {Cp1251Literal<64>("Сельскохозяйственный производственный кооператив"),
     Cp1251Literal<8>("СПК")},
    {Cp1251Literal<64>("Производственный кооператив"), Cp1251Literal<8>("ПК")},
}};

// Lower case in CP1251: А..Я are 0xC0..0xDF, а..я 0xE0..0xFF; Ё 0xA8, ё 0xB8.
char Folded(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // The two cases lie 0x20 apart, so 0xC0 becomes 0xE0. Ё stands outside that range and needs
    // its own line.
    if (byte >= 0xC0 && byte <= 0xDF) return static_cast<char>(byte + 0x20);
    if (byte == 0xA8) return static_cast<char>(0xB8);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

// Letters and digits of either alphabet end a word only where they stop.
bool IsWordCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xC0 || byte == 0xA8 || byte == 0xB8 || (c >= '0' && c <= '9') ||
           (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool SameFolded(std::string_view text, std::string_view form) {
    // The sizes are compared first because std::equal reads as many bytes of `form` as `text` has.
    // Spaces must match too: a form written with two spaces between its words is not recognised.
    return text.size() == form.size() &&
           std::equal(text.begin(), text.end(), form.begin(),
                      [](char a, char b) { return Folded(a) == Folded(b); });
}

}  // namespace

std::string ShortenLegalForms(std::string_view name) {
    std::string result;
    std::size_t at = 0;
    while (at < name.size()) {
        // This looks back in `name`, not in `result`, so a short form just written has no effect
        // on where the next word starts.
        const bool wordStart = at == 0 || !IsWordCharacter(name[at - 1]);
        const LegalForm* found = nullptr;
        if (wordStart) {
            // A longer form also begins earlier in the name: "Публичное акционерное общество" is
            // matched at its first word and skipped whole, before the scan could reach the
            // "Акционерное общество" inside it.
            for (const LegalForm& form : kLegalForms) {
                const std::string_view full = form.full.View();
                const std::size_t end = at + full.size();
                // The length test comes first, which keeps name[end] within the text. The last
                // test refuses a form that runs on into a longer word: "Акционерное обществом"
                // stays as written, since "м" follows the match.
                if (end <= name.size() && SameFolded(name.substr(at, full.size()), full) &&
                    (end == name.size() || !IsWordCharacter(name[end]))) {
                    found = &form;
                    break;
                }
            }
        }
        if (found) {
            result += found->brief.View();
            // Moves past the full form, not the short one: for "Акционерное общество" `at` grows
            // by 20 while the result gains 2 bytes.
            at += found->full.View().size();
        } else {
            result += name[at++];
        }
    }
    return result;
}

}  // namespace pko
