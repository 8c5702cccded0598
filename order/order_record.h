#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "text/fixed_string.h"

namespace pko {

// The order being edited: every variable text of one cash receipt order, for the main part
// and for the tear-off receipt. Each field is a CP1251 length-prefixed text; assigning a
// field cuts the value to its capacity. The record has no other state.
//
// Its byte image (ToImage / FromImage) is the whole content of an order file: the 56 fields
// in declaration order, each one length byte followed by its capacity's worth of bytes,
// 1248 bytes with no header and no gaps.
struct OrderRecord {
    static constexpr std::size_t kImageSize = 1248;
    using Image = std::array<char, kImageSize>;

    FixedString<36> orgNameLine1;
    FixedString<42> orgNameLine2;
    FixedString<34> receiptOrgName;
    FixedString<55> subdivision;
    FixedString<15> okpoCode;
    FixedString<15> subdivisionCode;
    FixedString<15> docNumber;
    FixedString<15> receiptDocNumber;
    FixedString<15> docDate;
    FixedString<2> receiptDay;
    FixedString<20> receiptMonthYear;
    FixedString<6> debitLine1;
    FixedString<6> debitLine2;
    FixedString<10> unitCodeLine1;
    FixedString<10> unitCodeLine2;
    FixedString<9> corrAccountLine1;
    FixedString<9> corrAccountLine2;
    FixedString<8> analyticCodeLine1;
    FixedString<8> analyticCodeLine2;
    FixedString<15> amountText;
    FixedString<10> purposeCodeLine1;
    FixedString<10> purposeCodeLine2;
    FixedString<3> creditBlankLine1;
    FixedString<3> creditBlankLine2;
    FixedString<2> lastColumnLine1;
    FixedString<2> lastColumnLine2;
    FixedString<42> payerName;
    FixedString<24> receiptPayerLine1;
    FixedString<34> receiptPayerLine2;
    FixedString<45> basisLine1;
    FixedString<52> basisLine2;
    FixedString<25> receiptBasisLine1;
    FixedString<34> receiptBasisLine2;
    FixedString<34> receiptBasisLine3;
    FixedString<34> receiptBasisLine4;
    FixedString<52> amountWordsLine1;
    FixedString<45> amountWordsLine2;
    FixedString<30> receiptWordsLine1;
    FixedString<30> receiptWordsLine2;
    FixedString<13> receiptWordsLine3;
    FixedString<14> receiptRubles;
    FixedString<2> kopecks;
    FixedString<2> receiptKopecks;
    FixedString<2> receiptWordsKopecks;
    FixedString<57> including;
    FixedString<22> receiptIncluding;
    FixedString<58> attachment;
    FixedString<19> chiefAccountantName;
    FixedString<19> cashierName;
    FixedString<19> headerSpare1;
    FixedString<30> headerSpare2;
    FixedString<2> stampDay;
    FixedString<20> stampMonthYear;
    FixedString<23> receiptChiefLine;
    FixedString<17> receiptChiefAccountant;
    FixedString<17> receiptCashier;

    // Sets every length to 0; the character bytes keep what they held.
    void Clear();

    // The byte image. The bytes after each field's length are zeros.
    Image ToImage() const;

    // Replaces every field from an image. A length byte above the field's capacity reads as
    // the capacity; no field reads beyond its own bytes.
    void FromImage(const Image& image);

