#include "form/culling_canvas.h"

#include <algorithm>

namespace pko {

Pen CullingCanvas::SelectPen(const Pen& pen) {
    penWidth_ = std::max(1, pen.width);
    return target_.SelectPen(pen);
}

Brush CullingCanvas::SelectBrush(const Brush& brush) { return target_.SelectBrush(brush); }

LogFont CullingCanvas::SelectFont(const LogFont& font) {
    font_ = font;
    return target_.SelectFont(font);
}

bool CullingCanvas::Touches(std::int64_t left, std::int64_t top, std::int64_t right,
                            std::int64_t bottom) const {
    return left < area_.right && area_.left < right && top < area_.bottom && area_.top < bottom;
}

void CullingCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                              std::int32_t bottom) {
    // A wide pen spreads over both sides of the outline.
    const std::int64_t spread = penWidth_;
    if (Touches(std::min(left, right) - spread, std::min(top, bottom) - spread,
                std::max(left, right) + spread, std::max(top, bottom) + spread)) {
        target_.Rectangle(left, top, right, bottom);
    }
}

bool CullingCanvas::TextTouches(std::int32_t x, std::int32_t y, std::int64_t length) const {
    const bool measurable = font_.height > 0 && font_.width > 0 && font_.escapement == 0;
    if (!measurable) return true;
    // Italic and wide letters reach a little past their cells.
    const std::int64_t margin = std::max(font_.width, font_.height / 4) + 1;
    return Touches(std::int64_t{x} - margin, std::int64_t{y} - margin,
                   std::int64_t{x} + length + margin, std::int64_t{y} + font_.height + margin);
}

void CullingCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    if (TextTouches(x, y, static_cast<std::int64_t>(text.size()) * font_.width)) {
        target_.TextOut(x, y, text);
    }
}

void CullingCanvas::CondensedTextOut(std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::string_view text) {
    if (TextTouches(x, y, std::max(1, width))) target_.CondensedTextOut(x, y, width, text);
}

}  // namespace pko
