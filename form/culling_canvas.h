#pragma once

#include <cstdint>
#include <string_view>

#include "form/canvas.h"
#include "form/field_map.h"

namespace pko {

// A Canvas over another that drops the texts and frames which cannot touch `area` (device
// units), so that repainting a small part of the form does not lay out every text of it.
// Everything else, and whatever may touch the area, goes to the target unchanged: a text is
// judged by its font's cell (height by average width per character, with a margin for
// glyphs that reach past their cell); a text of the default font or a rotated one always
// passes.
class CullingCanvas final : public Canvas {
  public:
    CullingCanvas(Canvas& target, const FieldRect& area) : target_(target), area_(area) {}

    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    LogFont SelectFont(const LogFont& font) override;
    void SetTextColor(Color color) override { target_.SetTextColor(color); }
    void SetBackgroundMode(BackgroundMode mode) override { target_.SetBackgroundMode(mode); }
    void SetBackgroundColor(Color color) override { target_.SetBackgroundColor(color); }

    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override;
    void MoveTo(std::int32_t x, std::int32_t y) override { target_.MoveTo(x, y); }
    void LineTo(std::int32_t x, std::int32_t y) override { target_.LineTo(x, y); }
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    void CondensedTextOut(std::int32_t x, std::int32_t y, std::int32_t width,
                          std::string_view text) override;

  private:
    // Whether a text of the selected font whose cell runs `length` units from (x, y) may touch
    // the area.
    bool TextTouches(std::int32_t x, std::int32_t y, std::int64_t length) const;
    bool Touches(std::int64_t left, std::int64_t top, std::int64_t right,
                 std::int64_t bottom) const;

    Canvas& target_;
    FieldRect area_;
    std::int32_t penWidth_ = 1;
    LogFont font_;
};

}  // namespace pko