    // Field `index` (0..55, image order, see kOrderFieldLayout). An index outside that range
    // reads as empty and assigns nothing.
    std::string_view FieldText(std::size_t index) const;
    void AssignField(std::size_t index, std::string_view value);
};

using OrderImage = OrderRecord::Image;

inline constexpr std::size_t kOrderFieldCount = 56;

// Calls visit(name, field) for every field of `record` in image order; `record` may be const.
template <typename Record, typename Visit>
requires std::same_as<std::remove_const_t<Record>, OrderRecord>
constexpr void ForEachOrderField(Record& record, Visit&& visit) {
    visit("orgNameLine1", record.orgNameLine1);
    visit("orgNameLine2", record.orgNameLine2);
    visit("receiptOrgName", record.receiptOrgName);
    visit("subdivision", record.subdivision);
    visit("okpoCode", record.okpoCode);
    visit("subdivisionCode", record.subdivisionCode);
    visit("docNumber", record.docNumber);
    visit("receiptDocNumber", record.receiptDocNumber);
    visit("docDate", record.docDate);
    visit("receiptDay", record.receiptDay);
    visit("receiptMonthYear", record.receiptMonthYear);
    visit("debitLine1", record.debitLine1);
    visit("debitLine2", record.debitLine2);
    visit("unitCodeLine1", record.unitCodeLine1);
    visit("unitCodeLine2", record.unitCodeLine2);
    visit("corrAccountLine1", record.corrAccountLine1);
    visit("corrAccountLine2", record.corrAccountLine2);
    visit("analyticCodeLine1", record.analyticCodeLine1);
    visit("analyticCodeLine2", record.analyticCodeLine2);
    visit("amountText", record.amountText);
    visit("purposeCodeLine1", record.purposeCodeLine1);
    visit("purposeCodeLine2", record.purposeCodeLine2);
    visit("creditBlankLine1", record.creditBlankLine1);
    visit("creditBlankLine2", record.creditBlankLine2);
    visit("lastColumnLine1", record.lastColumnLine1);
    visit("lastColumnLine2", record.lastColumnLine2);
    visit("payerName", record.payerName);
    visit("receiptPayerLine1", record.receiptPayerLine1);
    visit("receiptPayerLine2", record.receiptPayerLine2);
    visit("basisLine1", record.basisLine1);
    visit("basisLine2", record.basisLine2);
    visit("receiptBasisLine1", record.receiptBasisLine1);
    visit("receiptBasisLine2", record.receiptBasisLine2);
    visit("receiptBasisLine3", record.receiptBasisLine3);
    visit("receiptBasisLine4", record.receiptBasisLine4);
    visit("amountWordsLine1", record.amountWordsLine1);
    visit("amountWordsLine2", record.amountWordsLine2);
    visit("receiptWordsLine1", record.receiptWordsLine1);
    visit("receiptWordsLine2", record.receiptWordsLine2);
    visit("receiptWordsLine3", record.receiptWordsLine3);
    visit("receiptRubles", record.receiptRubles);
    visit("kopecks", record.kopecks);
    visit("receiptKopecks", record.receiptKopecks);
    visit("receiptWordsKopecks", record.receiptWordsKopecks);
    visit("including", record.including);
    visit("receiptIncluding", record.receiptIncluding);
    visit("attachment", record.attachment);
    visit("chiefAccountantName", record.chiefAccountantName);
    visit("cashierName", record.cashierName);
    visit("headerSpare1", record.headerSpare1);
    visit("headerSpare2", record.headerSpare2);
    visit("stampDay", record.stampDay);
    visit("stampMonthYear", record.stampMonthYear);
    visit("receiptChiefLine", record.receiptChiefLine);
    visit("receiptChiefAccountant", record.receiptChiefAccountant);
    visit("receiptCashier", record.receiptCashier);
}

struct OrderFieldLayout {
    std::string_view name;  // the member's name
    std::size_t offset;     // of the length byte in the image
    std::size_t capacity;   // characters; the field takes capacity + 1 bytes of the image
};

// Where each field lies in the image, in image order.
inline constexpr std::array<OrderFieldLayout, kOrderFieldCount> kOrderFieldLayout = [] {
    std::array<OrderFieldLayout, kOrderFieldCount> layout{};
    std::size_t index = 0;
    std::size_t offset = 0;
    const OrderRecord record{};
    ForEachOrderField(record, [&](std::string_view name, const auto& field) {
        const std::size_t capacity = std::remove_cvref_t<decltype(field)>::kCapacity;
        layout[index++] = {name, offset, capacity};
        offset += capacity + 1;
    });
    return layout;
}();

static_assert(kOrderFieldLayout.back().offset + kOrderFieldLayout.back().capacity + 1 ==
              OrderRecord::kImageSize);

// The index of the field called `name`. Meant for constant tables: an unknown name fails to
// compile there (and throws std::invalid_argument at run time).
constexpr std::size_t OrderFieldIndex(std::string_view name) {
    for (std::size_t index = 0; index < kOrderFieldLayout.size(); ++index) {
        if (kOrderFieldLayout[index].name == name) return index;
    }
    throw std::invalid_argument("no such order field");
}

}  // namespace pko
