#include "form/painter_canvas.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRect>

#include <vector>

#include "form/draw_captions.h"
#include "form/draw_field_boxes.h"
#include "form/draw_field_values.h"
#include "form/draw_rules.h"
#include "form/measured_font.h"
#include "text/code_pages.h"

namespace pko {
namespace {

constexpr Color kRed{255, 0, 0};
constexpr Color kBlue{0, 0, 255};

// Paints on a white image through a PainterCanvas.
template <typename Paint>
QImage PaintImage(int width, int height, Paint&& paint) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    paint(canvas);
    painter.end();
    return image;
}

bool Is(const QImage& image, int x, int y, Color color) {
    return image.pixel(x, y) == qRgb(color.r, color.g, color.b);
}

bool IsInk(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

// The smallest rectangle holding every dark pixel.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsInk(image, x, y)) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(PainterCanvasTest, AFrameCoversLeftToRightMinusOneAndIsFilled) {
    const QImage image = PaintImage(20, 20, [](Canvas& canvas) {
        canvas.SelectBrush(Brush{Brush::Style::kSolid, kRed});
        canvas.Rectangle(2, 3, 8, 7);
    });
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 2 && x <= 7 && y >= 3 && y <= 6;
            const bool outline = inside && (x == 2 || x == 7 || y == 3 || y == 6);
            const Color expected = outline ? kBlack : inside ? kRed : kWhite;
            EXPECT_TRUE(Is(image, x, y, expected)) << x << ", " << y;
        }
    }
}

TEST(PainterCanvasTest, WithANullPenAFrameIsOnlyFilled) {
    const QImage image = PaintImage(20, 20, [](Canvas& canvas) {
        canvas.SelectPen(Pen{Pen::Style::kNull, 1, 1, kBlack});
        canvas.SelectBrush(Brush{Brush::Style::kSolid, kRed});
        canvas.Rectangle(2, 3, 8, 7);
    });
    EXPECT_TRUE(Is(image, 2, 3, kRed));
    EXPECT_TRUE(Is(image, 7, 6, kRed));
    EXPECT_TRUE(Is(image, 8, 6, kWhite));
    EXPECT_TRUE(Is(image, 7, 7, kWhite));
}

TEST(PainterCanvasTest, AWiderPenIsCentredOnTheOutline) {
    const QImage image = PaintImage(20, 20, [](Canvas& canvas) {
        canvas.SelectPen(Pen{Pen::Style::kSolid, 3, 3, kBlack});
        canvas.SelectBrush(Brush{Brush::Style::kNull, kWhite});
        canvas.Rectangle(5, 5, 15, 15);
    });
    // The outline runs through columns 5 and 14: the pen covers 4..6 and 13..15.
    for (int x : {3, 7, 12, 16}) EXPECT_TRUE(Is(image, x, 10, kWhite)) << x;
    for (int x : {4, 5, 6, 13, 14, 15}) EXPECT_TRUE(Is(image, x, 10, kBlack)) << x;
    EXPECT_EQ(InkBounds(image), QRect(QPoint(4, 4), QPoint(15, 15)));
}

TEST(PainterCanvasTest, ALineLeavesItsEndPointOut) {
    const QImage image = PaintImage(20, 20, [](Canvas& canvas) {
        canvas.MoveTo(2, 2);
        canvas.LineTo(8, 2);  // to the right
        canvas.MoveTo(8, 5);
        canvas.LineTo(2, 5);   // to the left
        canvas.LineTo(2, 12);  // down, from where the last line ended
    });
    for (int x = 2; x <= 7; ++x) EXPECT_TRUE(Is(image, x, 2, kBlack)) << x;
    EXPECT_TRUE(Is(image, 8, 2, kWhite));
    for (int x = 3; x <= 8; ++x) EXPECT_TRUE(Is(image, x, 5, kBlack)) << x;
    for (int y = 5; y <= 11; ++y) EXPECT_TRUE(Is(image, 2, y, kBlack)) << y;
    EXPECT_TRUE(Is(image, 2, 12, kWhite));
    EXPECT_EQ(InkBounds(image), QRect(QPoint(2, 2), QPoint(8, 11)));
}

