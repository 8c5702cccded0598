#include "app/order_window.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/form_view.h"
#include "file_bytes.h"
#include "files/appearance_file.h"
#include "files/form_appearance_of.h"
#include "form/form_export.h"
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

    QAction* ActionFor(int command) const;

    std::unique_ptr<OrderWindow> window_;
};

std::vector<std::pair<QString, QAction*>> MenuItemsOf(QMenuBar& bar);

QAction* OrderWindowTest::ActionFor(int command) const {
    for (const auto& [menu, action] : MenuItemsOf(*window_->menuBar())) {
        if (action->data().toInt() == command) return action;
    }
    return nullptr;
}

TEST_F(OrderWindowTest, OpensWithItsTitleAndIconMaximisedWhenTheScreenCannotHoldTheBlank) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Приходно кассовый ордер"));
    EXPECT_FALSE(window_->windowIcon().isNull());
    EXPECT_EQ(window_->View().viewport()->cursor().shape(), Qt::ArrowCursor);

    // The test screen is smaller than the blank.
    const QSize room = window_->screen()->availableGeometry().size();
    ASSERT_LT(room.width(), 1154);
    EXPECT_TRUE(window_->isMaximized());
}

TEST_F(OrderWindowTest, ItsSizeHintShowsTheWholeBlankWithoutScrollBars) {
    window_->showNormal();
    window_->resize(window_->sizeHint());
    QCoreApplication::processEvents();  // the bars are shown or hidden by a queued call
    const FormView& view = window_->View();
    EXPECT_GE(view.viewport()->width(), 1154);
    EXPECT_GE(view.viewport()->height(), 792);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
}

// Every item of `menu` and of its submenus, as "menu/submenu" and its action.
void CollectItems(QMenu& menu, const QString& path,
                  std::vector<std::pair<QString, QAction*>>& items) {
    for (QAction* action : menu.actions()) {
        if (action->menu()) {
            CollectItems(*action->menu(), path + "/" + action->text(), items);
        } else if (!action->isSeparator()) {
            items.emplace_back(path, action);
        }
    }
}

std::vector<std::pair<QString, QAction*>> MenuItemsOf(QMenuBar& bar) {
    std::vector<std::pair<QString, QAction*>> items;
    for (QAction* top : bar.actions()) CollectItems(*top->menu(), top->text(), items);
    return items;
}

TEST_F(OrderWindowTest, MenuCarriesEveryCommandNumberAndShortcut) {
    struct Item {
        QString menu;
        QString text;
        int command;
        QString shortcut = {};
    };
    std::vector<Item> items;
    for (const auto& [menu, action] : MenuItemsOf(*window_->menuBar())) {
        items.push_back(
            {menu, action->text(), action->data().toInt(), action->shortcut().toString()});
    }
    const std::vector<Item> expected = {
        {"Файл", "Новый ордер", 110, "Ctrl+N"},
        {"Файл", "Открыть", 102, "Ctrl+O"},
        {"Файл", "Сохранить", 103, "Ctrl+S"},
        {"Файл", "Журнал ордеров", 111},
        {"Файл", "Печатать", 101, "Ctrl+P"},
        {"Файл", "Предварительный просмотр", 107},
        {"Файл", "Экспорт в PDF...", 108, "Ctrl+E"},
        {"Файл", "Очистить все поля", 106},
        {"Файл", "Плательщик", 105},
        {"Файл", "Выход", 109, "Ctrl+Q"},
        {"Правка", "Отменить", 301, "Ctrl+Z"},
        {"Правка", "Повторить", 302, "Ctrl+Y"},
        {"Правка", "НДС...", 303},
        {"Настройки", "Настроить принтер", 201},
        {"Настройки/Шрифт бланка", "Жирный", 211},
        {"Настройки/Шрифт бланка", "Полужирный", 213},
        {"Настройки/Шрифт бланка", "Тонкий", 212},
        {"Настройки/Шрифт документа", "Жирный", 221},
        {"Настройки/Шрифт документа", "Полужирный", 224},
        {"Настройки/Шрифт документа", "Тонкий", 222},
        {"Настройки/Шрифт документа", "Цвет", 223},
        {"Поля", "№ документа", 241},
        {"Поля", "Сумма", 242},
        {"Поля", "Предприятие", 244},
        {"Поля", "Принято от..", 245},
        {"Поля", "Основание", 246},
        {"Поля", "Приложение", 247},
        {"Поля", "Дата", 248},
        {"?", "О программе", 401},
        {"?", "Программные продукты", 402},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].menu, expected[i].menu) << i;
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].command, expected[i].command) << i;
        EXPECT_EQ(items[i].shortcut, expected[i].shortcut) << i;
    }
}

