#include "form/draw_field_values.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "form/text_groups.h"

namespace pko {
namespace {

constexpr std::size_t kNoOtherLine = std::numeric_limits<std::size_t>::max();

struct FieldValue {
    std::size_t field;      // index into the record (kOrderFieldLayout)
    std::int32_t x, y;      // fine units
    std::size_t otherLine;  // the other line of a two-line cell, or kNoOtherLine
};

constexpr std::size_t Field(std::string_view name) { return OrderFieldIndex(name); }

// Where a two-line cell's only filled line goes: midway between its two lines.
constexpr std::int32_t kCentredLineY = 394;

// In drawing order. The credit and last columns have two lines too but are never centred.
constexpr std::array<FieldValue, kOrderFieldCount> kFieldValues{{
    {Field("headerSpare1"), 480, 90, kNoOtherLine},
    {Field("headerSpare2"), 425, 105, kNoOtherLine},
    {Field("stampDay"), 828, 606, kNoOtherLine},
    {Field("stampMonthYear"), 894, 608, kNoOtherLine},
    {Field("receiptChiefLine"), 910, 672, kNoOtherLine},
    {Field("receiptChiefAccountant"), 980, 704, kNoOtherLine},
    {Field("receiptCashier"), 980, 748, kNoOtherLine},
    {Field("including"), 210, 628, kNoOtherLine},
    {Field("receiptIncluding"), 928, 576, kNoOtherLine},
    {Field("attachment"), 200, 660, kNoOtherLine},
    {Field("chiefAccountantName"), 590, 710, kNoOtherLine},
    {Field("cashierName"), 590, 754, kNoOtherLine},
    {Field("orgNameLine1"), 95, 166, kNoOtherLine},
    {Field("orgNameLine2"), 95, 184, kNoOtherLine},
    {Field("receiptOrgName"), 820, 73, kNoOtherLine},
    {Field("subdivision"), 95, 218, kNoOtherLine},
    {Field("okpoCode"), 625, 188, kNoOtherLine},
    {Field("subdivisionCode"), 625, 216, kNoOtherLine},
    {Field("docNumber"), 450, 285, kNoOtherLine},
    {Field("receiptDocNumber"), 975, 178, kNoOtherLine},
    {Field("docDate"), 610, 285, kNoOtherLine},
    {Field("receiptDay"), 860, 212, kNoOtherLine},
    {Field("receiptMonthYear"), 934, 212, kNoOtherLine},
    {Field("debitLine1"), 100, 387, Field("debitLine2")},
    {Field("debitLine2"), 100, 401, Field("debitLine1")},
    {Field("unitCodeLine1"), 207, 387, Field("unitCodeLine2")},
    {Field("unitCodeLine2"), 207, 401, Field("unitCodeLine1")},
    {Field("corrAccountLine1"), 312, 387, Field("corrAccountLine2")},
    {Field("corrAccountLine2"), 312, 401, Field("corrAccountLine1")},
    {Field("analyticCodeLine1"), 407, 387, Field("analyticCodeLine2")},
    {Field("analyticCodeLine2"), 407, 401, Field("analyticCodeLine1")},
    {Field("amountText"), 495, 395, kNoOtherLine},
    {Field("purposeCodeLine1"), 646, 387, Field("purposeCodeLine2")},
    {Field("purposeCodeLine2"), 646, 401, Field("purposeCodeLine1")},
    {Field("creditBlankLine1"), 170, 387, kNoOtherLine},
    {Field("creditBlankLine2"), 170, 401, kNoOtherLine},
    {Field("lastColumnLine1"), 752, 387, kNoOtherLine},
    {Field("lastColumnLine2"), 752, 401, kNoOtherLine},
    {Field("payerName"), 200, 440, kNoOtherLine},
    {Field("receiptPayerLine1"), 920, 250, kNoOtherLine},
    {Field("receiptPayerLine2"), 820, 282, kNoOtherLine},
    {Field("basisLine1"), 190, 476, kNoOtherLine},
    {Field("basisLine2"), 100, 512, kNoOtherLine},
    {Field("receiptBasisLine1"), 905, 312, kNoOtherLine},
    {Field("receiptBasisLine2"), 820, 344, kNoOtherLine},
    {Field("receiptBasisLine3"), 820, 376, kNoOtherLine},
    {Field("receiptBasisLine4"), 820, 406, kNoOtherLine},
    {Field("amountWordsLine1"), 150, 546, kNoOtherLine},
    {Field("amountWordsLine2"), 100, 594, kNoOtherLine},
    {Field("receiptWordsLine1"), 820, 470, kNoOtherLine},
    {Field("receiptWordsLine2"), 820, 512, kNoOtherLine},
    {Field("receiptWordsLine3"), 820, 544, kNoOtherLine},
    {Field("receiptRubles"), 865, 438, kNoOtherLine},
    {Field("kopecks"), 670, 594, kNoOtherLine},
    {Field("receiptKopecks"), 1055, 438, kNoOtherLine},
    {Field("receiptWordsKopecks"), 1050, 544, kNoOtherLine},
}};

void DrawWithFieldFont(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                       std::int32_t weight, Color textColor) {
    canvas.SetTextColor(textColor);
    const LogFont previous = canvas.SelectFont(MakeTextGroupFont(TextGroup::kField, scale, weight));
    canvas.SetBackgroundMode(BackgroundMode::kTransparent);
    DrawFieldValues(canvas, scale, record);
    canvas.SelectFont(previous);
}

}  // namespace

void DrawFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record) {
    for (const FieldValue& value : kFieldValues) {
        const std::string_view text = record.FieldText(value.field);
        if (text.empty()) continue;
        std::int32_t y = value.y;
        if (value.otherLine != kNoOtherLine && record.FieldText(value.otherLine).empty()) {
            y = kCentredLineY;
        }
        canvas.TextOut(scale.FineX(value.x), scale.FineY(y), text);
    }
}

FieldRect FieldValueRect(std::size_t field, const FormScale& scale) {
    const auto value = std::find_if(kFieldValues.begin(), kFieldValues.end(),
                                    [field](const FieldValue& v) { return v.field == field; });
    if (value == kFieldValues.end()) return {};
    const LogFont font = MakeTextGroupFont(TextGroup::kField, scale, 0);
    const auto capacity = static_cast<std::int32_t>(kOrderFieldLayout[field].capacity);
    const std::int32_t top =
        value->otherLine == kNoOtherLine ? value->y : std::min(value->y, kCentredLineY);
    const std::int32_t bottom =
        value->otherLine == kNoOtherLine ? value->y : std::max(value->y, kCentredLineY);
    const std::int32_t left = scale.FineX(value->x);
    return {left, scale.FineY(top), left + capacity * font.width,
            scale.FineY(bottom) + font.height};
}

void DrawScreenFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                           std::int32_t textWeight, Color textColor) {
    DrawWithFieldFont(canvas, scale, record, textWeight, textColor);
}

void DrawPrinterFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                            Color textColor) {
    DrawWithFieldFont(canvas, scale, record, 0, textColor);
}

}  // namespace pko
