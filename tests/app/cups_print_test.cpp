#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/commands.h"
#include "app/order_window.h"
#include "cups_scheduler.h"
#include "file_bytes.h"
#include "form/form_export.h"
#include "form/order_printout.h"
#include "journal/journal_dialog.h"
#include "modal_dialog.h"
#include "order/order_files.h"
#include "page_raster.h"
#include "postscript_title.h"
#include "printed_rules.h"
#include "sample_order.h"

namespace pko::test {
namespace {

using namespace std::chrono_literals;

const QString kQueue = QStringLiteral("pko_file_queue");
// The job's name as the scheduler reports it; the printout gives it.
const QString kDocumentName = QStringLiteral("Приходный кассовый ордер");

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

    // Waits for the queue to finish and returns what its device received.
    static QByteArray FinishedJob(const QString& queue = kQueue, const QString& file = JobFile()) {
        EXPECT_TRUE(scheduler_->WaitUntilQueueEmpty(queue, 60s))
            << scheduler_->ErrorLogTail().toStdString();
        QFile job(file);
        EXPECT_TRUE(job.open(QIODevice::ReadOnly)) << "no job file; scheduler log:\n"
                                                   << scheduler_->ErrorLogTail().toStdString();
        return job.readAll();
    }

    // Runs a CUPS client program that must succeed.
    static void RunCupsCommand(const QString& program, const QStringList& arguments) {
        QString output;
        ASSERT_EQ(scheduler_->RunClient(program, arguments, output), 0) << output.toStdString();
    }