LogFont FormFont(std::int32_t height, std::int32_t width, std::int32_t weight = 0,
                 std::int32_t escapement = 0) {
    LogFont font = MakeFormFont(height, width, FormScale::Screen());
    font.weight = weight;
    font.escapement = escapement;
    return font;
}

TEST(PainterCanvasTest, AnOpaqueTextFillsItsCellFirst) {
    const auto paint = [](BackgroundMode mode) {
        return PaintImage(120, 60, [mode](Canvas& canvas) {
            canvas.SelectFont(FormFont(22, 10));
            canvas.SetBackgroundMode(mode);
            canvas.SetBackgroundColor(kBlue);
            canvas.MoveTo(0, 30);
            canvas.LineTo(120, 30);
            canvas.TextOut(10, 20, " -- ");  // blanks are part of the cell
        });
    };
    const QImage opaque = paint(BackgroundMode::kOpaque);
    // Four characters of 10: x 10..49; 22 high: y 20..41.
    for (const auto& [x, y] : {std::pair{10, 20}, {49, 20}, {10, 41}, {49, 41}, {12, 30}}) {
        EXPECT_TRUE(Is(opaque, x, y, kBlue)) << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{9, 20}, {50, 20}, {10, 19}, {10, 42}}) {
        EXPECT_TRUE(Is(opaque, x, y, kWhite)) << x << ", " << y;
    }
    EXPECT_TRUE(Is(opaque, 9, 30, kBlack));  // the line on either side of the cell
    EXPECT_TRUE(Is(opaque, 50, 30, kBlack));

    const QImage transparent = paint(BackgroundMode::kTransparent);
    EXPECT_TRUE(Is(transparent, 10, 20, kWhite));
    EXPECT_TRUE(Is(transparent, 12, 30, kBlack));  // the line shows through the blank
}

TEST(PainterCanvasTest, FontsAreFittedToTheCellAndTheAverageWidth) {
    QImage screen(1, 1, QImage::Format_RGB32);
    // A printer or PDF lays the same font out with other advances: fit on the device itself.
    QBuffer pdfBytes;
    pdfBytes.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&pdfBytes);
    pdf.setResolution(1200);
    struct FitCase {
        QPaintDevice* device;
        std::int32_t height, width;
        double slack;  // over 30 characters; a PDF's letter spacing comes in coarse steps
    };
    const FitCase cases[] = {{&screen, 26, 12, 0.5}, {&screen, 16, 8, 0.5}, {&screen, 22, 10, 0.5},
                             {&screen, 48, 26, 0.5}, {&pdf, 192, 104, 3},   {&pdf, 176, 80, 3}};
    for (const auto& [device, height, width, slack] : cases) {
        const MeasuredFont& measured = MeasureFont(FormFont(height, width), *device);
        EXPECT_EQ(measured.advance, width);
        EXPECT_EQ(measured.cellHeight, height);
        const QFontMetricsF metrics(measured.font, device);
        EXPECT_LE(metrics.ascent() + metrics.descent(), height + 0.5) << height;
        EXPECT_GE(metrics.ascent() + metrics.descent(), height - height / 8) << height;
        // The largest size whose cell fits, as the font database loads each size.
        QFont larger = measured.font;
        larger.setPixelSize(measured.font.pixelSize() + 1);
        EXPECT_LE(QFontMetrics(measured.font, device).height(), height) << height;
        EXPECT_GT(QFontMetrics(larger, device).height(), height) << height;
        EXPECT_NEAR(metrics.horizontalAdvance(QString(30, QChar(0x0416))), 30 * width, slack)
            << height;
    }

    // Drawn, the letters step by the requested width and stay inside the cell.
    const QImage image = PaintImage(400, 60, [](Canvas& canvas) {
        canvas.SelectFont(FormFont(24, 13));
        canvas.TextOut(20, 10, "IIIIIIIIII");
    });
    const QRect ink = InkBounds(image);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.right(), 20 + 10 * 13 - 1);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), 10 + 24 - 1);
    // Each letter's ink is a run of columns; the runs start 13 apart.
    std::vector<int> runStarts;
    bool inRun = false;
    for (int x = 0; x < image.width(); ++x) {
        bool column = false;
        for (int y = 0; y < image.height(); ++y) column = column || IsInk(image, x, y);
        if (column && !inRun) runStarts.push_back(x);
        inRun = column;
    }
    ASSERT_EQ(runStarts.size(), 10u);
    for (std::size_t i = 1; i < runStarts.size(); ++i) {
        EXPECT_EQ(runStarts[i] - runStarts[i - 1], 13) << i;
    }
}