TEST_F(OrderWindowTest, EveryMenuItemReachesAHandler) {
    for (const auto& [menu, action] : MenuItemsOf(*window_->menuBar())) {
        EXPECT_TRUE(OrderWindow::HandlesCommand(action->data().toInt()))
            << menu.toStdString() << " / " << action->text().toStdString();
    }
    for (const int unknown : {0, 100, 104, 214, 225, 243, 249, 403}) {
        EXPECT_FALSE(OrderWindow::HandlesCommand(unknown)) << unknown;
    }
}

TEST_F(OrderWindowTest, AnAppearanceCommandKeepsTheWholeSettingsAndRedraws) {
    AppearanceSettings start;
    start.reserved = 0x01020304;
    start.TextWeight = AppearanceSettings::kSemibold;
    window_ = std::make_unique<OrderWindow>(test::SampleOrder(), start);
    window_->show();
    window_->RunCommand(211);  // "Шрифт бланка" / "Жирный"
    window_->RunCommand(222);  // "Шрифт документа" / "Тонкий"
    AppearanceSettings expected = start;
    expected.BlankWeight = AppearanceSettings::kBold;
    expected.TextWeight = AppearanceSettings::kThin;
    EXPECT_EQ(window_->Appearance(), expected);
    EXPECT_EQ(LoadAppearance(AppearanceFile()), expected);
    const QImage shown =
        window_->View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bold = RenderScreenForm(test::SampleOrder(), ToFormAppearance(expected));
    EXPECT_EQ(shown, bold.copy(shown.rect()));
}

TEST_F(OrderWindowTest, TriggeredActionRunsItsCommand) {
    QAction* clear = ActionFor(106);
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(window_->Record().payerName.Length(), 0u);

    ActionFor(109)->trigger();
    EXPECT_FALSE(window_->isVisible());
}

// Accepts the print dialog the command opens, once its event loop runs.
void AcceptPrintDialogSoon() {
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    });
}

TEST_F(OrderWindowTest, PrintCommandPrintsThePageThroughTheDialog) {
    QPrinter& printer = window_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The dialog takes a relative name as relative to the home folder.
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(file);
    printer.setCopyCount(2);
    AcceptPrintDialogSoon();
    window_->RunCommand(101);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Приходно кассовый ордер"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pages: +2\\n"))))
        << text.toStdString();
}

TEST_F(OrderWindowTest, PrinterSetupOnlyChooses) {
    QPrinter& printer = window_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("chosen.pdf"));
    printer.setOutputFileName(file);
    AcceptPrintDialogSoon();
    window_->RunCommand(201);
    EXPECT_EQ(printer.outputFileName(), file);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(OrderWindowTest, DestructionWritesTheOrderToTheLastOrderFile) {
    window_.reset();
    EXPECT_EQ(test::ReadFileBytes(kLastOrderFileName), ImageOf(test::SampleOrder()));
}

TEST_F(OrderWindowTest, ViewPaintsTheScreenPictureAtTheScrollOffset) {
    const QImage form = RenderScreenForm(test::SampleOrder(), ToFormAppearance({}));
    FormView& view = window_->View();
    const QPoint end(view.horizontalScrollBar()->maximum(), view.verticalScrollBar()->maximum());
    ASSERT_GT(end.x(), 24);
    ASSERT_GT(end.y(), 24);
    for (const QPoint offset : {QPoint(0, 0), QPoint(10, 24), end}) {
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
