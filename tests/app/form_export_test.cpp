#include "form/form_export.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "file_bytes.h"
#include "image_match.h"
#include "io/failing_files.h"
#include "io/file_error.h"
#include "page_raster.h"
#include "printed_rules.h"
#include "sample_order.h"

namespace pko {
namespace {

OrderRecord EmptyOrder() {
    OrderRecord record;
    record.Clear();
    return record;
}

bool IsDark(QRgb pixel) { return qGray(pixel) < 128; }

// How many pixels of `area` satisfy `test`.
template <typename Test>
int CountPixels(const QImage& image, const QRect& area, Test test) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

TEST(ScreenPicture, HasTheRulesCaptionsBoxesAndValuesInTheirPlaces) {
    const FormAppearance red{0, 0, Color{255, 0, 0}};
    const QImage filled = RenderScreenForm(test::SampleOrder(), red);
    const QImage empty = RenderScreenForm(EmptyOrder(), red);
    ASSERT_EQ(filled.size(), QSize(1154, 792));

    // Rules: the thick code frame (3 pixels about x 621) and the first writing line at y 462,
    // which the opaque "Принято от" breaks at its start.
    for (const QPoint point : {QPoint(620, 200), QPoint(622, 200), QPoint(700, 462)}) {
        EXPECT_TRUE(IsDark(empty.pixel(point))) << point.x() << "," << point.y();
    }
    EXPECT_FALSE(IsDark(empty.pixel(150, 462)));
    // Field box 1 in cream, from (96, 170) to (466, 188).
    EXPECT_EQ(empty.pixel(97, 171), qRgb(240, 240, 220));
    EXPECT_EQ(empty.pixel(465, 187), qRgb(240, 240, 220));
    // Captions: "КВИТАНЦИЯ" in its 26-pixel cell at (810, 152).
    EXPECT_GT(CountPixels(empty, QRect(810, 152, 108, 26), IsDark), 100);

    // The payer's name, red, in its cell at (200, 440) above the writing line.
    const QRect payer(200, 440, 13 * 20, 20);
    const auto isRed = [](QRgb pixel) { return qRed(pixel) > 200 && qGreen(pixel) < 80; };
    EXPECT_GT(CountPixels(filled, payer, isRed), 100);
    EXPECT_EQ(CountPixels(empty, payer, IsDark), 0);
}

// The words pdftotext finds on a page (the first by default), with their boxes in points.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
};

std::vector<PdfWord> PdfWords(const QString& pdf, int page = 1) {
    QProcess process;
    const QString number = QString::number(page);
    process.start(QStringLiteral("pdftotext"), {"-bbox", "-f", number, "-l", number, pdf, "-"});
    EXPECT_TRUE(process.waitForFinished(30000));
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (const auto& match : word.globalMatch(html)) {
        words.push_back(
            {match.captured(3), match.captured(1).toDouble(), match.captured(2).toDouble()});
    }
    return words;
}

// The occurrence of `text` nearest to (x, y): a word such as a payer's name stands on the
// main part and on the receipt, and pdftotext's reading order depends on the fonts at hand.
std::optional<PdfWord> NearestWord(const std::vector<PdfWord>& words, const QString& text, double x,
                                   double y) {
    std::optional<PdfWord> nearest;
    double nearestDistance = 0;
    for (const PdfWord& word : words) {
        if (word.text != text) continue;
        const double distance = std::hypot(word.xMin - x, word.yMin - y);
        if (!nearest || distance < nearestDistance) {
            nearest = word;
            nearestDistance = distance;
        }
    }
    return nearest;
}

TEST(PdfExport, PlacesCaptionsAndValuesAtTheirPaperPositions) {
    ASSERT_FALSE(ExportPdf(QStringLiteral("order.pdf"), test::SampleOrder(), FormAppearance{}));
    const std::vector<PdfWord> words = PdfWords(QStringLiteral("order.pdf"));
    ASSERT_FALSE(words.empty()) << "no text in the PDF";

    // A form unit is 1/75 inch (0.96 point), a fine unit half that; the page's printable
    // area starts 10 points in from the corner. Text boxes start a little inside the cell.
    struct Placed {
        const char* text;
        double x;  // expected left edge, points
        double y;  // expected top of the cell, points
    };
    const Placed expected[] = {
        {"КВИТАНЦИЯ", 10 + 405 * 0.96, 10 + 76 * 0.96},
        {"ПРИХОДНЫЙ", 10 + 47 * 0.96, 10 + 144 * 0.96},
        {"Основание", 10 + 47 * 0.96, 10 + 240 * 0.96},
        {"Иванов", 10 + 200 * 0.48, 10 + 440 * 0.48},   // payerName, the first of its words
        {"1250.50", 10 + 495 * 0.48, 10 + 395 * 0.48},  // amountText
    };
    for (const Placed& place : expected) {
        const auto word = NearestWord(words, QString::fromUtf8(place.text), place.x, place.y);
        ASSERT_TRUE(word) << place.text;
        EXPECT_NEAR(word->xMin, place.x, 1.5) << place.text;
        EXPECT_NEAR(word->yMin, place.y, 3.0) << place.text;
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + '\n';
    return joined;
}

// The export is drawn at 1200 dpi; its rules must still have the thickness and places of the
// 300-dpi blank, not a quarter of them.
TEST(PdfExport, RulesKeepTheThicknessOfThe300DpiBlank) {
    ASSERT_FALSE(ExportPdf(QStringLiteral("empty.pdf"), EmptyOrder(), FormAppearance{}));
    QString error;
    const QImage page = test::RasterizePage(QStringLiteral("empty.pdf"), 1, 300, error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    const std::vector<std::string> faults = test::RuleFaultsAt300Dpi(page);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
}

int PdfPageCount(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(process.waitForFinished(30000));
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).toInt();
}

// The words of `words` whose top lies in [from, to), moved up by `from`, in a fixed order.
std::vector<PdfWord> WordsBetween(const std::vector<PdfWord>& words, double from, double to) {
    std::vector<PdfWord> part;
    for (const PdfWord& word : words) {
        if (word.yMin >= from && word.yMin < to)
            part.push_back({word.text, word.xMin, word.yMin - from});
    }
    std::sort(part.begin(), part.end(), [](const PdfWord& a, const PdfWord& b) {
        return std::tie(a.text, a.xMin, a.yMin) < std::tie(b.text, b.xMin, b.yMin);
    });
    return part;
}

void ExpectSameWords(const std::vector<PdfWord>& actual, const std::vector<PdfWord>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(actual[i].text, expected[i].text);
        EXPECT_NEAR(actual[i].xMin, expected[i].xMin, 0.01);
        EXPECT_NEAR(actual[i].yMin, expected[i].yMin, 0.01);
    }
}

// Two per sheet: the upper order of each sheet stands exactly where the one-order page puts
// it, the lower one exactly half the sheet further down, and a last order alone leaves the
// lower half of its sheet empty.
TEST(PdfExport, TwoOrdersPerSheetAreTheOneOrderPageMovedByHalfTheSheet) {
    const OrderRecord order = test::SampleOrder();
    ASSERT_FALSE(ExportPdf(QStringLiteral("one.pdf"), order, FormAppearance{}));
    const std::vector<OrderRecord> three(3, order);
    ASSERT_FALSE(ExportOrdersPdf(QStringLiteral("three.pdf"), three, FormAppearance{},
                                 PageLayout::kTwoPerA4, OrdersJobName(three)));
    ASSERT_EQ(PdfPageCount(QStringLiteral("three.pdf")), 2);

    // Half the A4 sheet in the PDF's device units (1200 dpi), in points.
    QPdfWriter writer(QStringLiteral("unused.pdf"));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    const double half = OrdersPrintout::LowerHalfOffset(writer) * 72.0 / 1200;
    EXPECT_NEAR(half, 841.89 / 2, 0.1);

    const std::vector<PdfWord> single = WordsBetween(PdfWords(QStringLiteral("one.pdf")), 0, 1e9);
    ASSERT_FALSE(single.empty());
    const std::vector<PdfWord> first = PdfWords(QStringLiteral("three.pdf"), 1);
    const std::vector<PdfWord> second = PdfWords(QStringLiteral("three.pdf"), 2);
    {
        SCOPED_TRACE("first sheet, upper order");
        ExpectSameWords(WordsBetween(first, 0, half), single);
    }
    {
        SCOPED_TRACE("first sheet, lower order");
        ExpectSameWords(WordsBetween(first, half, 1e9), single);
    }
    {
        SCOPED_TRACE("second sheet, upper order");
        ExpectSameWords(WordsBetween(second, 0, half), single);
    }
    EXPECT_TRUE(WordsBetween(second, half, 1e9).empty());
}

// The PDF file without its time of making, which is all two exports of the same page differ in.
std::string WithoutCreationDate(std::string pdf) {
    const std::size_t at = pdf.find("/CreationDate");
    if (at != std::string::npos) pdf.erase(at, pdf.find(')', at) + 1 - at);
    return pdf;
}

// One order is the page ExportPdf has always drawn, in either layout.
TEST(PdfExport, OneOrderOfASelectionIsTheOneOrderPage) {
    const std::vector<OrderRecord> one{test::SampleOrder()};
    ASSERT_FALSE(ExportPdf(QStringLiteral("single.pdf"), one.front(), FormAppearance{}));
    for (const PageLayout layout : {PageLayout::kOnePerSheet, PageLayout::kTwoPerA4}) {
        ASSERT_FALSE(ExportOrdersPdf(QStringLiteral("selection.pdf"), one, FormAppearance{}, layout,
                                     OrdersJobName(one)));
        EXPECT_EQ(OrdersJobName(one), QStringLiteral("Приходный кассовый ордер"));
        EXPECT_EQ(WithoutCreationDate(test::ReadFileBytes("selection.pdf")),
                  WithoutCreationDate(test::ReadFileBytes("single.pdf")));
    }
}

TEST(PdfExport, AJobOfSeveralOrdersIsNamedAfterTheirDaysAndCount) {
    OrderRecord order = test::SampleOrder();
    std::vector<OrderRecord> orders(12, order);
    for (OrderRecord& each : orders) each.docDate = "24.12.2026";
    EXPECT_EQ(OrdersJobName(orders),
              QStringLiteral("Приходные кассовые ордера 24.12.2026, 12 шт."));
    orders.front().docDate = "1.12.26";
    EXPECT_EQ(OrdersJobName(orders),
              QStringLiteral("Приходные кассовые ордера 01.12.2026 - 24.12.2026, 12 шт."));
}

TEST(Export, UnwritableOutputNamesTheFileAndLeavesNothing) {
    const QString file = QStringLiteral("no-such-folder/out");
    for (const auto write : {ExportPdf, ExportPng}) {
        const Result failed = write(file, test::SampleOrder(), FormAppearance{}, PosixFiles());
        ASSERT_TRUE(failed);
        const QString failure = ExportFailureMessage(*failed);
        EXPECT_TRUE(failure.contains(file)) << failure.toStdString();
    }
    EXPECT_FALSE(QDir(QStringLiteral("no-such-folder")).exists());
}

// A full disk, a failing flush or a close that reports a lost write: the export says so with
// the system's reason and the old file stays whole.
TEST(Export, EveryWriteFailureIsReportedAndKeepsTheOldFile) {
    const QString file = QStringLiteral("kept.out");
    struct Case {
        const char* name;
        void (*fail)(FailingFiles&);
        int errorNumber;
    };
    const Case cases[] = {
        {"disk full", [](FailingFiles& f) { f.SetBudget(1000); }, ENOSPC},
        {"flush", [](FailingFiles& f) { f.FailSync(EIO); }, EIO},
        {"close", [](FailingFiles& f) { f.FailClose(ENOSPC); }, ENOSPC},
    };
    for (const auto write : {ExportPdf, ExportPng}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            test::WriteFileBytes("kept.out", "old export");
            FailingFiles files(UINT64_MAX, ENOSPC);
            c.fail(files);
            const Result failed = write(file, test::SampleOrder(), FormAppearance{}, files);
            ASSERT_TRUE(failed);
            const QString failure = ExportFailureMessage(*failed);
            EXPECT_TRUE(failure.contains(file)) << failure.toStdString();
            EXPECT_TRUE(failure.contains(QString::fromStdString(FileErrorText(c.errorNumber))))
                << failure.toStdString();
            EXPECT_EQ(test::ReadFileBytes("kept.out"), "old export");
            EXPECT_EQ(QDir().entryList(QStringList{".kept.out*"}, QDir::Hidden | QDir::Files),
                      QStringList{});
        }
    }
}

TEST(Export, PngIsTheScreenPicture) {
    const FormAppearance appearance{700, 1000, Color{0, 0, 128}};
    ASSERT_FALSE(ExportPng(QStringLiteral("order.png"), test::SampleOrder(), appearance));
    const QImage written(QStringLiteral("order.png"));
    EXPECT_TRUE(test::ImagesMatch(written.convertToFormat(QImage::Format_RGB32),
                                  RenderScreenForm(test::SampleOrder(), appearance)));
}

}  // namespace
}  // namespace pko
