#include "form/measured_font.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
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

int CellHeight(QFont font, int pixelSize, QPaintDevice* device) {
    font.setPixelSize(pixelSize);
    return QFontMetrics(font, device).height();
}

// The largest pixel size (at least 1) whose ascent + descent is not above `height`.
int FitPixelSize(const QFont& font, int height, QPaintDevice* device) {
    constexpr int kReference = 100;
    int size = std::max(1, height * kReference / std::max(1, CellHeight(font, kReference, device)));
    while (size > 1 && CellHeight(font, size, device) > height) --size;
    while (CellHeight(font, size + 1, device) <= height) ++size;
    return size;
}

// What one character adds to a text's width; a single character's own advance would leave
// the letter spacing out.
qreal Advance(const QFont& font, QPaintDevice* device) {
    constexpr int kCount = 10;
    return QFontMetricsF(font, device).horizontalAdvance(QString(kCount, QLatin1Char('x'))) /
           kCount;
}

MeasuredFont Fit(const LogFont& request, QPaintDevice& device) {
    const int height = std::max(1, request.height);
    QFont font = RequestedFace(request);
    font.setPixelSize(FitPixelSize(font, height, &device));

    const qreal natural = Advance(font, &device);
    if (request.width < 1 || natural <= 0) {
        const int advance = std::max(1, qRound(natural));
        return MeasuredFont{font, height, QFontMetrics(font, &device).ascent(), advance};
    }
    const int advance = request.width;
    font.setStretch(std::clamp(qRound(100.0 * advance / natural), 1, 4000));
    // Stretching rounds to whole percent; spacing makes up the rest, so a text of n
    // characters is exactly n advances wide. Devices scale the spacing differently, so
    // measure what one unit of it does here.
    const qreal stretched = Advance(font, &device);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    const qreal perUnit = Advance(font, &device) - stretched;
    font.setLetterSpacing(QFont::AbsoluteSpacing,
                          perUnit > 0 ? (advance - stretched) / perUnit : 0);
    return MeasuredFont{font, height, QFontMetrics(font, &device).ascent(), advance};
}

}  // namespace

const MeasuredFont& MeasureFont(const LogFont& request, QPaintDevice& device) {
    struct Key {
        LogFont font;
        int deviceType;
        int dpiX;
        int dpiY;
        bool operator==(const Key&) const = default;
    };
    // A handful of fonts per device; the window asks for the same ones on every paint.
    static std::vector<std::pair<Key, std::unique_ptr<MeasuredFont>>> cache;
    const Key key{request, device.devType(), device.logicalDpiX(), device.logicalDpiY()};
    for (const auto& [cached, measured] : cache) {
        if (cached == key) return *measured;
    }
    cache.emplace_back(key, std::make_unique<MeasuredFont>(Fit(request, device)));
    return *cache.back().second;
}

}  // namespace pko
