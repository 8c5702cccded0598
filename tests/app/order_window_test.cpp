#include "app/order_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_appearance.h"
#include "app/form_view.h"
#include "app/print_commands.h"
#include "file_bytes.h"
#include "form/form_export.h"
#include "modal_dialog.h"
#include "order/order_files.h"
#include "sample_order.h"

namespace pko {
namespace {

std::string ImageOf(const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    return {image.begin(), image.end()};
}

class OrderWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<OrderWindow>(test::SampleOrder(), AppearanceSettings{});
        window_->show();
    }

    QAction* ActionFor(int command) const {
        for (QAction* top : window_->menuBar()->actions()) {
            for (QAction* action : top->menu()->actions()) {
                if (action->data().toInt() == command) return action;
            }
        }
        return nullptr;
    }

    std::unique_ptr<OrderWindow> window_;
};

TEST_F(OrderWindowTest, OpensAtTheTopLeftWithItsTitleIconAndFixedScrollRanges) {
    EXPECT_EQ(window_->pos(), QPoint(0, 0));
    EXPECT_EQ(window_->size(), QSize(640, 480));
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Приходный кассовый ордер"));
    EXPECT_FALSE(window_->windowIcon().isNull());

    const FormView& view = window_->View();
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::ArrowCursor);
    for (const QScrollBar* bar : {view.horizontalScrollBar(), view.verticalScrollBar()}) {
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_TRUE(bar->isVisible());
    }
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 600);
    EXPECT_EQ(view.verticalScrollBar()->maximum(), 1800);
    EXPECT_EQ(view.horizontalScrollBar()->pageStep(), view.viewport()->width());
    EXPECT_EQ(view.verticalScrollBar()->pageStep(), view.viewport()->height());
}

TEST_F(OrderWindowTest, MenuCarriesEveryCommandNumberAndShortcut) {
    struct Item {
        QString menu;
        QString text;
        int command;
        QString shortcut = {};
    };
    std::vector<Item> items;
    for (QAction* top : window_->menuBar()->actions()) {
        for (QAction* action : top->menu()->actions()) {
            if (!action->isSeparator()) {
                items.push_back({top->text(), action->text(), action->data().toInt(),
                                 action->shortcut().toString()});
            }
        }
    }
    const std::vector<Item> expected = {
        {"&Файл", "&Печатать", 101, "Ctrl+P"},
        {"&Файл", "Предварительный п&росмотр", 107},
        {"&Файл", "&Экспорт в PDF...", 108, "Ctrl+E"},
        {"&Файл", "О&чистить все поля", 106},
        {"&Файл", "П&лательщик", 105},
        {"&Файл", "&Выход", 109, "Ctrl+Q"},
        {"&Настройки", "Настроить &принтер", 201},
        {"&Поля", "№ &документа", 241},
        {"&Поля", "&Сумма", 242},
        {"&Поля", "&Предприятие", 244},
        {"&Поля", "П&ринято от..", 245},
        {"&Поля", "&Основание", 246},
        {"&Поля", "Прило&жение", 247},
        {"&Поля", "Д&ата", 248},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].menu, expected[i].menu) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].command, expected[i].command) << i;
        EXPECT_EQ(items[i].shortcut, expected[i].shortcut) << i;
    }
}

// Every menu and item has a mnemonic, none shared within its menu; Alt with the letter opens
// the menu.
TEST_F(OrderWindowTest, EveryMenuAndItemHasAMnemonicOfItsOwn) {
    const auto checkMnemonics = [](const QList<QAction*>& actions, const QString& where) {
        std::set<QString> seen;
        for (const QAction* action : actions) {
            if (action->isSeparator()) continue;
            const QString mnemonic = QKeySequence::mnemonic(action->text()).toString();
            EXPECT_FALSE(mnemonic.isEmpty())
                << where.toStdString() << ": " << action->text().toStdString();
            EXPECT_TRUE(seen.insert(mnemonic.toLower()).second)
                << where.toStdString() << ": " << action->text().toStdString() << " repeats "
                << mnemonic.toStdString();
        }
    };
    checkMnemonics(window_->menuBar()->actions(), QStringLiteral("menu bar"));
    for (QAction* top : window_->menuBar()->actions()) {
        checkMnemonics(top->menu()->actions(), top->text());
    }

    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    QTest::sendKeyEvent(QTest::Click, window_.get(), static_cast<Qt::Key>(u'Ф'),
                        QStringLiteral("ф"), Qt::AltModifier);
    QApplication::processEvents();
    const QWidget* opened = QApplication::activePopupWidget();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, window_->menuBar()->actions().front()->menu());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

TEST_F(OrderWindowTest, TriggeredActionRunsItsCommand) {
    QAction* clear = ActionFor(106);
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(window_->Record().payerName.Length(), 0u);

    ActionFor(109)->trigger();
    EXPECT_FALSE(window_->isVisible());
}

TEST_F(OrderWindowTest, FieldsCommandBringsItsAreaIntoViewAndArrowKeysScroll) {
    ActionFor(248)->trigger();  // "Дата"
    FormView& view = window_->View();
    EXPECT_EQ(view.ScrollPosition(), QPoint(600, 230));
    EXPECT_EQ(view.Cursor(), (CellCursor{24, 6}));

    // "Предприятие": cell 3, 3 at (0, 130); two presses reach column 1, the third finds the
    // view at the left already.
    ActionFor(244)->trigger();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    for (int press = 0; press < 3; ++press) QApplication::sendEvent(&view, &left);
    EXPECT_EQ(view.Cursor(), (CellCursor{1, 3}));
    EXPECT_EQ(view.ScrollPosition(), QPoint(0, 130));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    for (int press = 0; press < 3; ++press) QApplication::sendEvent(&view, &up);
    EXPECT_EQ(view.Cursor(), (CellCursor{1, 1}));
    EXPECT_EQ(view.ScrollPosition(), QPoint(0, 106));
}

