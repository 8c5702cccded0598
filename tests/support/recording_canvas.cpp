/*
 * Records drawing calls and turns the records into text. Selecting a pen, brush or font, setting a
 * colour and MoveTo change only state_; Rectangle, LineTo and the text calls append to ops_ with
 * copies of the state they use, so later changes leave earlier records as they were. DescribeOps
 * writes the lines meant for comparison with kept data, through the Describe overloads, while the
 * PrintTo overloads word failure messages and may leave details out.
 */
#include "recording_canvas.h"

#include <iomanip>
#include <sstream>
#include <utility>

#include "text/code_pages.h"

namespace pko {

void PrintTo(const Color& color, std::ostream* out) {
    *out << "rgb(" << int{color.r} << ", " << int{color.g} << ", " << int{color.b} << ")";
}

void PrintTo(const Pen& pen, std::ostream* out) {
    *out << (pen.style == Pen::Style::kNull ? "null pen" : "pen ") << pen.width << "x" << pen.height
         << " ";
    PrintTo(pen.color, out);
}

void PrintTo(const LogFont& font, std::ostream* out) {
    *out << "font " << font.height << "x" << font.width << " weight " << font.weight
         << " escapement " << font.escapement << " \"" << font.faceName << "\"";
}

namespace test {

// The exchange returns the pen selected until now, so that a caller can select it again after
// drawing; brush and font work alike.
Pen RecordingCanvas::SelectPen(const Pen& pen) { return std::exchange(state_.pen, pen); }
Brush RecordingCanvas::SelectBrush(const Brush& brush) {
    return std::exchange(state_.brush, brush);
}
LogFont RecordingCanvas::SelectFont(const LogFont& font) {
    return std::exchange(state_.font, font);
}

void RecordingCanvas::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    // The corners are kept as passed, neither reordered nor clipped.
    ops_.emplace_back(RecordedRectangle{left, top, right, bottom, state_.pen, state_.brush});
}

void RecordingCanvas::MoveTo(std::int32_t x, std::int32_t y) {
    state_.currentX = x;
    state_.currentY = y;
}

void RecordingCanvas::LineTo(std::int32_t x, std::int32_t y) {
    // The end of one line is the start of the next: MoveTo(0, 0), LineTo(5, 0), LineTo(5, 7)
    // record 0 0 to 5 0, then 5 0 to 5 7.
    ops_.emplace_back(RecordedLine{state_.currentX, state_.currentY, x, y, state_.pen});
    state_.currentX = x;
    state_.currentY = y;
}

void RecordingCanvas::TextOut(std::int32_t x, std::int32_t y, std::string_view text) {
    // The text is copied, since a string_view may outlive its characters. condensedTo keeps its
    // default of 0, which marks plain text.
    ops_.emplace_back(RecordedText{x, y, std::string(text), state_.font, state_.textColor,
                                   state_.backgroundMode, state_.backgroundColor});
}

void RecordingCanvas::CondensedTextOut(std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::string_view text) {
    ops_.emplace_back(RecordedText{x, y, std::string(text), state_.font, state_.textColor,
                                   state_.backgroundMode, state_.backgroundColor, width});
}

namespace {

void Describe(const Color& color, std::ostream& out) {
    // setw holds for one output only and is repeated, while hex and the fill character stay set
    // until reset; without the reset, coordinates written later would come out in hexadecimal. Red
    // 255, green 10, blue 0 gives #ff0a00.
    out << '#' << std::hex << std::setfill('0') << std::setw(2) << int{color.r} << std::setw(2)
        << int{color.g} << std::setw(2) << int{color.b} << std::dec << std::setfill(' ');
}

void Describe(const Pen& pen, std::ostream& out) {
    // A null pen's size and colour are left out, so null pens that differ only in these describe
    // alike; the same goes for a null brush's colour.
    if (pen.style == Pen::Style::kNull) {
        out << "pen none";
        return;
    }
    out << "pen " << pen.width << 'x' << pen.height << ' ';
    Describe(pen.color, out);
}

void Describe(const Brush& brush, std::ostream& out) {
    if (brush.style == Brush::Style::kNull) {
        out << "brush none";
        return;
    }
    out << "brush ";
    Describe(brush.color, out);
}

void Describe(const RecordedRectangle& op, std::ostream& out) {
    out << "rectangle " << op.left << ' ' << op.top << ' ' << op.right << ' ' << op.bottom << ' ';
    Describe(op.pen, out);
    out << ' ';
    Describe(op.brush, out);
}

void Describe(const RecordedLine& op, std::ostream& out) {
    out << "line " << op.fromX << ' ' << op.fromY << ' ' << op.toX << ' ' << op.toY << ' ';
    Describe(op.pen, out);
}

void Describe(const RecordedText& op, std::ostream& out) {
    const LogFont& font = op.font;
    out << "text " << op.x << ' ' << op.y << " font " << font.height << 'x' << font.width
        << " weight " << font.weight << " escapement " << font.escapement << " \"" << font.faceName
        << "\" ";
    Describe(op.textColor, out);
    out << (op.backgroundMode == BackgroundMode::kOpaque ? " opaque " : " transparent ");
    Describe(op.backgroundColor, out);
    if (op.condensedTo != 0) out << " condensed to " << op.condensedTo;
    // quoted puts a backslash before quotes and backslashes in the text, and its marks make
    // leading and trailing spaces visible.
    out << ' ' << std::quoted(Cp1251ToUtf8(op.text));
}

}  // namespace

std::vector<std::string> DescribeOps(const std::vector<RecordedOp>& ops) {
    std::vector<std::string> lines;
    lines.reserve(ops.size());
    for (const RecordedOp& op : ops) {
        std::ostringstream line;
        // The type held by the variant picks the Describe overload, so a new kind of operation
        // needs one of its own to compile.
        std::visit([&line](const auto& one) { Describe(one, line); }, op);
        lines.push_back(line.str());
    }
    return lines;
}

void PrintTo(const RecordedRectangle& op, std::ostream* out) {
    *out << "Rectangle(" << op.left << ", " << op.top << ", " << op.right << ", " << op.bottom
         << ") ";
    PrintTo(op.pen, out);
    *out << " brush ";
    PrintTo(op.brush.color, out);
}

void PrintTo(const RecordedLine& op, std::ostream* out) {
    *out << "Line(" << op.fromX << ", " << op.fromY << " -> " << op.toX << ", " << op.toY << ") ";
    PrintTo(op.pen, out);
}

void PrintTo(const RecordedText& op, std::ostream* out) {
    *out << "TextOut(" << op.x << ", " << op.y << ", " << std::quoted(op.text) << ") ";
    // The text and background colours are not printed here; DescribeOps writes both.
    PrintTo(op.font, out);
    *out << (op.backgroundMode == BackgroundMode::kOpaque ? " opaque" : " transparent");
    if (op.condensedTo != 0) *out << " condensed to " << op.condensedTo;
}

}  // namespace test
}  // namespace pko
