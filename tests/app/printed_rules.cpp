#include "printed_rules.h"

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

#include <QPainter>

#include "form/draw_rules.h"
#include "form/painter_canvas.h"
#include "page_raster.h"
#include "recording_canvas.h"

namespace pko::test {
namespace {

// One side of a rule as a 300-dpi printer inks it: the dots from `start` across, `length` of
// them, along the rule from `from` to `to`.
struct RuleSide {
    std::string what;
    bool horizontal;
    int from, to;  // along
    int start;     // across
    int length;    // across
};

std::vector<RuleSide> SidesAt300Dpi() {
    RecordingCanvas canvas;
    DrawRules(canvas, FormScale::Printer({300, 300}));
    std::vector<RuleSide> sides;
    int number = 0;
    for (const RecordedOp& op : canvas.Ops()) {
        const std::string what = "rule " + std::to_string(++number);
        if (const auto* line = std::get_if<RecordedLine>(&op)) {
            const bool horizontal = line->fromY == line->toY;
            const int across = horizontal ? line->pen.height : line->pen.width;
            if (horizontal) {
                sides.push_back({what, true, std::min(line->fromX, line->toX),
                                 std::max(line->fromX, line->toX), line->fromY - (across - 1) / 2,
                                 across});
            } else {
                sides.push_back({what, false, std::min(line->fromY, line->toY),
                                 std::max(line->fromY, line->toY), line->fromX - (across - 1) / 2,
                                 across});
            }
        } else if (const auto* frame = std::get_if<RecordedRectangle>(&op)) {
            const int down = frame->pen.height;
            const int across = frame->pen.width;
            sides.push_back({what + " top", true, frame->left, frame->right,
                             frame->top - (down - 1) / 2, down});
            sides.push_back({what + " bottom", true, frame->left, frame->right,
                             frame->bottom - 1 - (down - 1) / 2, down});
            sides.push_back({what + " left", false, frame->top, frame->bottom,
                             frame->left - (across - 1) / 2, across});
            sides.push_back({what + " right", false, frame->top, frame->bottom,
                             frame->right - 1 - (across - 1) / 2, across});
        }
    }
    return sides;
}

// The dark run crossing the rule nearest to its place (within two dots), as (first, length).
std::optional<std::pair<int, int>> RunAcross(const QImage& page, const RuleSide& side, int along,
                                             QPoint origin) {
    const auto dark = [&](int across) {
        return side.horizontal ? IsDark(page, origin.x() + along, origin.y() + across)
                               : IsDark(page, origin.x() + across, origin.y() + along);
    };
    for (int distance = 0; distance <= 2; ++distance) {
        for (const int across : {side.start - distance, side.start + distance}) {
            if (!dark(across)) continue;
            int first = across;
            while (dark(first - 1)) --first;
            int last = across;
            while (dark(last + 1)) ++last;
            return std::pair(first, last - first + 1);
        }
    }
    return std::nullopt;
}

// The run most samples along the side find, and how many found it; captions break a few.
std::pair<std::optional<std::pair<int, int>>, int> UsualRun(const QImage& page,
                                                            const RuleSide& side, QPoint origin,
                                                            int samples) {
    std::map<std::pair<int, int>, int> runs;
    for (int sample = 1; sample < samples; ++sample) {
        const int along = side.from + (side.to - side.from) * sample / samples;
        if (const auto run = RunAcross(page, side, along, origin)) ++runs[*run];
    }
    if (runs.empty()) return {std::nullopt, 0};
    const auto usual = std::max_element(
        runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return {usual->first, usual->second};
}

// The rules as a 300-dpi printer draws them, alone, with the blank's origin at (0, 0).
QImage ReferenceRules() {
    QImage image(4 * 600, 4 * 400, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    DrawRules(canvas, FormScale::Printer({300, 300}));
    return image;
}

// The blank's origin on `page`: its top is the cut strip's first dot and its left the start of
// the line under the organisation's name, both line ends, which no pen thickness moves.
QPoint BlankOrigin(const QImage& page) {
    const int top = DarkBounds(page).top() - 4 * 41;
    const int row = top + 4 * 103;
    for (int x = 0; x < page.width(); ++x) {
        for (int y = row - 2; y <= row + 2; ++y) {
            if (IsDark(page, x, y)) return QPoint(x - 4 * 47, top);
        }
    }
    return QPoint(0, top);
}

}  // namespace

std::vector<std::string> RuleFaultsAt300Dpi(const QImage& page) {
    const QImage reference = ReferenceRules();
    const QPoint origin = BlankOrigin(page);
    constexpr int kSamples = 20;
    std::vector<std::string> faults;
    for (const RuleSide& side : SidesAt300Dpi()) {
        const auto [expected, expectedCount] = UsualRun(reference, side, QPoint(0, 0), kSamples);
        const auto [printed, count] = UsualRun(page, side, origin, kSamples);
        std::ostringstream fault;
        fault << side.what << ": ";
        if (!printed || count < kSamples / 3) {
            fault << "no ink";
            faults.push_back(fault.str());
            continue;
        }
        const auto [first, length] = *printed;
        const auto [expectedFirst, expectedLength] = expected.value_or(std::pair(0, 0));
        // The page's margin puts the printer's grid a fraction of a dot off the blank's, and
        // a frame's right and bottom sides lie a fraction of a 300-dpi dot further out at a
        // finer resolution: the middle of the ink may move by a dot and a half, no more.
        const double middle = first + length / 2.0;
        const double expectedMiddle = expectedFirst + expectedLength / 2.0;
        if (std::abs(middle - expectedMiddle) > 1.5 || std::abs(length - expectedLength) > 1) {
            fault << length << " dots from " << first << ", not " << expectedLength << " from "
                  << expectedFirst;
            faults.push_back(fault.str());
        }
    }
    return faults;
}

}  // namespace pko::test
