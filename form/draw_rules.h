#pragma once

#include "form/canvas.h"
#include "form/form_scale.h"

namespace pko {

// Draws the printed lines of the blank, first of all (captions and values lie on top): the
// three thick frames, then the other frames and lines, in black pens as thick as the
// 300-dpi printer the blank was drawn for made them, 3 dots and 1 dot, at the device's
// resolution (FormScale::DotsX/DotsY): 3 and 1 pixels on the screen, 0.25 mm and 0.085 mm on
// paper. Frames are filled with the canvas's brush. Leaves the canvas's pen, brush, font,
// colours and modes as it found them.
void DrawRules(Canvas& canvas, const FormScale& scale);

}  // namespace pko
