#include <QFile>
#include <QPrinter>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "cups_scheduler.h"
#include "form/form_export.h"
#include "form/order_printout.h"
#include "page_raster.h"
#include "postscript_title.h"
#include "sample_order.h"

namespace pko::test {
namespace {

using namespace std::chrono_literals;

const QString kQueue = QStringLiteral("pko_file_queue");
// The job's name as the scheduler reports it; the printout gives it.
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

// Places on the blank in form units, which are pixels of a 75-dpi raster: captions and one
// field value, each a box around its text.
struct BlankPlace {
    const char* what;
    QRect box;
};
constexpr int kBlankLeft = 47;
constexpr int kBlankTop = 41;
const BlankPlace kBlankPlaces[] = {
    {"caption КВИТАНЦИЯ", QRect(405, 76, 54, 13)},
    {"caption ПРИХОДНЫЙ КАССОВЫЙ ОРДЕР №", QRect(47, 144, 156, 13)},
    {"caption Принято от", QRect(47, 222, 50, 11)},
    {"caption Дата составления", QRect(307, 128, 72, 10)},
    {"value of payerName", QRect(100, 220, 130, 12)},
};

TEST_F(CupsPrintTest, QueuePrintsTheOrderAsPostScriptMatchingThePdfExport) {
    const OrderRecord order = SampleOrder();
    const FormAppearance appearance;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    ASSERT_TRUE(printer.isValid());
    ASSERT_TRUE(OrderPrintout(order, appearance).Print(printer));

    const QByteArray job = FinishedJob();
    ASSERT_TRUE(job.startsWith("%!PS-Adobe")) << job.left(200).toStdString();
    EXPECT_EQ(job.count("%%Page: "), 1);
    EXPECT_EQ(PostScriptTitle(job), kDocumentName.toUtf8());

    const QString pdf = scheduler_->OutputDirectory() + QStringLiteral("/order.pdf");
    const std::optional<QString> exportError = ExportPdf(pdf, order, appearance);
    ASSERT_FALSE(exportError) << exportError->toStdString();
    QString error;
    const QImage printed = RasterizePage(JobFile(), 1, 75, error);
    ASSERT_FALSE(printed.isNull()) << error.toStdString();
    const QImage exported = RasterizePage(pdf, 1, 75, error);
    ASSERT_FALSE(exported.isNull()) << error.toStdString();

    // The two pages may sit at different margins; the blank's own corner aligns them.
    const QRect printedBounds = DarkBounds(printed);
    const QRect exportedBounds = DarkBounds(exported);
    EXPECT_NEAR(printedBounds.width(), exportedBounds.width(), 1);
    EXPECT_NEAR(printedBounds.height(), exportedBounds.height(), 1);
    const QPoint blankCorner(kBlankLeft, kBlankTop);
    const QPoint printedOrigin = printedBounds.topLeft() - blankCorner;
    const QPoint exportedOrigin = exportedBounds.topLeft() - blankCorner;
    const QRect blank = exportedBounds.translated(-exportedOrigin);
    EXPECT_GT(DarkAgreement(printed, printedOrigin, exported, exportedOrigin, blank), 0.97);
    EXPECT_GT(DarkAgreement(exported, exportedOrigin, printed, printedOrigin, blank), 0.97);

    for (const BlankPlace& place : kBlankPlaces) {
        SCOPED_TRACE(place.what);
        const QRect box = place.box.adjusted(-2, -2, 2, 2);
        EXPECT_GT(CountDark(printed, box.translated(printedOrigin)), place.box.width() / 2);
        EXPECT_GT(CountDark(exported, box.translated(exportedOrigin)), place.box.width() / 2);
        EXPECT_GT(DarkAgreement(printed, printedOrigin, exported, exportedOrigin, box), 0.9);
    }
}

TEST_F(CupsPrintTest, TwoCopiesSendOnePageAskedForTwice) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    printer.setCopyCount(2);
    const OrderRecord order = SampleOrder();
    ASSERT_TRUE(OrderPrintout(order, FormAppearance{}).Print(printer));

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
