/*
 * Keeps the geometry of the blank's numbered places and answers which record field a number shows,
 * where it lies and which editor a point opens. One table ties each number to its rectangle and
 * field, and an array indexed by number is derived from it for quick lookup. A second table lists
 * the editable places with their own hit areas and editor boxes; a point is tested against the hit
 * areas and the matching row is converted into a CurrentField. Compile-time checks hold the two
 * tables together. Everything here is constant, so the functions can be called in any order.
 */
#include "form/field_map.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "order/form_place.h"
#include "order/order_record.h"

namespace pko {
namespace {

// The single source for both the rectangle and the field of a number: kFieldMap copies the place
// out of it, and FieldShownAt reads the field from it directly.
struct NumberedPlace {
    // Counts from 1, so the derived array keeps it at index number - 1.
    int number;
    FieldPlace place;
    std::size_t field;  // shown there, an index into OrderRecord (kOrderFieldLayout)
};

// Has to be constexpr because its results fill constexpr tables and are compared in the static
// assertions below.
constexpr std::size_t Field(std::string_view name) { return OrderFieldIndex(name); }

// clang-format off
// Numbers 20 to 23, 44, 45, 52 to 54 and 60 have no field.
constexpr NumberedPlace kPlaces[] = {
    // number, {x, y, height, width, textLimit}, field shown there
    {FormPlace::kOrgNameLine1, {96, 170, 18, 370, 37}, Field("orgNameLine1")},
    {FormPlace::kOrgNameLine2, {96, 188, 18, 420, 43}, Field("orgNameLine2")},
    {FormPlace::kReceiptOrgName, {820, 78, 18, 320, 35}, Field("receiptOrgName")},
    {FormPlace::kSubdivision, {96, 222, 18, 520, 56}, Field("subdivision")},
    {FormPlace::kOkpoCode, {623, 183, 27, 150, 16}, Field("okpoCode")},
    {FormPlace::kSubdivisionCode, {623, 211, 27, 150, 16}, Field("subdivisionCode")},
    {FormPlace::kDocNumber, {447, 278, 36, 161, 16}, Field("docNumber")},
    {FormPlace::kDocDate, {609, 278, 36, 164, 16}, Field("docDate")},
    {FormPlace::kDebitLine1, {97, 388, 18, 67, 7}, Field("debitLine1")},
    {FormPlace::kDebitLine2, {97, 405, 18, 67, 7}, Field("debitLine2")},
    {FormPlace::kUnitCodeLine1, {205, 388, 18, 105, 11}, Field("unitCodeLine1")},
    {FormPlace::kUnitCodeLine2, {205, 405, 18, 105, 11}, Field("unitCodeLine2")},
    {FormPlace::kCorrAccountLine1, {311, 388, 18, 91, 10}, Field("corrAccountLine1")},
    {FormPlace::kCorrAccountLine2, {311, 405, 18, 91, 10}, Field("corrAccountLine2")},
    {FormPlace::kAnalyticCodeLine1, {403, 388, 18, 87, 9}, Field("analyticCodeLine1")},
    {FormPlace::kAnalyticCodeLine2, {403, 405, 18, 87, 9}, Field("analyticCodeLine2")},
    {FormPlace::kAmountText, {491, 388, 34, 151, 16}, Field("amountText")},
    {FormPlace::kPurposeCodeLine1, {643, 388, 18, 105, 11}, Field("purposeCodeLine1")},
    {FormPlace::kPurposeCodeLine2, {643, 405, 18, 105, 11}, Field("purposeCodeLine2")},
    {FormPlace::kPayerName, {200, 444, 18, 580, 43}, Field("payerName")},
    {FormPlace::kReceiptPayerLine1, {920, 254, 18, 220, 25}, Field("receiptPayerLine1")},
    {FormPlace::kReceiptPayerLine2, {820, 286, 18, 320, 35}, Field("receiptPayerLine2")},
    {FormPlace::kBasisLine1, {190, 480, 18, 590, 46}, Field("basisLine1")},
    {FormPlace::kBasisLine2, {97, 516, 18, 683, 53}, Field("basisLine2")},
    {FormPlace::kReceiptBasisLine1, {905, 316, 18, 235, 26}, Field("receiptBasisLine1")},
    {FormPlace::kReceiptBasisLine2, {820, 348, 18, 320, 35}, Field("receiptBasisLine2")},
    {FormPlace::kReceiptBasisLine3, {820, 380, 18, 320, 35}, Field("receiptBasisLine3")},
    {FormPlace::kReceiptBasisLine4, {820, 410, 18, 320, 35}, Field("receiptBasisLine4")},
    {FormPlace::kAmountWordsLine1, {150, 550, 18, 630, 53}, Field("amountWordsLine1")},
    {FormPlace::kAmountWordsLine2, {96, 598, 18, 514, 46}, Field("amountWordsLine2")},
    {FormPlace::kReceiptWordsLine1, {820, 474, 18, 320, 31}, Field("receiptWordsLine1")},
    {FormPlace::kReceiptWordsLine2, {820, 516, 18, 320, 31}, Field("receiptWordsLine2")},
    {FormPlace::kReceiptWordsLine3, {820, 548, 18, 160, 14}, Field("receiptWordsLine3")},
    {FormPlace::kReceiptRubles, {860, 442, 18, 140, 15}, Field("receiptRubles")},
    {FormPlace::kIncluding, {210, 632, 18, 570, 58}, Field("including")},
    {FormPlace::kReceiptIncluding, {925, 580, 18, 225, 23}, Field("receiptIncluding")},
    {FormPlace::kAttachment, {200, 664, 18, 580, 59}, Field("attachment")},
    {FormPlace::kChiefAccountantName, {590, 714, 18, 190, 20}, Field("chiefAccountantName")},
    {FormPlace::kCashierName, {590, 758, 18, 190, 20}, Field("cashierName")},
    {FormPlace::kStampDay, {825, 610, 18, 40, 3}, Field("stampDay")},
    {FormPlace::kStampMonthYear, {890, 612, 18, 200, 21}, Field("stampMonthYear")},
    {FormPlace::kReceiptChiefLine, {910, 676, 18, 240, 24}, Field("receiptChiefLine")},
    {FormPlace::kReceiptChiefAccountant, {980, 708, 18, 170, 18}, Field("receiptChiefAccountant")},
    {FormPlace::kReceiptCashier, {980, 752, 18, 170, 18}, Field("receiptCashier")},
    {FormPlace::kKopecks, {668, 598, 18, 50, 3}, Field("kopecks")},
    {FormPlace::kReceiptKopecks, {1050, 442, 18, 50, 3}, Field("receiptKopecks")},
    {FormPlace::kReceiptWordsKopecks, {1045, 548, 18, 50, 3}, Field("receiptWordsKopecks")},
    {FormPlace::kReceiptDocNumber, {970, 182, 18, 170, 16}, Field("receiptDocNumber")},
    {FormPlace::kReceiptDay, {855, 216, 18, 35, 3}, Field("receiptDay")},
    {FormPlace::kReceiptMonthYear, {925, 216, 18, 181, 21}, Field("receiptMonthYear")},
};
// clang-format on

constexpr const NumberedPlace* FindNumbered(int number) {
    // A linear search that gives null for a number without a row, such as 20, or one outside the
    // map. Being constexpr, it serves the compile-time checks as well as FieldShownAt.
    const auto found =
        std::find_if(std::begin(kPlaces), std::end(kPlaces),
                     [number](const NumberedPlace& e) { return e.number == number; });
    return found == std::end(kPlaces) ? nullptr : found;
}

// The rectangles spread out by number, so a lookup is one array access instead of a search.
// Numbers without a row keep the default place, which DrawFieldBoxes recognises by an x that is
// not above 0.
constexpr std::array<FieldPlace, FieldMap::kCount> kFieldMap = [] {
    std::array<FieldPlace, FieldMap::kCount> map{};
    // Because the array is computed at compile time, a number outside the map would index past its
    // end and stop the build here.
    for (const NumberedPlace& entry : kPlaces)
        map[static_cast<std::size_t>(entry.number - 1)] = entry.place;
    return map;
}();

// clang-format off
// In test order.
constexpr std::array<EditablePlace, 27> kEditable = {{
    // place, hit {left, top, right, bottom}, editor x, y, width, height, text limit, lines, field(s)
    {FormPlace::kOrgNameLine1, {96, 173, 460, 191}, 96, 170, 370, 18, 37, 1, Field("orgNameLine1"), std::nullopt},
    {FormPlace::kOrgNameLine2, {96, 188, 520, 206}, 96, 188, 420, 18, 43, 1, Field("orgNameLine2"), std::nullopt},
    {FormPlace::kSubdivision, {96, 222, 610, 240}, 96, 222, 520, 18, 56, 1, Field("subdivision"), std::nullopt},
    {FormPlace::kOkpoCode, {623, 183, 773, 210}, 623, 183, 150, 27, 16, 1, Field("okpoCode"), std::nullopt},
    {FormPlace::kSubdivisionCode, {623, 212, 773, 239}, 623, 211, 150, 27, 16, 1, Field("subdivisionCode"), std::nullopt},
    {FormPlace::kDocNumber, {448, 279, 608, 314}, 447, 278, 161, 36, 16, 1, Field("docNumber"), std::nullopt},
    {FormPlace::kDocDate, {610, 279, 773, 314}, 609, 278, 164, 36, 16, 1, Field("docDate"), std::nullopt},
    {FormPlace::kDebitLine1, {97, 388, 164, 424}, 97, 388, 67, 36, 14, 2, Field("debitLine1"), Field("debitLine2")},
    {FormPlace::kUnitCodeLine1, {205, 388, 310, 424}, 205, 388, 105, 36, 22, 2, Field("unitCodeLine1"), Field("unitCodeLine2")},
    {FormPlace::kCorrAccountLine1, {311, 388, 402, 424}, 311, 388, 91, 36, 20, 2, Field("corrAccountLine1"), Field("corrAccountLine2")},
    {FormPlace::kAnalyticCodeLine1, {403, 388, 490, 424}, 403, 388, 87, 36, 18, 2, Field("analyticCodeLine1"), Field("analyticCodeLine2")},
    {FormPlace::kAmountText, {491, 388, 642, 424}, 491, 388, 151, 36, 16, 1, Field("amountText"), std::nullopt},
    {FormPlace::kPurposeCodeLine1, {643, 388, 748, 424}, 643, 388, 105, 36, 22, 2, Field("purposeCodeLine1"), Field("purposeCodeLine2")},
    {FormPlace::kPayerName, {200, 444, 780, 462}, 200, 444, 580, 18, 43, 1, Field("payerName"), std::nullopt},
    {FormPlace::kBasisLine1, {190, 480, 780, 498}, 190, 480, 590, 18, 46, 1, Field("basisLine1"), std::nullopt},
    {FormPlace::kBasisLine2, {97, 516, 780, 534}, 97, 516, 683, 18, 53, 1, Field("basisLine2"), std::nullopt},
    {FormPlace::kKopecks, {670, 598, 735, 616}, 670, 598, 65, 18, 3, 1, Field("kopecks"), std::nullopt},
    {FormPlace::kIncluding, {210, 632, 780, 648}, 210, 632, 570, 18, 58, 1, Field("including"), std::nullopt},
    {FormPlace::kReceiptIncluding, {925, 580, 1150, 598}, 925, 580, 225, 18, 23, 1, Field("receiptIncluding"), std::nullopt},
    {FormPlace::kAttachment, {200, 664, 780, 682}, 200, 664, 580, 18, 59, 1, Field("attachment"), std::nullopt},
    {FormPlace::kChiefAccountantName, {290, 714, 780, 732}, 590, 714, 190, 18, 20, 1, Field("chiefAccountantName"), std::nullopt},
    {FormPlace::kCashierName, {290, 758, 780, 776}, 590, 758, 190, 18, 20, 1, Field("cashierName"), std::nullopt},
    {FormPlace::kStampDay, {825, 610, 870, 628}, 825, 610, 40, 18, 3, 1, Field("stampDay"), std::nullopt},
    {FormPlace::kStampMonthYear, {890, 612, 1090, 630}, 890, 612, 200, 18, 21, 1, Field("stampMonthYear"), std::nullopt},
    {FormPlace::kReceiptChiefLine, {910, 676, 1150, 694}, 910, 676, 240, 18, 24, 1, Field("receiptChiefLine"), std::nullopt},
    {FormPlace::kReceiptChiefAccountant, {980, 708, 1150, 726}, 980, 708, 170, 18, 18, 1, Field("receiptChiefAccountant"), std::nullopt},
    {FormPlace::kReceiptCashier, {980, 752, 1150, 770}, 980, 752, 170, 18, 18, 1, Field("receiptCashier"), std::nullopt},
}};
// clang-format on

// Both tables are written in the names of the places. These keep them sound: each place is
// in the map once, in the order of its number, inside the map's numbers; and each editable
// place types the field the map shows there (a two-line cell's second line at the next place).
constexpr bool PlacesInOrderInsideTheMap() {
    // Starting from 0 makes the first number have to be at least 1, and since the order must rise
    // strictly, a repeated number fails as well.
    int previous = 0;
    for (const NumberedPlace& entry : kPlaces) {
        if (entry.number <= previous || entry.number > FieldMap::kCount) return false;
        previous = entry.number;
    }
    return true;
}
// With a repeated number the two lookups would disagree: kFieldMap would keep the rectangle of the
// last row, while FindNumbered would return the first.
static_assert(PlacesInOrderInsideTheMap());

// False both for a number that shows another field and for one that has no row, so an editable
// place pointing at an unused number fails the check too.
constexpr bool Shows(int number, std::size_t field) {
    const NumberedPlace* entry = FindNumbered(number);
    return entry != nullptr && entry->field == field;
}

// Compares numbers and fields only. Rectangles and text limits are not checked and may differ on
// purpose of the tables: kKopecks is 50 wide in the map but 65 wide in its editor. When a place
// moves, look at its row in both tables.
constexpr bool EditablePlacesTypeTheFieldsShownThere() {
    return std::all_of(kEditable.begin(), kEditable.end(), [](const EditablePlace& e) {
        // The second line is found as place + 1, so the numbers of a cell's two lines have to stay
        // consecutive: the row for kDebitLine1 passes only if the next number shows debitLine2.
        // Rows without a second field skip that half.
        return Shows(e.place, e.field) && (!e.secondField || Shows(e.place + 1, *e.secondField));
    });
}
// Without this check an editor could open over one field's box and be tied to another field of the
// record.
static_assert(EditablePlacesTypeTheFieldsShownThere());

// All four edges are excluded. In the hit area {623, 183, 773, 210} of kOkpoCode, x = 623 misses
// and 624 hits, while y = 209 hits and 210 misses.
bool Holds(const FieldRect& region, std::int32_t x, std::int32_t y) {
    return region.left < x && x < region.right && region.top < y && y < region.bottom;
}

}  // namespace

FieldPlace FieldMap::Place(int number) {
    // The range is tested before the cast, since 0 - 1 turned into an unsigned index would be
    // huge. A number inside the range but without a field gives the same default place, so callers
    // need only one test for both cases.
    if (number < 1 || number > kCount) return {};
    return kFieldMap[static_cast<std::size_t>(number - 1)];
}

// Searches the numbered table because kFieldMap holds only rectangles. No range test is needed: a
// number outside the map is simply not found.
std::optional<std::size_t> FieldShownAt(int number) {
    const NumberedPlace* entry = FindNumbered(number);
    if (entry == nullptr) return std::nullopt;
    return entry->field;
}

// Turns a position and size into edges, in the same units as the table. A place lists its height
// before its width, so kOkpoCode, {623, 183, 27, 150}, becomes {623, 183, 773, 210}. An unused
// number yields the rectangle of the default place rather than an error.
FieldRect FieldPlaceRect(int number) {
    const FieldPlace place = FieldMap::Place(number);
    return {place.x, place.y, place.x + place.width, place.y + place.height};
}

// The span refers to a table with static storage, so it stays valid for the whole run and may be
// kept by the caller.
std::span<const EditablePlace> EditablePlaces() { return kEditable; }

// A two-line cell is listed under its first line only, so asking for kDebitLine2 gives null, as
// does a place that is shown but has no editor, such as kReceiptOrgName. The returned pointer
// leads into the constant table and must not be freed.
const EditablePlace* FindEditablePlace(int place) {
    const auto found = std::find_if(kEditable.begin(), kEditable.end(),
                                    [place](const EditablePlace& e) { return e.place == place; });
    return found == kEditable.end() ? nullptr : &*found;
}

std::optional<CurrentField> HitTest(std::int32_t x, std::int32_t y) {
    // Searching from the end makes the last matching row win where hit areas overlap. The areas of
    // kOrgNameLine1 and kOrgNameLine2 share the strip between y = 188 and 191, so the point (200,
    // 190) opens the second line. Reordering the rows can therefore change which editor a click
    // reaches.
    const auto last = std::find_if(kEditable.rbegin(), kEditable.rend(),
                                   [x, y](const EditablePlace& e) { return Holds(e.hit, x, y); });
    if (last == kEditable.rend()) return std::nullopt;
    // The result carries the editor's box, not the hit area, and the two can be far apart: for
    // kChiefAccountantName the hit area starts at x = 290 and the editor at 590.
    return CurrentFieldOf(*last);
}

// HitTest uses this conversion, and code that already has a row from FindEditablePlace can use it
// to get the same description without a point.
CurrentField CurrentFieldOf(const EditablePlace& place) {
    // The values go in by position, with the editor's height before its width, while the rows of
    // kEditable give the width first. For kDebitLine1 that means 97, 388, then 36 high, 67 wide, a
    // limit of 14 and a true two-line flag.
    return CurrentField{place.place,       place.editorX,   place.editorY,    place.editorHeight,
                        place.editorWidth, place.textLimit, place.lines == 2, true};
}

}  // namespace pko
