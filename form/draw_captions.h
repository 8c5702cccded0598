#pragma once

#include <cstdint>

#include "form/canvas.h"
#include "form/form_scale.h"
#include "order/order_labels.h"

namespace pko {

// Draws the fixed texts of the blank, last of all: its opaque captions paint their whole
// cell white and so break the rules under them. The note, heading and label groups use
// `blankWeight` (0 for normal, else 1..1000). Sets black text on a white background; the
// canvas is left with black text, opaque mode and a white background, its own font again.
void DrawCaptions(Canvas& canvas, const FormScale& scale, const OrderLabels& labels,
                  std::int32_t blankWeight);

}  // namespace pko
