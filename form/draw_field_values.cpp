/*
 * Writes the texts of an order record onto the blank, each at a fixed point listed in one
 * compile-time table. The screen and printer variants set the text colour and transparent mode,
 * then share one drawing loop, which walks the table, skips empty texts, picks line and font for
 * two-line cells and condenses a text that would pass the right edge of its place. Those edges
 * come from the field map and are gathered once, on first use. The rectangle functions read the
 * same table, edges and font metrics, so the area they report follows a row that is moved.
 */
#include "form/draw_field_values.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "form/text_groups.h"

namespace pko {
namespace {

// Zero would not do as the marker, because 0 is a valid record index.
constexpr std::size_t kNoOtherLine = std::numeric_limits<std::size_t>::max();

// One row of the drawing table. The two lines of a cell are two rows that name each other, so
// either row can tell on its own whether its partner is filled; a link changed in one row must be
// changed in the other.
struct FieldValue {
    std::size_t field;      // index into the record (kOrderFieldLayout)
    std::int32_t x, y;      // fine units
    std::size_t otherLine;  // the other line of a two-line cell, or kNoOtherLine
    bool centredAlone;      // drawn midway between the cell's lines when the other is empty
};

// Evaluated while the table is compiled, so rows can name their fields and drawing still works
// with plain indices.
constexpr std::size_t Field(std::string_view name) { return OrderFieldIndex(name); }

// A two-line cell's lines, and where its only filled line goes: midway between them.
constexpr std::int32_t kUpperLineY = 387;
// The 14 units from the upper line to this one also set the height of the two-line font. The table
// rows repeat 387 and 401 as literals, so these constants and the rows have to change together.
constexpr std::int32_t kLowerLineY = 401;
constexpr std::int32_t kCentredLineY = 394;

// In drawing order. The credit and last columns have two lines too but are never centred.
constexpr std::array<FieldValue, kOrderFieldCount> kFieldValues{{
    {Field("headerSpare1"), 480, 90, kNoOtherLine, false},
    {Field("headerSpare2"), 425, 105, kNoOtherLine, false},
    {Field("stampDay"), 828, 606, kNoOtherLine, false},
    {Field("stampMonthYear"), 894, 608, kNoOtherLine, false},
    {Field("receiptChiefLine"), 910, 672, kNoOtherLine, false},
    {Field("receiptChiefAccountant"), 980, 704, kNoOtherLine, false},
    {Field("receiptCashier"), 980, 748, kNoOtherLine, false},
    {Field("including"), 210, 628, kNoOtherLine, false},
    {Field("receiptIncluding"), 928, 576, kNoOtherLine, false},
    {Field("attachment"), 200, 660, kNoOtherLine, false},
    {Field("chiefAccountantName"), 590, 710, kNoOtherLine, false},
    {Field("cashierName"), 590, 754, kNoOtherLine, false},
    {Field("orgNameLine1"), 95, 166, kNoOtherLine, false},
    {Field("orgNameLine2"), 95, 184, kNoOtherLine, false},
    {Field("receiptOrgName"), 820, 73, kNoOtherLine, false},
    {Field("subdivision"), 95, 218, kNoOtherLine, false},
    {Field("okpoCode"), 625, 188, kNoOtherLine, false},
    {Field("subdivisionCode"), 625, 216, kNoOtherLine, false},
    {Field("docNumber"), 450, 285, kNoOtherLine, false},
    {Field("receiptDocNumber"), 975, 178, kNoOtherLine, false},
    {Field("docDate"), 610, 285, kNoOtherLine, false},
    {Field("receiptDay"), 860, 212, kNoOtherLine, false},
    {Field("receiptMonthYear"), 934, 212, kNoOtherLine, false},
    {Field("debitLine1"), 100, 387, Field("debitLine2"), true},
    {Field("debitLine2"), 100, 401, Field("debitLine1"), true},
    {Field("unitCodeLine1"), 207, 387, Field("unitCodeLine2"), true},
    {Field("unitCodeLine2"), 207, 401, Field("unitCodeLine1"), true},
    {Field("corrAccountLine1"), 312, 387, Field("corrAccountLine2"), true},
    {Field("corrAccountLine2"), 312, 401, Field("corrAccountLine1"), true},
    {Field("analyticCodeLine1"), 407, 387, Field("analyticCodeLine2"), true},
    {Field("analyticCodeLine2"), 407, 401, Field("analyticCodeLine1"), true},
    {Field("amountText"), 495, 395, kNoOtherLine, false},
    {Field("purposeCodeLine1"), 646, 387, Field("purposeCodeLine2"), true},
    {Field("purposeCodeLine2"), 646, 401, Field("purposeCodeLine1"), true},
    {Field("creditBlankLine1"), 170, 387, Field("creditBlankLine2"), false},
    {Field("creditBlankLine2"), 170, 401, Field("creditBlankLine1"), false},
    {Field("lastColumnLine1"), 752, 387, Field("lastColumnLine2"), false},
    {Field("lastColumnLine2"), 752, 401, Field("lastColumnLine1"), false},
    {Field("payerName"), 200, 440, kNoOtherLine, false},
    {Field("receiptPayerLine1"), 920, 250, kNoOtherLine, false},
    {Field("receiptPayerLine2"), 820, 282, kNoOtherLine, false},
    {Field("basisLine1"), 190, 476, kNoOtherLine, false},
    {Field("basisLine2"), 100, 512, kNoOtherLine, false},
    {Field("receiptBasisLine1"), 905, 312, kNoOtherLine, false},
    {Field("receiptBasisLine2"), 820, 344, kNoOtherLine, false},
    {Field("receiptBasisLine3"), 820, 376, kNoOtherLine, false},
    {Field("receiptBasisLine4"), 820, 406, kNoOtherLine, false},
    {Field("amountWordsLine1"), 150, 546, kNoOtherLine, false},
    {Field("amountWordsLine2"), 100, 594, kNoOtherLine, false},
    {Field("receiptWordsLine1"), 820, 470, kNoOtherLine, false},
    {Field("receiptWordsLine2"), 820, 512, kNoOtherLine, false},
    {Field("receiptWordsLine3"), 820, 544, kNoOtherLine, false},
    {Field("receiptRubles"), 865, 438, kNoOtherLine, false},
    {Field("kopecks"), 670, 594, kNoOtherLine, false},
    {Field("receiptKopecks"), 1055, 438, kNoOtherLine, false},
    {Field("receiptWordsKopecks"), 1050, 544, kNoOtherLine, false},
}};

// The right edge, in fine units, of the place each record field is shown at; 0 for a field
// that has no place (the credit and last columns).
std::int32_t PlaceEnd(std::size_t field) {
    // Built on the first call and kept, since the field map is reached through functions of
    // another source file that cannot be evaluated here at compile time. The language makes this
    // initialisation happen once even with several threads.
    static const std::array<std::int32_t, kOrderFieldCount> ends = [] {
        std::array<std::int32_t, kOrderFieldCount> found{};
        for (int number = 1; number <= FieldMap::kCount; ++number) {
            if (const auto shown = FieldShownAt(number)) {
                const FieldPlace place = FieldMap::Place(number);
                // For amountText this is 491 + 151 = 642. Fields that no number shows, the two
                // header spares among them, keep the initial 0.
                found[*shown] = place.x + place.width;
            }
        }
        return found;
    }();
    return ends[field];
}

// Both lines of a filled two-line cell: a font whose cell is the lines' spacing, in the field
// font's proportions, so the lines neither overlap nor reach the row's frame.
LogFont TwoLineFont(const LogFont& field, const FormScale& scale) {
    LogFont font = field;
    // The height is the difference of two scaled positions, not a scaled 14, so it matches the
    // pixel distance at which the lines are really drawn. The lower bound of 1 keeps the font
    // usable on a very small scale.
    font.height = std::max(1, scale.FineY(kLowerLineY) - scale.FineY(kUpperLineY));
    // Multiplying before dividing keeps the precision: a field font 8 wide and 16 high, brought to
    // height 14, gives 8 * 14 / 16 = 7. The inner bound prevents a division by zero.
    font.width = std::max(1, field.width * font.height / std::max(1, field.height));
    return font;
}

// The colour and mode have to be set before the call, because DrawFieldValues draws with whatever
// the canvas currently holds.
void DrawWithFieldFont(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                       std::int32_t weight, Color textColor) {
    canvas.SetTextColor(textColor);
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    DrawFieldValues(canvas, scale, record, weight);
}

}  // namespace

void DrawFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                     std::int32_t weight) {
    const LogFont fieldFont = MakeTextGroupFont(TextGroup::kField, scale, weight);
    const LogFont twoLineFont = TwoLineFont(fieldFont, scale);
    const LogFont previous = canvas.SelectFont(fieldFont);
    // Remembers the selected font by address, so the canvas is asked to change fonts only when a
    // row needs the other one.
    const LogFont* selected = &fieldFont;
    for (const FieldValue& value : kFieldValues) {
        const std::string_view text = record.FieldText(value.field);
        if (text.empty()) continue;
        // Decided anew for each row from the partner's text. Since both rows of a filled cell
        // reach the same answer, both lines get the smaller font.
        const bool twoLines =
            value.otherLine != kNoOtherLine && !record.FieldText(value.otherLine).empty();
        // A lone debitLine1 or debitLine2 moves to 394, while a lone creditBlankLine1 stays at 387
        // because its row is not marked for centring.
        const std::int32_t y = !twoLines && value.centredAlone ? kCentredLineY : value.y;
        const LogFont* font = twoLines ? &twoLineFont : &fieldFont;
        if (font != selected) {
            canvas.SelectFont(*font);
            selected = font;
        }
        const std::int32_t x = scale.FineX(value.x);
        const std::int32_t end = PlaceEnd(value.field);
        // Estimates the width as one font cell per char of the text, using the font chosen above.
        // The 64-bit type keeps the product from overflowing.
        const std::int64_t length = static_cast<std::int64_t>(text.size()) * font->width;
        // A text that ends exactly on the edge is still drawn normally. With one pixel per fine
        // unit and cells 10 wide, 15 characters of amountText would end at 495 + 150 = 645, past
        // 642, and are condensed into 147 pixels. An end of 0 means there is no limit.
        if (end != 0 && x + length > scale.FineX(end)) {
            canvas.CondensedTextOut(x, scale.FineY(y), scale.FineX(end) - x, text);
        } else {
            canvas.TextOut(x, scale.FineY(y), text);
        }
    }
    canvas.SelectFont(previous);
}