// Fitting loads the blank's faces through a font configuration of their own. A style strategy
// the renderer ignores makes Qt load the same font anew, the ordinary way: both must draw
// alike, at small and large sizes and both weights.
TEST(PainterCanvasTest, FittedFontsDrawAsTheSystemsConfigurationLoadsThem) {
    QImage screen(1, 1, QImage::Format_RGB32);
    const auto draw = [](const QFont& font) {
        QImage image(700, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(5, 60, QStringLiteral("Приходный кассовый ордер № 17, 1250,50"));
        return image;
    };
    struct DrawCase {
        std::int32_t height, width, weight;
    };
    for (const auto& [height, width, weight] :
         {DrawCase{9, 5, 0}, DrawCase{16, 8, 0}, DrawCase{22, 10, 700}, DrawCase{48, 26, 0}}) {
        const QFont fitted = MeasureFont(FormFont(height, width, weight), screen).font;
        QFont anew = fitted;
        anew.setStyleStrategy(QFont::StyleStrategy(fitted.styleStrategy() | QFont::PreferMatch));
        EXPECT_TRUE(draw(fitted) == draw(anew)) << height << " " << weight;
    }
}

TEST(PainterCanvasTest, ACondensedTextEndsAtItsLengthAtTheSameHeight) {
    const auto paint = [](BackgroundMode mode, bool condensed) {
        return PaintImage(400, 60, [=](Canvas& canvas) {
            canvas.SelectFont(FormFont(24, 13));
            canvas.SetBackgroundMode(mode);
            canvas.SetBackgroundColor(kBlue);
            const char text[] = "WWWWWWWWWWWWWWWWWWWW";  // 20 letters, 260 wide
            if (condensed) {
                canvas.CondensedTextOut(20, 10, 150, text);
            } else {
                canvas.TextOut(20, 10, text);
            }
        });
    };
    const QRect natural = InkBounds(paint(BackgroundMode::kTransparent, false));
    const QRect condensed = InkBounds(paint(BackgroundMode::kTransparent, true));
    EXPECT_GE(condensed.left(), 19);
    EXPECT_LE(condensed.right(), 20 + 150);
    EXPECT_GT(condensed.right(), 20 + 140);
    // Squeezed, the edges' grey pixels may round to another row.
    EXPECT_NEAR(condensed.top(), natural.top(), 1);
    EXPECT_NEAR(condensed.bottom(), natural.bottom(), 1);

    // An opaque one fills the condensed cell only.
    const QImage opaque = paint(BackgroundMode::kOpaque, true);
    EXPECT_TRUE(Is(opaque, 20, 10, kBlue));
    EXPECT_TRUE(Is(opaque, 169, 33, kBlue));
    EXPECT_TRUE(Is(opaque, 170, 10, kWhite));
    EXPECT_TRUE(Is(opaque, 20, 34, kWhite));
}

TEST(PainterCanvasTest, WeightsPassThrough) {
    QImage screen(1, 1, QImage::Format_RGB32);
    for (int weight : {1, 700, 800, 1000}) {
        EXPECT_EQ(MeasureFont(FormFont(22, 10, weight), screen).font.weight(), weight);
    }
    EXPECT_EQ(MeasureFont(FormFont(22, 10, 0), screen).font.weight(), QFont::Normal);
    const auto ink = [](int weight) {
        const QImage image = PaintImage(200, 40, [weight](Canvas& canvas) {
            canvas.SelectFont(FormFont(22, 10, weight));
            canvas.TextOut(0, 0, "HHHHHHHHHH");
        });
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += IsInk(image, x, y);
        }
        return count;
    };
    EXPECT_GT(ink(1000), ink(1) * 5 / 4);
}