    // The scheduler's lines for every job `queue` was ever given, finished ones included.
    static QStringList JobsOf(const QString& queue) {
        QString output;
        scheduler_->RunClient(QStringLiteral("lpstat"),
                              {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")},
                              output);
        return output.split(QLatin1Char('\n'))
            .filter(QRegularExpression(
                QStringLiteral("^%1-\\d+ ").arg(QRegularExpression::escape(queue))));
    }

    // A new file queue of its own for a test that changes what its queue accepts.
    static QString AddOwnQueue(const QString& queue) {
        const QString error = scheduler_->AddFileQueue(queue, OwnJobFile(queue));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return queue;
    }
    static QString OwnJobFile(const QString& queue) {
        return scheduler_->OutputDirectory() + QLatin1Char('/') + queue + QStringLiteral(".out");
    }

    static std::optional<QString> PrintSampleOn(QPrinter& printer) {
        return OrderPrintout(SampleOrder(), FormAppearance{}).Print(printer);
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
    const std::optional<QString> failure = OrderPrintout(order, appearance).Print(printer);
    ASSERT_FALSE(failure) << failure->toStdString();

    const QByteArray job = FinishedJob();
    ASSERT_TRUE(job.startsWith("%!PS-Adobe")) << job.left(200).toStdString();
    EXPECT_EQ(job.count("%%Page: "), 1);
    EXPECT_EQ(PostScriptTitle(job), kDocumentName.toUtf8());

    const QString pdf = scheduler_->OutputDirectory() + QStringLiteral("/order.pdf");
    const Result exportError = ExportPdf(pdf, order, appearance);
    ASSERT_FALSE(exportError) << ExportFailureMessage(*exportError).toStdString();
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
    const QPoint exportedOrigin = exportedBounds.topLeft() - blankCorner;
    const QRect blank = exportedBounds.translated(-exportedOrigin);
    // A letter's top that only just darkens a pixel of one raster moves its bounds by one:
    // of the placements a pixel around, the one that agrees best aligns the pages.
    QPoint printedOrigin = printedBounds.topLeft() - blankCorner;
    double best = -1;
    for (const QPoint shift :
         {QPoint(0, 0), QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0), QPoint(-1, -1),
          QPoint(1, 1), QPoint(-1, 1), QPoint(1, -1)}) {
        const QPoint origin = printedBounds.topLeft() - blankCorner + shift;
        const double agreement = DarkAgreement(printed, origin, exported, exportedOrigin, blank);
        if (agreement > best) {
            best = agreement;
            printedOrigin = origin;
        }
    }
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

// The job goes out at the printer's 1200 dpi; on the page its rules keep the thickness and
// the places of the 300-dpi blank.
TEST_F(CupsPrintTest, PrintedRulesKeepTheThicknessOfThe300DpiBlank) {
    OrderRecord empty;
    empty.Clear();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    const std::optional<QString> failure = OrderPrintout(empty, FormAppearance{}).Print(printer);
    ASSERT_FALSE(failure) << failure->toStdString();
    FinishedJob();

    QString error;
    const QImage page = RasterizePage(JobFile(), 1, 300, error);
    ASSERT_FALSE(page.isNull()) << error.toStdString();
    std::string faults;
    for (const std::string& fault : RuleFaultsAt300Dpi(page)) faults += fault + '\n';
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(CupsPrintTest, TwoCopiesSendOnePageAskedForTwice) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(kQueue);
    printer.setCopyCount(2);
    const std::optional<QString> failure = PrintSampleOn(printer);
    ASSERT_FALSE(failure) << failure->toStdString();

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

// The window's print command prints on the queue its dialog shows, and the printer setup only
// chooses: its button reads "Выбрать" and no job reaches the queue.
TEST_F(CupsPrintTest, WindowPrintsThroughItsDialogAndItsSetUpOnlyChooses) {
    OrderWindow window(SampleOrder(), AppearanceSettings{});
    window.show();
    window.Printer().setPrinterName(kQueue);
    const qsizetype jobsBefore = JobsOf(kQueue).size();

    QString setUpTitle;
    QString setUpButton;
    WhenModalShows<QPrintDialog>([&](QPrintDialog& dialog) {
        setUpTitle = dialog.windowTitle();
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            setUpButton = buttons->button(QDialogButtonBox::Ok)->text();
        }
        dialog.accept();
    });
    window.RunCommand(201);
    EXPECT_EQ(setUpTitle, QStringLiteral("Настроить принтер"));
    EXPECT_EQ(setUpButton, QStringLiteral("Выбрать"));
    EXPECT_EQ(window.Printer().printerName(), kQueue);
    EXPECT_EQ(JobsOf(kQueue).size(), jobsBefore);
    EXPECT_FALSE(QFile::exists(JobFile()));

    WhenModalShows<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
    window.RunCommand(101);
    const QByteArray job = FinishedJob();
    EXPECT_TRUE(job.startsWith("%!PS-Adobe")) << job.left(200).toStdString();
    EXPECT_EQ(PostScriptTitle(job), kDocumentName.toUtf8());
    EXPECT_EQ(JobsOf(kQueue).size(), jobsBefore + 1);
}

// Printing from the preview's own print button reports a refusal as "Печатать" does.
TEST_F(CupsPrintTest, PreviewsPrintButtonReportsARefusal) {
    const QString queue = AddOwnQueue(QStringLiteral("pko_refusing_preview"));
    OrderWindow window(SampleOrder(), AppearanceSettings{});
    window.show();
    window.Printer().setPrinterName(queue);
    RunCupsCommand(QStringLiteral("cupsreject"), {queue});

    QString told;
    WhenModalShows<QPrintPreviewDialog>([&told](QPrintPreviewDialog& preview) {
        QAction* print = nullptr;
        for (QAction* action : preview.findChildren<QAction*>()) {
            if (action->text() == QStringLiteral("Print")) print = action;
        }
        ASSERT_NE(print, nullptr);
        WhenModalShows<QPrintDialog>([&told](QPrintDialog& dialog) {
            WhenModalShows<QMessageBox>([&told](QMessageBox& box) {
                told = box.text();
                box.buttons().front()->click();
            });
            dialog.accept();
        });
        print->trigger();
        preview.reject();
    });
    window.RunCommand(107);
    EXPECT_TRUE(told.startsWith(
        QStringLiteral("Не удалось напечатать ордер на принтере «%1»: ").arg(queue)))
        << told.toStdString();
    EXPECT_TRUE(JobsOf(queue).isEmpty());
}

// Ways a queue chosen for printing stops taking jobs before the print.
struct Refusal {
    const char* what;
    QStringList command;  // the queue's name goes last
};
const Refusal kRefusals[] = {
    {"the queue refuses jobs", {QStringLiteral("cupsreject")}},
    {"the queue is removed", {QStringLiteral("lpadmin"), QStringLiteral("-x")}},
};

TEST_F(CupsPrintTest, QueueThatTakesNoJobReportsTheReasonAndPrintsNothing) {
    const QString lpInput = QStringLiteral("lp-input.txt");
    WriteFileBytes(lpInput.toStdString(), "order\n");
    for (const Refusal& refusal : kRefusals) {
        SCOPED_TRACE(refusal.what);
        const QString queue =
            AddOwnQueue(QStringLiteral("pko_refusing_%1").arg(&refusal - kRefusals));
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(queue);
        ASSERT_TRUE(printer.isValid());
        RunCupsCommand(refusal.command.front(), refusal.command.mid(1) << queue);

        const std::optional<QString> failure = PrintSampleOn(printer);
        ASSERT_TRUE(failure) << "the print was reported as done";
        // The reason is the print system's own, as its lp client gives it.
        QString lpOutput;
        EXPECT_NE(scheduler_->RunClient(QStringLiteral("lp"),
                                        {QStringLiteral("-d"), queue, lpInput}, lpOutput),
                  0);
        EXPECT_TRUE(!failure->isEmpty() && lpOutput.trimmed().endsWith(*failure))
            << "reported: " << failure->toStdString() << "\nlp: " << lpOutput.toStdString();

        EXPECT_TRUE(JobsOf(queue).isEmpty()) << JobsOf(queue).join(u'\n').toStdString();
        EXPECT_FALSE(QFile::exists(OwnJobFile(queue)));
    }
}

// The print system keeps only the status of its latest call, whatever made it: a print must
// neither inherit an earlier refusal nor hide its own.
TEST_F(CupsPrintTest, EachPrintReportsItsOwnOutcome) {
    const QString queue = AddOwnQueue(QStringLiteral("pko_toggled"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(queue);
    // Made before the refusal: setting a printer up asks the print system, which would
    // overwrite the refusal's status before the prints that must not inherit it.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(scheduler_->OutputDirectory() + QStringLiteral("/after.pdf"));
    QPrintPreviewWidget preview(&printer);
    std::optional<std::optional<QString>> previewed;
    QObject::connect(
        &preview, &QPrintPreviewWidget::paintRequested,
        [&previewed](QPrinter* previewPrinter) { previewed = PrintSampleOn(*previewPrinter); });

    RunCupsCommand(QStringLiteral("cupsreject"), {queue});
    ASSERT_TRUE(PrintSampleOn(printer));
    {
        SCOPED_TRACE("a PDF file right after the refusal");
        const std::optional<QString> failure = PrintSampleOn(pdf);
        EXPECT_FALSE(failure) << failure->toStdString();
    }
    {
        SCOPED_TRACE("a preview of the refusing queue, which hands nothing to it");
        preview.updatePreview();
        ASSERT_TRUE(previewed);
        EXPECT_FALSE(*previewed) << (*previewed)->toStdString();
    }

    RunCupsCommand(QStringLiteral("cupsaccept"), {queue});
    const std::optional<QString> failure = PrintSampleOn(printer);
    ASSERT_FALSE(failure) << failure->toStdString();
    EXPECT_TRUE(FinishedJob(queue, OwnJobFile(queue)).startsWith("%!PS-Adobe"));

    RunCupsCommand(QStringLiteral("cupsreject"), {queue});
    EXPECT_TRUE(PrintSampleOn(printer)) << "a refusal after a good print was reported as done";
    EXPECT_EQ(JobsOf(queue).size(), 1) << JobsOf(queue).join(u'\n').toStdString();
}

// A day's orders chosen in the journal go to the queue as one job of the selection's name,
// two orders to a sheet as the page layout chosen in the menu says.
TEST_F(CupsPrintTest, JournalSelectionPrintsAsOneJobTwoOrdersToASheet) {
    std::filesystem::create_directories("po");
    for (int number = 1; number <= 3; ++number) {
        OrderRecord order = SampleOrder();
        order.docNumber = std::to_string(number);
        ASSERT_FALSE(WriteOrderFile("po/" + std::to_string(number) + ".zet", order));
    }
    OrderWindow window(SampleOrder(), AppearanceSettings{});
    window.show();
    window.Printer().setPrinterName(kQueue);
    window.RunCommand(kTwoPerSheetCommand);
    const qsizetype jobsBefore = JobsOf(kQueue).size();

    WhenModalShows<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
    WhenModalShows<QDialog>([](QDialog& shown) {
        auto* journal = dynamic_cast<JournalDialog*>(&shown);
        ASSERT_NE(journal, nullptr);
        journal->Orders()->selectAll();
        for (QPushButton* button : journal->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("&Печатать выбранные")) button->click();
        }
        journal->reject();
    });
    window.RunCommand(kJournalCommand);

    const QByteArray job = FinishedJob();
    EXPECT_EQ(JobsOf(kQueue).size(), jobsBefore + 1);
    EXPECT_EQ(job.count("%%Page: "), 2);
    EXPECT_EQ(PostScriptTitle(job),
              QStringLiteral("Приходные кассовые ордера 05.03.2024, 3 шт.").toUtf8());
}

}  // namespace
}  // namespace pko::test

namespace pko::test {
namespace {

// The paper and orientation chosen in "Настроить принтер" reach the job, survive the print
// dialog and the next run; the copies do not carry over to the next print.
TEST_F(CupsPrintTest, SetUpPaperReachesThePrintAndIsKeptForTheNextRun) {
    {
        OrderWindow window(SampleOrder(), AppearanceSettings{});
        window.show();
        window.Printer().setPrinterName(kQueue);
        WhenModalShows<QPrintDialog>([](QPrintDialog& dialog) {
            WhenModalShows<QDialog>([](QDialog& properties) {
                auto* paper = properties.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
                ASSERT_NE(paper, nullptr);
                for (int i = 0; i < paper->count(); ++i) {
                    if (paper->itemData(i).value<QPageSize>().id() == QPageSize::A5) {
                        paper->setCurrentIndex(i);
                    }
                }
                auto* landscape = properties.findChild<QRadioButton*>(QStringLiteral("landscape"));
                ASSERT_NE(landscape, nullptr);
                landscape->click();
                properties.accept();
            });
            dialog.findChild<QPushButton*>(QStringLiteral("properties"))->click();
            dialog.accept();
        });
        window.RunCommand(201);

        int copiesShown = 0;
        for (const int copies : {2, 0}) {
            WhenModalShows<QPrintDialog>([&, copies](QPrintDialog& dialog) {
                copiesShown = window.Printer().copyCount();
                if (copies) window.Printer().setCopyCount(copies);
                dialog.accept();
            });
            window.RunCommand(101);
            // The job's page is A5, 420 x 595 points, however it is turned.
            const QByteArray job = FinishedJob();
            EXPECT_TRUE(job.contains("%%HiResBoundingBox: 0 0 420.00 595.00"))
                << job.left(600).toStdString();
            QFile::remove(JobFile());
            EXPECT_EQ(window.Printer().pageLayout().pageSize().id(), QPageSize::A5);
            EXPECT_EQ(window.Printer().pageLayout().orientation(), QPageLayout::Landscape);
        }
        EXPECT_EQ(copiesShown, 1);
    }
    OrderWindow next(SampleOrder(), AppearanceSettings{});
    EXPECT_EQ(next.Printer().printerName(), kQueue);
    EXPECT_EQ(next.Printer().pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(next.Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

}  // namespace
}  // namespace pko::test
