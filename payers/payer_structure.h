#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbf_table.h"

namespace pko {

inline constexpr std::size_t kPayerFieldCount = 10;

// One field of the payer table. Texts are UTF-8 here; the table holds the name in CP866.
struct PayerField {
    std::string_view name;      // as stored in the table; three fields share "Банк"
    std::uint8_t length;        // in bytes; the edit dialog takes one character less
    std::string_view label;     // beside its edit control; empty for the two bank lines
    std::string_view csvLabel;  // its column in the CSV files
};

// Fields 9 and 10 keep the names of the old classifier codes while holding the bank code
// and the correspondent account: tables already in use carry these names.
inline constexpr std::array<PayerField, kPayerFieldCount> kPayerFields = {{
    {"Покупатель", 65, "Предприятие", "Предприятие"},
    {"Адрес", 65, "Адрес", "Адрес"},
    {"Телефон", 16, "Телефон", "Телефон"},
    {"Расчет_счет", 21, "Р/Счет", "Р/Счет"},
    {"Банк", 50, "Банк", "Банк"},
    {"Банк", 102, "", "Банк 2"},
    {"Банк", 96, "", "Банк 3"},
    {"ИНН_покуп.", 62, "ИНН", "ИНН"},
    {"Код_ОКОНХ", 65, "БИК", "БИК"},
    {"Код_ОКПО", 65, "К/Счет", "К/Счет"},
}};

// Where the bank details stand among those fields.
inline constexpr std::size_t kAccountField = 3;
inline constexpr std::size_t kInnField = 7;
inline constexpr std::size_t kBikField = 8;
inline constexpr std::size_t kCorrespondentField = 9;

// One payer: the ten field texts in CP1251, each without the NUL bytes that pad it.
struct PayerRecord {
    std::array<std::string, kPayerFieldCount> fields;
    friend bool operator==(const PayerRecord&, const PayerRecord&) = default;
};

// The ten lines of the structure file a new payer table is made from, in CP866, e.g.
// "Покупатель  ,065,000,C,___".
std::vector<std::string> PayerStructureLines();

// True when the table open in `slot` has exactly the payer fields: ten character fields of
// the lengths above (the names are not compared, other programs rename them).
bool HasPayerStructure(const DbfTable& table, int slot);

// True when the list can show the table open in `slot`: its first field holds characters.
bool CanListPayers(const DbfTable& table, int slot);

}  // namespace pko
