#pragma once

#include "form/canvas.h"
#include "form/field_map.h"
#include "form/form_scale.h"

namespace pko {

// The window's pale box under every used place of `map` (places whose x is not above 0 are
// skipped): a cream rectangle from the place's converted top-left corner to that corner's
// unconverted point plus the place's size. The window passes FormScale::Boxes(), under which
// both corners are pixels. Leaves the canvas's pen and brush as it found them.
void DrawFieldBoxes(Canvas& canvas, const FormScale& scale, const FieldMap& map);

inline constexpr Color kFieldBoxColor{240, 240, 220};

}  // namespace pko
