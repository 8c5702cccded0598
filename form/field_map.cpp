#include "form/field_map.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "order/order_record.h"

namespace pko {
namespace {

struct NumberedPlace {
    int number;
    FieldPlace place;
    std::size_t field;  // shown there, an index into OrderRecord (kOrderFieldLayout)
};

constexpr std::size_t Field(std::string_view name) { return OrderFieldIndex(name); }

// Numbers 20 to 23, 44, 45, 52 to 54 and 60 have no field.
constexpr NumberedPlace kPlaces[] = {
    // number, {x, y, height, width, textLimit}, field shown there
    {1, {96, 170, 18, 370, 37}, Field("orgNameLine1")},
    {2, {96, 188, 18, 420, 43}, Field("orgNameLine2")},
    {3, {820, 78, 18, 320, 35}, Field("receiptOrgName")},
    {4, {96, 222, 18, 520, 56}, Field("subdivision")},
    {5, {623, 183, 27, 150, 16}, Field("okpoCode")},
    {6, {623, 211, 27, 150, 16}, Field("subdivisionCode")},
    {7, {447, 278, 36, 161, 16}, Field("docNumber")},
    {8, {609, 278, 36, 164, 16}, Field("docDate")},
    {9, {97, 388, 18, 67, 7}, Field("debitLine1")},
    {10, {97, 405, 18, 67, 7}, Field("debitLine2")},
    {11, {205, 388, 18, 105, 11}, Field("unitCodeLine1")},
    {12, {205, 405, 18, 105, 11}, Field("unitCodeLine2")},
    {13, {311, 388, 18, 91, 10}, Field("corrAccountLine1")},
    {14, {311, 405, 18, 91, 10}, Field("corrAccountLine2")},
    {15, {403, 388, 18, 87, 9}, Field("analyticCodeLine1")},
    {16, {403, 405, 18, 87, 9}, Field("analyticCodeLine2")},
    {17, {491, 388, 34, 151, 16}, Field("amountText")},
    {18, {643, 388, 18, 105, 11}, Field("purposeCodeLine1")},
    {19, {643, 405, 18, 105, 11}, Field("purposeCodeLine2")},
    {24, {200, 444, 18, 580, 43}, Field("payerName")},
    {25, {920, 254, 18, 220, 25}, Field("receiptPayerLine1")},
    {26, {820, 286, 18, 320, 35}, Field("receiptPayerLine2")},
    {27, {190, 480, 18, 590, 46}, Field("basisLine1")},
    {28, {97, 516, 18, 683, 53}, Field("basisLine2")},
    {29, {905, 316, 18, 235, 26}, Field("receiptBasisLine1")},
    {30, {820, 348, 18, 320, 35}, Field("receiptBasisLine2")},
    {31, {820, 380, 18, 320, 35}, Field("receiptBasisLine3")},
    {32, {820, 410, 18, 320, 35}, Field("receiptBasisLine4")},
    {33, {150, 550, 18, 630, 53}, Field("amountWordsLine1")},
    {34, {96, 598, 18, 514, 46}, Field("amountWordsLine2")},
    {35, {820, 474, 18, 320, 31}, Field("receiptWordsLine1")},
    {36, {820, 516, 18, 320, 31}, Field("receiptWordsLine2")},
    {37, {820, 548, 18, 160, 14}, Field("receiptWordsLine3")},
    {38, {860, 442, 18, 140, 15}, Field("receiptRubles")},
    {39, {210, 632, 18, 570, 58}, Field("including")},
    {40, {925, 580, 18, 225, 23}, Field("receiptIncluding")},
    {41, {200, 664, 18, 580, 59}, Field("attachment")},
    {42, {590, 714, 18, 190, 20}, Field("chiefAccountantName")},
    {43, {590, 758, 18, 190, 20}, Field("cashierName")},
    {46, {825, 610, 18, 40, 3}, Field("stampDay")},
    {47, {890, 612, 18, 200, 21}, Field("stampMonthYear")},
    {48, {910, 676, 18, 240, 24}, Field("receiptChiefLine")},
    {49, {980, 708, 18, 170, 18}, Field("receiptChiefAccountant")},
    {50, {980, 752, 18, 170, 18}, Field("receiptCashier")},
    {51, {668, 598, 18, 50, 3}, Field("kopecks")},
    {55, {1050, 442, 18, 50, 3}, Field("receiptKopecks")},
    {56, {1045, 548, 18, 50, 3}, Field("receiptWordsKopecks")},
    {57, {970, 182, 18, 170, 16}, Field("receiptDocNumber")},
    {58, {855, 216, 18, 35, 3}, Field("receiptDay")},
    {59, {925, 216, 18, 181, 21}, Field("receiptMonthYear")},
};

constexpr std::array<FieldPlace, FieldMap::kCount> kFieldMap = [] {
    std::array<FieldPlace, FieldMap::kCount> map{};
    for (const NumberedPlace& entry : kPlaces)
        map[static_cast<std::size_t>(entry.number - 1)] = entry.place;
    return map;
}();

// clang-format off
// In test order.
constexpr std::array<EditablePlace, 27> kEditable = {{
    // place, hit {left, top, right, bottom}, editor x, y, width, height, text limit, lines, field(s)
    {1, {96, 173, 460, 191}, 96, 170, 370, 18, 37, 1, Field("orgNameLine1"), std::nullopt},
    {2, {96, 188, 520, 206}, 96, 188, 420, 18, 43, 1, Field("orgNameLine2"), std::nullopt},
    {4, {96, 222, 610, 240}, 96, 222, 520, 18, 56, 1, Field("subdivision"), std::nullopt},
    {5, {623, 183, 773, 210}, 623, 183, 150, 27, 16, 1, Field("okpoCode"), std::nullopt},
    {6, {623, 212, 773, 239}, 623, 211, 150, 27, 16, 1, Field("subdivisionCode"), std::nullopt},
    {7, {448, 279, 608, 314}, 447, 278, 161, 36, 16, 1, Field("docNumber"), std::nullopt},
    {8, {610, 279, 773, 314}, 609, 278, 164, 36, 16, 1, Field("docDate"), std::nullopt},
    {9, {97, 388, 164, 424}, 97, 388, 67, 36, 14, 2, Field("debitLine1"), Field("debitLine2")},
    {11, {205, 388, 310, 424}, 205, 388, 105, 36, 22, 2, Field("unitCodeLine1"), Field("unitCodeLine2")},
    {13, {311, 388, 402, 424}, 311, 388, 91, 36, 20, 2, Field("corrAccountLine1"), Field("corrAccountLine2")},
    {15, {403, 388, 490, 424}, 403, 388, 87, 36, 18, 2, Field("analyticCodeLine1"), Field("analyticCodeLine2")},
    {17, {491, 388, 642, 424}, 491, 388, 151, 36, 16, 1, Field("amountText"), std::nullopt},
    {18, {643, 388, 748, 424}, 643, 388, 105, 36, 22, 2, Field("purposeCodeLine1"), Field("purposeCodeLine2")},
    {24, {200, 444, 780, 462}, 200, 444, 580, 18, 43, 1, Field("payerName"), std::nullopt},
    {27, {190, 480, 780, 498}, 190, 480, 590, 18, 46, 1, Field("basisLine1"), std::nullopt},
    {28, {97, 516, 780, 534}, 97, 516, 683, 18, 53, 1, Field("basisLine2"), std::nullopt},
    {51, {670, 598, 735, 616}, 670, 598, 65, 18, 3, 1, Field("kopecks"), std::nullopt},
    {39, {210, 632, 780, 648}, 210, 632, 570, 18, 58, 1, Field("including"), std::nullopt},
    {40, {925, 580, 1150, 598}, 925, 580, 225, 18, 23, 1, Field("receiptIncluding"), std::nullopt},
    {41, {200, 664, 780, 682}, 200, 664, 580, 18, 59, 1, Field("attachment"), std::nullopt},
    {42, {290, 714, 780, 732}, 590, 714, 190, 18, 20, 1, Field("chiefAccountantName"), std::nullopt},
    {43, {290, 758, 780, 776}, 590, 758, 190, 18, 20, 1, Field("cashierName"), std::nullopt},
    {46, {825, 610, 870, 628}, 825, 610, 40, 18, 3, 1, Field("stampDay"), std::nullopt},
    {47, {890, 612, 1090, 630}, 890, 612, 200, 18, 21, 1, Field("stampMonthYear"), std::nullopt},
    {48, {910, 676, 1150, 694}, 910, 676, 240, 18, 24, 1, Field("receiptChiefLine"), std::nullopt},
    {49, {980, 708, 1150, 726}, 980, 708, 170, 18, 18, 1, Field("receiptChiefAccountant"), std::nullopt},
    {50, {980, 752, 1150, 770}, 980, 752, 170, 18, 18, 1, Field("receiptCashier"), std::nullopt},
}};
// clang-format on

bool Holds(const FieldRect& region, std::int32_t x, std::int32_t y) {
    return region.left < x && x < region.right && region.top < y && y < region.bottom;
}

}  // namespace

FieldPlace FieldMap::Place(int number) {
    if (number < 1 || number > kCount) return {};
    return kFieldMap[static_cast<std::size_t>(number - 1)];
}

std::optional<std::size_t> FieldShownAt(int number) {
    const auto found =
        std::find_if(std::begin(kPlaces), std::end(kPlaces),
                     [number](const NumberedPlace& e) { return e.number == number; });
    if (found == std::end(kPlaces)) return std::nullopt;
    return found->field;
}

FieldRect FieldPlaceRect(int number) {
    const FieldPlace place = FieldMap::Place(number);
    return {place.x, place.y, place.x + place.width, place.y + place.height};
}

std::span<const EditablePlace> EditablePlaces() { return kEditable; }

const EditablePlace* FindEditablePlace(int place) {
    const auto found = std::find_if(kEditable.begin(), kEditable.end(),
                                    [place](const EditablePlace& e) { return e.place == place; });
    return found == kEditable.end() ? nullptr : &*found;
}

std::optional<CurrentField> HitTest(std::int32_t x, std::int32_t y) {
    const auto last = std::find_if(kEditable.rbegin(), kEditable.rend(),
                                   [x, y](const EditablePlace& e) { return Holds(e.hit, x, y); });
    if (last == kEditable.rend()) return std::nullopt;
    return CurrentFieldOf(*last);
}

CurrentField CurrentFieldOf(const EditablePlace& place) {
    return CurrentField{place.place,       place.editorX,   place.editorY,    place.editorHeight,
                        place.editorWidth, place.textLimit, place.lines == 2, true};
}

}  // namespace pko
