#pragma once

#include <cstdint>
#include <string_view>

#include "form/log_font.h"

namespace pko {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

// A pen's strokes are `width` device units wide when they run up and down and `height` units
// high when they run across, so a rule keeps its thickness on paper whose dots are not square.
struct Pen {
    enum class Style : std::uint8_t { kSolid, kNull };
    Style style = Style::kSolid;
    std::int32_t width = 1;
    std::int32_t height = 1;
    Color color = kBlack;

    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    enum class Style : std::uint8_t { kSolid, kNull };
    Style style = Style::kSolid;
    Color color = kWhite;

    friend bool operator==(const Brush&, const Brush&) = default;
};

enum class BackgroundMode : std::uint8_t { kTransparent, kOpaque };

// What a canvas draws with, and its current point; a fresh canvas's state is CanvasState{}.
struct CanvasState {
    Pen pen;
    Brush brush;
    LogFont font;
    Color textColor = kBlack;
    BackgroundMode backgroundMode = BackgroundMode::kOpaque;
    Color backgroundColor = kWhite;
    std::int32_t currentX = 0;
    std::int32_t currentY = 0;
};

// The drawing surface of the blank, in device units (x to the right, y downwards). A fresh
// canvas has a black pen one unit wide, a white solid brush, the device's default font
// (LogFont{}), black text, an opaque background mode and a white background colour; the
// drawing routines rely on these.
//
// Pixel rules: a rectangle from (left, top) to (right, bottom) covers left..right-1 and
// top..bottom-1, is filled with the brush and outlined with the pen (a wider pen centred on
// the outline); a line from the current point to (x, y) does not draw (x, y) itself and
// makes it the current point. TextOut puts the top-left of the first character cell at
// (x, y); in opaque mode it first fills the text's cell (its advance by the font's cell
// height) with the background colour.
class Canvas {
  public:
    virtual ~Canvas() = default;

    // Each Select returns what was selected before, so a caller can put it back.
    virtual Pen SelectPen(const Pen& pen) = 0;
    virtual Brush SelectBrush(const Brush& brush) = 0;
    virtual LogFont SelectFont(const LogFont& font) = 0;

    virtual void SetTextColor(Color color) = 0;
    virtual void SetBackgroundMode(BackgroundMode mode) = 0;
    virtual void SetBackgroundColor(Color color) = 0;

    // A square-cornered frame.
    virtual void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                           std::int32_t bottom) = 0;
    virtual void MoveTo(std::int32_t x, std::int32_t y) = 0;
    virtual void LineTo(std::int32_t x, std::int32_t y) = 0;
    // `text` is CP1251, drawn whole, leading and trailing blanks included.
    virtual void TextOut(std::int32_t x, std::int32_t y, std::string_view text) = 0;
    // TextOut squeezed along its run so that its cell is `width` units long (at least one)
    // instead of its advance: the same letters, narrower, at the same place and height.
    virtual void CondensedTextOut(std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::string_view text) = 0;
};

}  // namespace pko
