#pragma once

#include <cstdint>

#include "form/canvas.h"
#include "form/field_map.h"
#include "form/form_scale.h"
#include "order/order_record.h"

namespace pko {

// Writes every field of `record` at its place on the blank, exactly as stored (no trimming,
// clipping or wrapping), in the field font of `weight` (0 normal, else 1..1000), with the
// canvas's current colour and background mode, which it leaves alone; the canvas's font is
// put back. A text longer than its place is condensed to end at the place's right edge. A
// two-line cell with only one line filled has that line centred, in the field font; with
// both filled, both are drawn in a font whose cell is the spacing of the lines.
void DrawFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                     std::int32_t weight = 0);

// The window's variant: the field font in `textWeight` (0 normal, else 1..1000) and
// `textColor`, with a transparent background so the field boxes and lines stay visible.
// Leaves the text colour and the transparent mode set; the canvas's own font is put back.
void DrawScreenFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                           std::int32_t textWeight, Color textColor);

// The printed page's variant: the field font in the normal weight and `textColor`, with a
// transparent background. Leaves the text colour and the transparent mode set.
void DrawPrinterFieldValues(Canvas& canvas, const FormScale& scale, const OrderRecord& record,
                            Color textColor);

// The most the value of record field `field` can cover on the device of `scale`: the field
// font's cell for a text of the field's whole capacity, on either line a two-line cell puts
// it, ending at the latest at its place's right edge. All zero for a field that is not
// drawn.
FieldRect FieldValueRect(std::size_t field, const FormScale& scale);

// FieldValueRect with a margin for the accents and wide letters that reach past their
// cells: what a change of the value can repaint. A condensed text moves every letter as it
// grows.
FieldRect FieldValueInkRect(std::size_t field, const FormScale& scale);

}  // namespace pko
