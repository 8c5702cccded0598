#include "form/order_printout.h"

#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

#include <optional>

#include "sample_order.h"

namespace pko {
namespace {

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
        EXPECT_TRUE(info.contains(QStringLiteral("Pages:           %1").arg(copies)))
            << info.toStdString();
    }
}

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
