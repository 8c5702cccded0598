#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "form/canvas.h"
#include "form/log_font.h"

namespace pko::test {

// What a RecordingCanvas saw drawn, each with the canvas state it was drawn in.
struct RecordedRectangle {
    std::int32_t left, top, right, bottom;
    Pen pen;
    Brush brush;
    friend bool operator==(const RecordedRectangle&, const RecordedRectangle&) = default;
};

struct RecordedLine {
    std::int32_t fromX, fromY, toX, toY;
    Pen pen;
    friend bool operator==(const RecordedLine&, const RecordedLine&) = default;
};

struct RecordedText {
    std::int32_t x, y;
    std::string text;  // CP1251
    LogFont font;
    Color textColor;
    BackgroundMode backgroundMode;
    Color backgroundColor;
    std::int32_t condensedTo = 0;  // the cell's length of a condensed text, else 0
    friend bool operator==(const RecordedText&, const RecordedText&) = default;
};

using RecordedOp = std::variant<RecordedRectangle, RecordedLine, RecordedText>;

// A Canvas that draws nothing and keeps every rectangle, line and text in drawing order,
// starting from the state of a fresh canvas. MoveTo only moves the current point.
class RecordingCanvas final : public Canvas {
  public:
    Pen SelectPen(const Pen& pen) override;
    Brush SelectBrush(const Brush& brush) override;
    LogFont SelectFont(const LogFont& font) override;
    void SetTextColor(Color color) override { state_.textColor = color; }
    void SetBackgroundMode(BackgroundMode mode) override { state_.backgroundMode = mode; }
    void SetBackgroundColor(Color color) override { state_.backgroundColor = color; }
    void Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                   std::int32_t bottom) override;
    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void TextOut(std::int32_t x, std::int32_t y, std::string_view text) override;
    void CondensedTextOut(std::int32_t x, std::int32_t y, std::int32_t width,
                          std::string_view text) override;

    const std::vector<RecordedOp>& Ops() const { return ops_; }

    // The recorded operations of one kind, in drawing order.
    template <typename Op>
    std::vector<Op> OpsOf() const {
        std::vector<Op> selected;
        for (const RecordedOp& op : ops_) {
            if (const Op* one = std::get_if<Op>(&op)) selected.push_back(*one);
        }
        return selected;
    }

    const Pen& pen() const { return state_.pen; }
    const Brush& brush() const { return state_.brush; }
    const LogFont& font() const { return state_.font; }
    Color textColor() const { return state_.textColor; }
    BackgroundMode backgroundMode() const { return state_.backgroundMode; }
    Color backgroundColor() const { return state_.backgroundColor; }

  private:
    std::vector<RecordedOp> ops_;
    CanvasState state_;
};

// One line of text per operation, in drawing order, for comparing a whole drawing with a
// list kept as expected data: its kind, points, pen and brush or font, colours and background
// mode; a text in UTF-8 and quoted, after the length it is condensed to, if it is.
std::vector<std::string> DescribeOps(const std::vector<RecordedOp>& ops);

// Readable failures in GoogleTest.
void PrintTo(const RecordedRectangle& op, std::ostream* out);
void PrintTo(const RecordedLine& op, std::ostream* out);
void PrintTo(const RecordedText& op, std::ostream* out);

}  // namespace pko::test

namespace pko {
void PrintTo(const Color& color, std::ostream* out);
void PrintTo(const Pen& pen, std::ostream* out);
void PrintTo(const LogFont& font, std::ostream* out);
}  // namespace pko
