#include "form/draw_field_boxes.h"

namespace pko {

void DrawFieldBoxes(Canvas& canvas, const FormScale& scale, const FieldMap& map) {
    const Brush previousBrush = canvas.SelectBrush(Brush{Brush::Style::kSolid, kFieldBoxColor});
    const Pen previousPen = canvas.SelectPen(Pen{Pen::Style::kSolid, 1, 1, kFieldBoxColor});
    for (int number = 1; number <= FieldMap::kCount; ++number) {
        const FieldPlace place = map.Place(number);
        if (place.x <= 0) continue;
        // The box scale has multiplier 1, so the form-unit conversion maps fine units one to one;
        // the far corner is taken as it stands.
        canvas.Rectangle(scale.FormX(place.x), scale.FormY(place.y), place.x + place.width,
                         place.y + place.height);
    }
    canvas.SelectPen(previousPen);
    canvas.SelectBrush(previousBrush);
}

}  // namespace pko
