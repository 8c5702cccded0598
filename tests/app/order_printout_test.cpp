/*
 * The tests print a sample order to PDF, or draw it on a canvas that records the drawing
 * operations, and check the result from outside. Page count and title are read back with the
 * pdfinfo tool, and two drawings are compared operation by operation.
 */
#include "form/order_printout.h"

#include <QFont>
#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "recording_canvas.h"
#include "sample_order.h"

namespace pko {
namespace {

// Returns what pdfinfo prints about the file, waiting up to 30 seconds for it. The tool must be on
// the PATH, or the wait fails.
QString PdfInfo(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(process.waitForFinished(30000));
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(OrderPrintout, PrintsOnePagePerCopyUnderTheOrdersTitle) {
    const OrderRecord record = test::SampleOrder();
    for (const int copies : {1, 2}) {
        const QString file = QStringLiteral("copies%1.pdf").arg(copies);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setCopyCount(copies);
        const std::optional<QString> failure =
            OrderPrintout(record, FormAppearance{}).Print(printer);
        ASSERT_FALSE(failure) << failure->toStdString();

        const QString info = PdfInfo(file);
        EXPECT_TRUE(info.contains(QStringLiteral("Title:           Приходный кассовый ордер")))
            << info.toStdString();
        // The spaces belong to pdfinfo's column layout and must match exactly. Two copies must
        // show as two pages in the one file.
        EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(copies)))
            << info.toStdString();
    }
}

// The fonts scale with the resolution alone: a larger default font of the application (a
// desktop's setting, or another default family) leaves the page as it was.
TEST(OrderPrintout, ThePageDoesNotFollowTheDefaultFont) {
    // Printer, scale and canvas are made anew in each call, so nothing measured under the first
    // font can carry over to the second drawing.
    const auto page = [] {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        test::RecordingCanvas canvas;
        const FormScale scale = FormScale::Printer(OrderPrintout::Measure(printer));
        OrderPrintout(test::SampleOrder(), FormAppearance{}).Draw(canvas, scale);
        return test::DescribeOps(canvas.Ops());
    };
    const std::vector<std::string> before = page();
    const QFont usual = QGuiApplication::font();
    QFont other(QStringLiteral("Serif"));
    // The new size differs from the usual one: 10 points become 23. A font sized in pixels reports
    // -1, which still gives a valid 1.
    other.setPointSize(usual.pointSize() * 2 + 3);
    QGuiApplication::setFont(other);
    const std::vector<std::string> after = page();
    // The font belongs to the whole application, so it is put back before the check, whatever the
    // outcome.
    QGuiApplication::setFont(usual);
    EXPECT_EQ(after, before);
}

// The output's folder does not exist, so printing cannot begin, and Print must return a message
// that is not empty.
TEST(OrderPrintout, PrinterThatCannotStartPrintsNothing) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringLiteral("no-such-folder/order.pdf"));
    const std::optional<QString> failure =
        OrderPrintout(test::SampleOrder(), FormAppearance{}).Print(printer);
    ASSERT_TRUE(failure);
    EXPECT_FALSE(failure->isEmpty());
}

}  // namespace
}  // namespace pko
