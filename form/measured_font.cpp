#include "form/measured_font.h"

#include "form/blank_faces.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <QStringList>

namespace pko {
namespace {

QFont RequestedFace(const LogFont& request) {
    QFont font;
    const BlankFaces& faces = LoadBlankFaces();
    if (!faces.family.isEmpty()) {
        font.setFamily(faces.family);
    } else {
        // Missing faces have been reported; draw with what the system offers.
        font.setFamilies({QString::fromLatin1(request.faceName), QStringLiteral("Courier New"),
                          QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    }
    font.setStyleHint(QFont::Monospace, QFont::NoFontMerging);
    // Qt weights run 1..1000 like ours; 0 asks for the normal weight.
    font.setWeight(request.weight == 0 ? QFont::Normal
                                       : QFont::Weight(std::clamp(request.weight, 1, 1000)));
    font.setItalic(request.italic != 0);
    font.setUnderline(request.underline != 0);
    font.setStrikeOut(request.strikeOut != 0);
    return font;
}

// What one character adds to a text's width; a single character's own advance would leave
// the letter spacing out.
qreal Advance(const QFont& font, QPaintDevice* device) {
    constexpr int kCount = 10;
    return QFontMetricsF(font, device).horizontalAdvance(QString(kCount, QLatin1Char('x'))) /
           kCount;
}

// A face loaded once at a reference size and measured at other sizes through copies of it.
// Loading a size through the font database asks fontconfig for its rendering each time,
// which is most of what the window's start costs; a copy keeps the loaded face's
// rendering, so it measures as that size would when loaded. The blank's groups share a few
// weights, so each face is loaded once per kind and resolution of device (FaceFor).
class SizedFace {
  public:
    static constexpr int kReference = 100;

    SizedFace(const QFont& font, QPaintDevice& device) : font_(font) {
        QFont reference = font;
        reference.setPixelSize(kReference);
        reference_ = QRawFont::fromFont(QFont(reference, &device));
        const QList<quint32> glyphs = reference_.glyphIndexesForString(QStringLiteral("x"));
        if (glyphs.size() == 1) x_ = glyphs.front();
    }

    // Ascent + descent, each rounded, as QFontMetrics::height() gives them.
    int CellHeight(int pixelSize, QPaintDevice& device) const {
        if (!reference_.isValid()) return QFontMetrics(At(pixelSize), &device).height();
        const QRawFont sized = RawAt(pixelSize);
        return qRound(sized.ascent()) + qRound(sized.descent());
    }

    // What one character adds to a text's width at this size, unstretched and unspaced.
    qreal Advance(int pixelSize, QPaintDevice& device) const {
        if (reference_.isValid() && x_ != 0) {
            const QList<QPointF> advances =
                RawAt(pixelSize).advancesForGlyphIndexes(QList<quint32>{x_});
            if (advances.size() == 1) return advances.front().x();
        }
        return pko::Advance(At(pixelSize), &device);
    }

  private:
    QFont At(int pixelSize) const {
        QFont font = font_;
        font.setPixelSize(pixelSize);
        return font;
    }

    QRawFont RawAt(int pixelSize) const {
        QRawFont sized = reference_;
        sized.setPixelSize(pixelSize);
        return sized;
    }

    QFont font_;
    QRawFont reference_;
    quint32 x_ = 0;
};

// The SizedFace of `font`'s face, weight and style on `device`, kept for the whole run.
const SizedFace& FaceFor(const QFont& font, QPaintDevice& device) {
    struct Key {
        QString face;
        int deviceType;
        int dpiX;
        int dpiY;
        bool operator==(const Key&) const = default;
    };
    QFont reference = font;
    reference.setPixelSize(SizedFace::kReference);
    Key key{reference.key(), device.devType(), device.logicalDpiX(), device.logicalDpiY()};
    static std::vector<std::pair<Key, std::unique_ptr<SizedFace>>> faces;
    for (const auto& [known, face] : faces) {
        if (known == key) return *face;
    }
    faces.emplace_back(std::move(key), std::make_unique<SizedFace>(font, device));
    return *faces.back().second;
}

// The largest pixel size (at least 1) whose ascent + descent is not above `height`.
int FitPixelSize(const SizedFace& face, int height, QPaintDevice& device) {
    constexpr int kReference = SizedFace::kReference;
    int size = std::max(1, height * kReference / std::max(1, face.CellHeight(kReference, device)));
    while (size > 1 && face.CellHeight(size, device) > height) --size;
    while (face.CellHeight(size + 1, device) <= height) ++size;
    return size;
}

MeasuredFont Fit(const LogFont& request, QPaintDevice& device) {
    const int height = std::max(1, request.height);
    QFont font = RequestedFace(request);
    const SizedFace& face = FaceFor(font, device);
    const int pixelSize = FitPixelSize(face, height, device);
    font.setPixelSize(pixelSize);

    const qreal natural = face.Advance(pixelSize, device);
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
    // Fitting loads the face at the reference and the fitted size; painting then finds them
    // loaded.
    const LoadingBlankFaces loading;
    cache.emplace_back(key, std::make_unique<MeasuredFont>(Fit(request, device)));
    return *cache.back().second;
}

}  // namespace pko
