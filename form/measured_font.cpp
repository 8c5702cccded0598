#include "form/measured_font.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

namespace pko {
namespace {

QFont RequestedFace(const LogFont& request) {
    QFont font;
    font.setFamilies({QString::fromLatin1(request.faceName), QStringLiteral("Courier New"),
                      QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::Monospace);
    // Qt weights run 1..1000 like ours; 0 asks for the normal weight.
    font.setWeight(request.weight == 0 ? QFont::Normal
                                       : QFont::Weight(std::clamp(request.weight, 1, 1000)));
    font.setItalic(request.italic != 0);
    font.setUnderline(request.underline != 0);
    font.setStrikeOut(request.strikeOut != 0);
    return font;
}

MeasuredFont Fit(const LogFont& request) {
    const int height = std::max(1, request.height);
    QFont font = RequestedFace(request);
    int pixelSize = 1;
    for (int size = 2; size <= 2 * height; ++size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() > height) break;
        pixelSize = size;
    }
    font.setPixelSize(pixelSize);

    int advance = request.width;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(QLatin1Char('x'));
    if (advance < 1 || natural <= 0) {
        advance = std::max(1, qRound(natural));
    } else {
        font.setStretch(std::clamp(qRound(100.0 * advance / natural), 1, 4000));
    }
    // Stretching rounds to whole percent; spacing makes up the rest, so a text of n
    // characters is exactly n advances wide.
    const qreal stretched = QFontMetricsF(font).horizontalAdvance(QLatin1Char('x'));
    font.setLetterSpacing(QFont::AbsoluteSpacing, advance - stretched);

    return MeasuredFont{font, height, QFontMetrics(font).ascent(), advance};
}

}  // namespace

const MeasuredFont& MeasureFont(const LogFont& request) {
    // A handful of fonts per device; the window asks for the same ones on every paint.
    static std::vector<std::pair<LogFont, std::unique_ptr<MeasuredFont>>> cache;
    for (const auto& [key, measured] : cache) {
        if (key == request) return *measured;
    }
    cache.emplace_back(request, std::make_unique<MeasuredFont>(Fit(request)));
    return *cache.back().second;
}

}  // namespace pko
