#pragma once

#include "form/canvas.h"
#include "form/form_scale.h"

namespace pko {

// Draws the printed lines of the blank, first of all (captions and values lie on top): the
// three thick frames with a 3-unit black pen (not scaled), then the other frames and lines
// with the canvas's own pen. Frames are filled with the canvas's brush. Leaves the canvas's
// pen, brush, font, colours and modes as it found them.
void DrawRules(Canvas& canvas, const FormScale& scale);

}  // namespace pko
