/*
 * Checks the table of numbered places on the blank against the order record, and the hit test that
 * turns a click into an editor. Three views of a place have to agree: the box given by
 * FieldMap::Place, the entry in EditablePlaces with its editor, and the capacity of the field
 * shown there. The first two tests compare these tables with each other; the last two give HitTest
 * points in form coordinates and check which place answers and with what editor.
 */
#include "form/field_map.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "order/order_record.h"

namespace pko {
namespace {

// Looks the capacity up by field name, so the list of names below does not depend on the order of
// the fields in the record.
std::size_t Capacity(std::string_view field) {
    return kOrderFieldLayout[OrderFieldIndex(field)].capacity;
}

TEST(FieldMapTest, EveryPlaceFitsTheFieldShownThere) {
    // The field each numbered place shows; an empty name for the places left all zero.
    const std::string_view shown[FieldMap::kCount + 1] = {"",  // numbers start at 1
                                                          "orgNameLine1",
                                                          "orgNameLine2",
                                                          "receiptOrgName",
                                                          "subdivision",
                                                          "okpoCode",
                                                          "subdivisionCode",
                                                          "docNumber",
                                                          "docDate",
                                                          "debitLine1",
                                                          "debitLine2",
                                                          "unitCodeLine1",
                                                          "unitCodeLine2",
                                                          "corrAccountLine1",
                                                          "corrAccountLine2",
                                                          "analyticCodeLine1",
                                                          "analyticCodeLine2",
                                                          "amountText",
                                                          "purposeCodeLine1",
                                                          "purposeCodeLine2",
                                                          "",
                                                          "",
                                                          "",
                                                          "",
                                                          "payerName",
                                                          "receiptPayerLine1",
                                                          "receiptPayerLine2",
                                                          "basisLine1",
                                                          "basisLine2",
                                                          "receiptBasisLine1",
                                                          "receiptBasisLine2",
                                                          "receiptBasisLine3",
                                                          "receiptBasisLine4",
                                                          "amountWordsLine1",
                                                          "amountWordsLine2",
                                                          "receiptWordsLine1",
                                                          "receiptWordsLine2",
                                                          "receiptWordsLine3",
                                                          "receiptRubles",
                                                          "including",
                                                          "receiptIncluding",
                                                          "attachment",
                                                          "chiefAccountantName",
                                                          "cashierName",
                                                          "",
                                                          "",
                                                          "stampDay",
                                                          "stampMonthYear",
                                                          "receiptChiefLine",
                                                          "receiptChiefAccountant",
                                                          "receiptCashier",
                                                          "kopecks",
                                                          "",
                                                          "",
                                                          "",
                                                          "receiptKopecks",
                                                          "receiptWordsKopecks",
                                                          "receiptDocNumber",
                                                          "receiptDay",
                                                          "receiptMonthYear",
                                                          ""};
    // Numbers run from 1 to kCount inclusive, which is why the list of names has one entry more,
    // with an unused one at index 0.
    for (int number = 1; number <= FieldMap::kCount; ++number) {
        SCOPED_TRACE(number);
        const FieldPlace place = FieldMap::Place(number);
        if (shown[number].empty()) {
            // An unused place is all zero and so is its rectangle, which lets other code recognise
            // it by an x of 0.
            EXPECT_EQ(place, FieldPlace{});
            EXPECT_EQ(FieldPlaceRect(number), FieldRect{});
        } else {
            // The limit is one more than the field can hold: place 17 has a limit of 16 for a
            // capacity of 15. Changing a field's size therefore means changing the map too.
            EXPECT_EQ(place.textLimit, Capacity(shown[number]) + 1) << shown[number];
            EXPECT_GT(place.x, 0);
            EXPECT_GT(place.width, 0);
            EXPECT_GT(place.height, 0);
        }
    }
    // Numbers just outside the range, 0 below and 61 above, give an empty place instead of reading
    // past the table.
    EXPECT_EQ(FieldMap::Place(0), FieldPlace{});
    EXPECT_EQ(FieldMap::Place(61), FieldPlace{});
    // The rectangle is left, top, right, bottom, with the far edges made from the size: place 17
    // starts at 491 and is 151 wide, so it ends at 642.
    EXPECT_EQ(FieldPlaceRect(17), (FieldRect{491, 388, 642, 422}));
    EXPECT_EQ(FieldPlaceRect(59), (FieldRect{925, 216, 1106, 234}));
}

TEST(FieldMapTest, EditablePlacesAgreeWithTheMapAndTheRecord) {
    ASSERT_EQ(EditablePlaces().size(), 27u);
    for (const EditablePlace& editable : EditablePlaces()) {
        SCOPED_TRACE(editable.place);
        // Compares addresses, not contents: the lookup has to return the table's own entry, so a
        // number listed twice would fail for its second entry.
        EXPECT_EQ(FindEditablePlace(editable.place), &editable);
        const std::size_t capacity = kOrderFieldLayout[editable.field].capacity;
        if (editable.lines == 2) {
            // Two lines and a line break that counts as two characters.
            ASSERT_TRUE(editable.secondField);
            // The editor holds both lines in one text, so its limit covers both capacities and the
            // break. Place 9 has a limit of 14, which leaves 12 characters for its two lines.
            EXPECT_EQ(editable.textLimit,
                      capacity + kOrderFieldLayout[*editable.secondField].capacity + 2);
            // The second line must directly follow the first in the record's field order.
            EXPECT_EQ(*editable.secondField, editable.field + 1);
        } else {
            EXPECT_EQ(editable.lines, 1);
            EXPECT_FALSE(editable.secondField);
            EXPECT_EQ(editable.textLimit, capacity + 1);
        }
        // Only the two-line cells and places 17 and 51 open an editor unlike their box.
        const FieldPlace box = FieldMap::Place(editable.place);
        // The members are listed as x, y, height, width, limit, with the height before the width.
        // Swapping the two would still compile.
        const FieldPlace editor{editable.editorX, editable.editorY, editable.editorHeight,
                                editable.editorWidth, box.textLimit};
        // For the remaining places the editor must cover the box exactly. The text limit is taken
        // from the box itself, so this comparison is about geometry only; the limit was checked
        // above.
        if (editable.lines == 1 && editable.place != 17 && editable.place != 51) {
            EXPECT_EQ(editor, box);
        }
    }
    // Place 3 is in use but shows receiptOrgName, which cannot be edited, and place 0 does not
    // exist. Both give a null pointer, so callers have to test the result.
    EXPECT_EQ(FindEditablePlace(3), nullptr);
    EXPECT_EQ(FindEditablePlace(0), nullptr);
}

TEST(FieldMapTest, HitTestFindsThePlaceUnderThePoint) {
    struct Case {
        std::int32_t x;
        std::int32_t y;
        std::optional<int> place;
    };
    // The points sit on both sides of each border, because the borders themselves do not count:
    // place 1 answers for x 97 to 459, but not for 96 or 460. Where two places overlap, the cases
    // fix which one wins. Points outside the form, negative or far too large, find nothing.
    const Case cases[] = {
        {96, 180, std::nullopt},  // the left border of place 1 is outside
        {97, 180, 1},
        {459, 180, 1},
        {460, 180, std::nullopt},  // right border
        {97, 173, std::nullopt},   // top border
        {97, 174, 1},
        {300, 189, 2},  // places 1 and 2 overlap; 2 wins
        {300, 190, 2},
        {300, 191, 2},
        {500, 200, 2},             // beyond place 1
        {623, 211, std::nullopt},  // between places 5 and 6
        {700, 212, std::nullopt},
        {700, 213, 6},
        {291, 720, 42},  // the signature caption answers for the chief accountant
        {290, 720, std::nullopt},
        {291, 770, 43},
        {900, 85, std::nullopt},   // receiptOrgName is a copy, not editable
        {600, 600, std::nullopt},  // amount in words
        {700, 600, 51},
        {1149, 769, 50},
        {0, 0, std::nullopt},
        {-5, -5, std::nullopt},
        {65535, 65535, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        const std::optional<CurrentField> hit = HitTest(c.x, c.y);
        // Stops the test if only one side has a place, since both optionals are dereferenced
        // below.
        ASSERT_EQ(hit.has_value(), c.place.has_value());
        if (hit) {
            EXPECT_EQ(hit->place, *c.place);
            EXPECT_TRUE(hit->active);
        }
    }
}

TEST(FieldMapTest, HitTestGivesTheEditorOfThePlace) {
    struct Case {
        std::int32_t x;
        std::int32_t y;
        CurrentField expected;
    };
    // After the place number come the editor's x, y, height, width and text limit, then whether it
    // has two lines and whether it is active. In the first case the click is at x 300, while the
    // editor starts at 590 and ends at 590 + 190 = 780, so the editor need not lie under the point
    // that opens it.
    const Case cases[] = {
        {300, 720, {42, 590, 714, 18, 190, 20, false, true}},  // editor far right of the click
        {500, 400, {17, 491, 388, 36, 151, 16, false, true}},  // taller than its box of 34
        {100, 420, {9, 97, 388, 36, 67, 14, true, true}},      // two lines
        {700, 600, {51, 670, 598, 18, 65, 3, false, true}},
        {624, 184, {5, 623, 183, 27, 150, 16, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.place);
        // The whole result is compared at once, so a wrong size, limit or flag fails just as a
        // wrong place does.
        EXPECT_EQ(HitTest(c.x, c.y), c.expected);
    }
}

}  // namespace
}  // namespace pko
