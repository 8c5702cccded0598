#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "cups_scheduler.h"
#include "page_raster.h"
#include "postscript_title.h"

namespace pko::test {
namespace {

using namespace std::chrono_literals;

const QString kQueue = QStringLiteral("pko_file_queue");
const QString kDocumentName = QStringLiteral("Приходно кассовый ордер");

class CupsPrintTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        scheduler_ = PrivateCupsScheduler::Start(whyNot_);
        if (!scheduler_) {
            return;
        }
        // Qt's print support asks libcups, which reads the server once, on its first call.
        qputenv("CUPS_SERVER", scheduler_->SocketPath().toLocal8Bit());
        const QString error = scheduler_->AddFileQueue(kQueue, JobFile());
        if (!error.isEmpty()) {
            whyNot_ = error;
            scheduler_.reset();
        }
    }
    static void TearDownTestSuite() { scheduler_.reset(); }

    void SetUp() override {
        if (!scheduler_) {
            GTEST_SKIP() << "no print system for this test: " << whyNot_.toStdString();
        }
        QFile::remove(JobFile());
    }

    static QString JobFile() { return scheduler_->OutputDirectory() + QStringLiteral("/job.out"); }

    // Waits for the queue to finish and returns what the device received.
    static QByteArray FinishedJob() {
        EXPECT_TRUE(scheduler_->WaitUntilQueueEmpty(kQueue, 60s))
            << scheduler_->ErrorLogTail().toStdString();
        QFile job(JobFile());
        EXPECT_TRUE(job.open(QIODevice::ReadOnly)) << "no job file; scheduler log:\n"
                                                   << scheduler_->ErrorLogTail().toStdString();
        return job.readAll();
    }

    static inline std::unique_ptr<PrivateCupsScheduler> scheduler_;
    static inline QString whyNot_;
};

// A page of rules and words at places given in 1/75 inch, drawn on any paint device.
void DrawProbePage(QPaintDevice& device) {
    QPainter painter(&device);
    const double unit = device.logicalDpiX() / 75.0;
    painter.scale(unit, unit);
    painter.drawRect(47, 41, 530, 355);
    painter.drawLine(47, 231, 391, 231);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPixelSize(13);
    painter.setFont(font);
    painter.drawText(405, 90, QStringLiteral("КВИТАНЦИЯ"));
    painter.drawText(47, 160, QStringLiteral("ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР №"));
}

TEST_F(CupsPrintTest, QueuePrintsPageAsPostScriptMatchingThePdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    ASSERT_TRUE(printer.isValid());
    printer.setDocName(kDocumentName);
    DrawProbePage(printer);

    const QByteArray job = FinishedJob();
    ASSERT_TRUE(job.startsWith("%!PS-Adobe")) << job.left(200).toStdString();
    EXPECT_EQ(PostScriptTitle(job), kDocumentName.toUtf8());

    const QString pdf = scheduler_->OutputDirectory() + QStringLiteral("/probe.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setResolution(300);
        DrawProbePage(writer);
    }
    QString error;
    const QImage printed = RasterizePage(JobFile(), 1, 75, error);
    ASSERT_FALSE(printed.isNull()) << error.toStdString();
    const QImage exported = RasterizePage(pdf, 1, 75, error);
    ASSERT_FALSE(exported.isNull()) << error.toStdString();

    const QRect printedBounds = DarkBounds(printed);
    const QRect exportedBounds = DarkBounds(exported);
    EXPECT_EQ(printedBounds.size(), exportedBounds.size());
    const QRect page(QPoint(0, 0), exportedBounds.size());
    EXPECT_GT(
        DarkAgreement(printed, printedBounds.topLeft(), exported, exportedBounds.topLeft(), page),
        0.97);
    EXPECT_GT(
        DarkAgreement(exported, exportedBounds.topLeft(), printed, printedBounds.topLeft(), page),
        0.97);
}

TEST_F(CupsPrintTest, TwoCopiesSendOnePageAskedForTwice) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    printer.setDocName(kDocumentName);
    printer.setCopyCount(2);
    DrawProbePage(printer);

    // The filters may either repeat the page or leave the copies to the printer.
    const QByteArray job = FinishedJob();
    const qsizetype pages = job.count("%%Page: ");
    const qsizetype deviceCopies = job.contains("%RBINumCopies: 2") ? 2 : 1;
    ASSERT_EQ(pages * deviceCopies, 2) << job.left(600).toStdString();
    if (pages == 2) {
        QString error;
        const QImage first = RasterizePage(JobFile(), 1, 75, error);
        const QImage second = RasterizePage(JobFile(), 2, 75, error);
        ASSERT_FALSE(second.isNull()) << error.toStdString();
        EXPECT_EQ(first, second);
    }
}

}  // namespace
}  // namespace pko::test