FieldRect FieldValueRect(std::size_t field, const FormScale& scale) {
    const auto value = std::find_if(kFieldValues.begin(), kFieldValues.end(),
                                    [field](const FieldValue& v) { return v.field == field; });
    // Returning here also keeps an index without a row from reaching kOrderFieldLayout below.
    if (value == kFieldValues.end()) return {};
    const LogFont font = MakeTextGroupFont(TextGroup::kField, scale, 0);
    const auto capacity = static_cast<std::int32_t>(kOrderFieldLayout[field].capacity);
    // A centred row can be drawn at its own line or at 394, so the rectangle spans both: an upper
    // line covers starts from 387 to 394, a lower line from 394 to 401.
    const std::int32_t top = value->centredAlone ? std::min(value->y, kCentredLineY) : value->y;
    const std::int32_t bottom = value->centredAlone ? std::max(value->y, kCentredLineY) : value->y;
    const std::int32_t left = scale.FineX(value->x);
    std::int32_t right = left + capacity * font.width;
    // A longer text is condensed into its place.
    if (const std::int32_t end = PlaceEnd(field); end != 0) right = std::min(right, scale.FineX(end));
    // The font height is added after scaling because it is already in device units.
    return {left, scale.FineY(top), right, scale.FineY(bottom) + font.height};
}

FieldRect FieldValueInkRect(std::size_t field, const FormScale& scale) {
    const FieldRect cells = FieldValueRect(field, scale);
    // An undrawn field must stay all zero; adding the margin would turn it into a small area
    // around the origin.
    if (cells == FieldRect{}) return cells;
    const LogFont font = MakeTextGroupFont(TextGroup::kField, scale, 0);
    // With cells 8 wide and 16 high the margin is max(8, 4) + 1 = 9 pixels on every side.
    const std::int32_t margin = std::max(font.width, font.height / 4) + 1;
    return {cells.left - margin, cells.top - margin, cells.right + margin, cells.bottom + margin};
}

void DrawScreenFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                           std::int32_t textWeight, Color textColor) {
    DrawWithFieldFont(canvas, scale, record, textWeight, textColor);
}

void DrawPrinterFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                            Color textColor) {
    // Weight 0 is the normal weight, the same one FieldValueRect measures with.
    DrawWithFieldFont(canvas, scale, record, 0, textColor);
}

}  // namespace pko