// The window's print commands where the print system has no queue, as on a machine with no
// printer installed.
class NoPrinterTest : public OrderWindowTest {
  protected:
    void SetUp() override {
        if (HasPrintQueue()) GTEST_SKIP() << "this machine has a printer";
        OrderWindowTest::SetUp();
    }

    QString StatusText() const {
        const QStatusBar* bar = window_->findChild<QStatusBar*>();
        return bar ? bar->currentMessage() : QString();
    }
};

QAbstractButton* ButtonReading(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// Chooses `file` in the file dialog that shows next, once it has been seen to start in
// `folder`.
void SaveAsSoon(const QString& folder, const QString& file) {
    test::WhenModalShows<QFileDialog>([folder, file](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder).absolutePath());
        dialog.selectFile(QDir(folder).absoluteFilePath(file));
        static_cast<QDialog&>(dialog).accept();  // public in QDialog
    });
}

TEST_F(NoPrinterTest, PrintSaysSoAndOffersThePdfExportInstead) {
    const QString home =
        QDir::home().absoluteFilePath(QStringLiteral("Приходный кассовый ордер.pdf"));
    const bool homeFileWasThere = QFile::exists(home);
    for (const bool takeTheOffer : {false, true}) {
        SCOPED_TRACE(takeTheOffer ? "export taken" : "cancelled");
        QString offered;
        test::WhenModalShows<QMessageBox>([&offered, takeTheOffer](QMessageBox& box) {
            offered = box.text();
            QAbstractButton* exportButton = ButtonReading(box, QStringLiteral("Экспорт в PDF..."));
            ASSERT_NE(exportButton, nullptr);
            ASSERT_NE(ButtonReading(box, QStringLiteral("Отмена")), nullptr);
            (takeTheOffer ? exportButton : ButtonReading(box, QStringLiteral("Отмена")))->click();
        });
        if (takeTheOffer) SaveAsSoon(QStringLiteral("po"), QStringLiteral("order.pdf"));
        window_->RunCommand(101);

        EXPECT_TRUE(offered.contains(QStringLiteral("не установлен ни один принтер")))
            << offered.toStdString();
        EXPECT_EQ(QFile::exists(QStringLiteral("po/order.pdf")), takeTheOffer);
    }
    EXPECT_TRUE(
        StatusText().contains(QDir::current().absoluteFilePath(QStringLiteral("po/order.pdf"))))
        << StatusText().toStdString();
    EXPECT_EQ(QFile::exists(home), homeFileWasThere);
}

TEST_F(NoPrinterTest, PrinterSetupSaysThereIsNothingToChoose) {
    QString told;
    test::WhenModalShows<QMessageBox>([&told](QMessageBox& box) {
        told = box.text();
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().front()->text(), QStringLiteral("Закрыть"));
        box.buttons().front()->click();
    });
    window_->RunCommand(201);
    EXPECT_TRUE(told.contains(QStringLiteral("не установлен ни один принтер")))
        << told.toStdString();
}

// The export dialog starts in "po" (made when missing), then where the last export went; the
// status bar tells where each file went.
TEST_F(OrderWindowTest, PdfExportStartsWhereTheLastOneWentAndTellsWhere) {
    ASSERT_FALSE(QDir(QStringLiteral("po")).exists());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("out")));
    test::WhenModalShows<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(QStringLiteral("po")).absolutePath());
        dialog.selectFile(QDir::current().absoluteFilePath(QStringLiteral("out/first")));
        static_cast<QDialog&>(dialog).accept();  // public in QDialog
    });
    window_->RunCommand(108);
    const QString first = QDir::current().absoluteFilePath(QStringLiteral("out/first.pdf"));
    EXPECT_TRUE(QFile::exists(first));
    const QStatusBar* bar = window_->findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Ордер записан в файл «%1»").arg(first));

    SaveAsSoon(QStringLiteral("out"), QStringLiteral("second.pdf"));
    window_->RunCommand(108);
    EXPECT_TRUE(QFile::exists(QStringLiteral("out/second.pdf")));
    EXPECT_TRUE(bar->currentMessage().endsWith(QStringLiteral("out/second.pdf»")))
        << bar->currentMessage().toStdString();
}

TEST_F(OrderWindowTest, DestructionWritesTheOrderToTheLastOrderFile) {
    window_.reset();
    EXPECT_EQ(test::ReadFileBytes(kLastOrderFileName), ImageOf(test::SampleOrder()));
}

TEST_F(OrderWindowTest, ViewPaintsTheScreenPictureAtTheScrollOffset) {
    const QImage form = RenderScreenForm(test::SampleOrder(), ToFormAppearance({}));
    FormView& view = window_->View();
    for (const QPoint offset : {QPoint(0, 0), QPoint(10, 24), QPoint(600, 400)}) {
        view.horizontalScrollBar()->setValue(offset.x());
        view.verticalScrollBar()->setValue(offset.y());
        ASSERT_EQ(view.ScrollPosition(), offset);
        const QImage shown =
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect visible = QRect(offset, shown.size()).intersected(form.rect());
        EXPECT_EQ(shown.copy(QRect(QPoint(0, 0), visible.size())), form.copy(visible))
            << "offset " << offset.x() << "," << offset.y();
    }
}

}  // namespace
}  // namespace pko