TEST(PainterCanvasTest, EscapementNineHundredRunsUpwardsFromThePoint) {
    const QImage image = PaintImage(60, 200, [](Canvas& canvas) {
        canvas.SelectFont(FormFont(16, 12, 0, 900));
        canvas.SetBackgroundColor(kBlue);
        canvas.TextOut(20, 150, "Hello");
    });
    // The cell turns about its top-left point: 16 wide to the right, 5 x 12 high upwards.
    EXPECT_TRUE(Is(image, 20, 149, kBlue));
    EXPECT_TRUE(Is(image, 35, 90, kBlue));
    EXPECT_TRUE(Is(image, 19, 149, kWhite));
    EXPECT_TRUE(Is(image, 36, 120, kWhite));
    EXPECT_TRUE(Is(image, 25, 150, kWhite));
    EXPECT_TRUE(Is(image, 25, 89, kWhite));
    const QRect ink = InkBounds(image);
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.right(), 35);
    EXPECT_GE(ink.top(), 90);
    EXPECT_LE(ink.bottom(), 149);
    EXPECT_GT(ink.height(), 40);  // letters follow one another up the image
}

TEST(PainterCanvasTest, SelectingTheDefaultFontBackRestoresThePaintersFont) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    const QFont original = painter.font();
    PainterCanvas canvas(painter);
    const LogFont previous = canvas.SelectFont(FormFont(22, 10));
    EXPECT_EQ(previous, LogFont{});
    EXPECT_NE(painter.font(), original);
    canvas.SelectFont(previous);
    EXPECT_EQ(painter.font(), original);
}

// The whole screen picture: the labels stand on their writing lines and break them.
TEST(PainterCanvasTest, TheScreenPictureStacksBoxesValuesAndCaptions) {
    OrderRecord record;
    record.payerName = Utf8ToCp1251("Иванов").text;
    const QImage image = PaintImage(1154, 792, [&record](Canvas& canvas) {
        DrawRules(canvas, FormScale::Screen());
        DrawFieldBoxes(canvas, FormScale::Boxes(), FieldMap{});
        DrawScreenFieldValues(canvas, FormScale::Screen(), record, 1, kRed);
        DrawCaptions(canvas, FormScale::Screen(), OrderLabels{}, 1);
    });
    // "Принято от" at (94, 444), 10 characters of 10 pixels, over the line at y 462.
    EXPECT_TRUE(Is(image, 96, 462, kWhite));
    EXPECT_TRUE(Is(image, 193, 462, kWhite));
    EXPECT_TRUE(Is(image, 194, 462, kBlack));
    EXPECT_TRUE(Is(image, 781, 462, kBlack));
    EXPECT_TRUE(Is(image, 782, 462, kWhite));
    // The payer's box from (200, 444) to (780, 462), the value in red on it.
    EXPECT_TRUE(Is(image, 779, 461, kFieldBoxColor));
    bool red = false;
    for (int x = 200; x < 300; ++x) {
        for (int y = 440; y < 464; ++y) red = red || image.pixel(x, y) == qRgb(255, 0, 0);
    }
    EXPECT_TRUE(red);
    // The thick frame of the code rows, 3 pixels wide around x 621.
    for (int x : {620, 621, 622}) EXPECT_TRUE(Is(image, x, 200, kBlack)) << x;
    EXPECT_TRUE(Is(image, 623, 200, kFieldBoxColor));
}

}  // namespace
}  // namespace pko
