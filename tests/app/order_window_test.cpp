/*
 * Drives a shown OrderWindow through its menu commands and checks what follows: menu contents,
 * painted pixels, files on disk and the dialogs that open. A fixture builds the window from the
 * sample order, and tests find an action by the number kept in its data, then trigger it or pass
 * that number to RunCommand. Tests that meet a modal dialog register its answer first, because the
 * command returns only after the dialog has closed. Files are named relative to the working
 * directory and settings outlive a window, so the tests count on starting in a fresh folder.
 */
#include "app/order_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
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
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/form_view.h"
#include "app/order_application.h"
#include "app/print_commands.h"
#include "file_bytes.h"
#include "files/appearance_file.h"
#include "files/form_appearance_of.h"
#include "form/form_export.h"
#include "image_match.h"
#include "modal_dialog.h"
#include "order/order_files.h"
#include "sample_order.h"

namespace pko {
namespace {

// Gives the record's file image as a string, so that it compares directly with what ReadFileBytes
// returns. The image is kept in a local so that both iterators come from the same object.
std::string ImageOf(const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    return {image.begin(), image.end()};
}

class OrderWindowTest : public testing::Test {
  protected:
    // The window must be shown here because the tests read its maximised state, its viewport size
    // and its painted pixels.
    void SetUp() override {
        window_ = std::make_unique<OrderWindow>(test::SampleOrder(), AppearanceSettings{});
        window_->show();
    }

    // Finds the menu action that carries this command number, or returns null when no item has it.
    QAction* ActionFor(int command) const;

    // Held by pointer so that a test can replace the window with one built from other settings, or
    // destroy it early to see what its destructor writes.
    std::unique_ptr<OrderWindow> window_;
};

// Declared ahead because ActionFor needs it before the definition further down.
std::vector<std::pair<QString, QAction*>> MenuItemsOf(QMenuBar& bar);

QAction* OrderWindowTest::ActionFor(int command) const {
    for (const auto& [menu, action] : MenuItemsOf(*window_->menuBar())) {
        if (action->data().toInt() == command) return action;
    }
    return nullptr;
}

TEST_F(OrderWindowTest, OpensWithItsTitleAndIconMaximisedWhenTheScreenCannotHoldTheBlank) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Приходный кассовый ордер"));
    EXPECT_FALSE(window_->windowIcon().isNull());
    EXPECT_EQ(window_->View().viewport()->cursor().shape(), Qt::ArrowCursor);

    // The test screen is smaller than the blank.
    const QSize room = window_->screen()->availableGeometry().size();
    // The maximised state is expected only where the blank does not fit, so a wider screen stops
    // the test here instead of giving a misleading failure below.
    ASSERT_LT(room.width(), 1154);
    EXPECT_TRUE(window_->isMaximized());
}

TEST_F(OrderWindowTest, ItsSizeHintShowsTheWholeBlankWithoutScrollBars) {
    // Leaves the maximised state that a small screen brings, so that the size hint decides the
    // window's size.
    window_->showNormal();
    window_->resize(window_->sizeHint());
    QCoreApplication::processEvents();  // the bars are shown or hidden by a queued call
    const FormView& view = window_->View();
    EXPECT_GE(view.viewport()->width(), 1154);
    EXPECT_GE(view.viewport()->height(), 792);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
}

TEST_F(OrderWindowTest, AStatusMessageLeavesTheViewAsItWas) {
    window_->showNormal();
    window_->resize(window_->sizeHint());
    QCoreApplication::processEvents();
    const FormView& view = window_->View();
    // Measured after the pending events have run, so the size is the settled one. If the message
    // took its height from the view, the viewport would shrink and scroll bars could appear.
    const QSize before = view.viewport()->size();
    window_->statusBar()->showMessage(QStringLiteral("Ордер сохранён в файл «1.zet»"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->statusBar()->isVisible());
    EXPECT_EQ(view.viewport()->size(), before);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
}

// Every item of `menu` and of its submenus, as "menu/submenu" and its action.
void CollectItems(QMenu& menu, const QString& path,
                  std::vector<std::pair<QString, QAction*>>& items) {
    // Walks depth first, so items come out in the order the user sees them, with a submenu's items
    // at the place of its title. The title itself is not listed; it only extends the path, as in
    // "&Настройки/Шрифт &бланка".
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
    // Each entry on the bar must own a menu, since the pointer is dereferenced without a check.
    for (QAction* top : bar.actions()) CollectItems(*top->menu(), top->text(), items);
    return items;
}

TEST_F(OrderWindowTest, MenuCarriesEveryCommandNumberAndShortcut) {
    struct Item {
        QString menu;
        QString text;
        int command;
        // The empty default lets rows without a shortcut leave the field out.
        QString shortcut = {};
    };
    std::vector<Item> items;
    for (const auto& [menu, action] : MenuItemsOf(*window_->menuBar())) {
        // QKeySequence::toString gives the portable form by default, so "Ctrl+N" reads the same in
        // any locale.
        items.push_back(
            {menu, action->text(), action->data().toInt(), action->shortcut().toString()});
    }
    const std::vector<Item> expected = {
        {"&Файл", "&Новый ордер", 110, "Ctrl+N"},
        {"&Файл", "&Открыть", 102, "Ctrl+O"},
        {"&Файл", "&Сохранить", 103, "Ctrl+S"},
        {"&Файл", "&Журнал ордеров", 111},
        {"&Файл", "&Печатать", 101, "Ctrl+P"},
        {"&Файл", "Предварительный п&росмотр", 107},
        {"&Файл", "&Экспорт в PDF...", 108, "Ctrl+E"},
        {"&Файл", "О&чистить все поля", 106},
        {"&Файл", "П&лательщик", 105},
        {"&Файл", "&Выход", 109, "Ctrl+Q"},
        {"Пр&авка", "&Отменить", 301, "Ctrl+Z"},
        {"Пр&авка", "Повто&рить", 302, "Ctrl+Y"},
        {"Пр&авка", "&НДС...", 303},
        {"&Настройки", "Настроить &принтер", 201},
        {"&Настройки", "&Один ордер на листе", 202},
        {"&Настройки", "Д&ва ордера на листе A4", 203},
        {"&Настройки/Шрифт &бланка", "&Жирный", 211},
        {"&Настройки/Шрифт &бланка", "&Полужирный", 213},
        {"&Настройки/Шрифт &бланка", "&Тонкий", 212},
        {"&Настройки/Шрифт &документа", "&Жирный", 221},
        {"&Настройки/Шрифт &документа", "&Полужирный", 224},
        {"&Настройки/Шрифт &документа", "&Тонкий", 222},
        {"&Настройки/Шрифт &документа", "&Цвет", 223},
        {"&Поля", "№ &документа", 241},
        {"&Поля", "&Сумма", 242},
        {"&Поля", "&Предприятие", 244},
        {"&Поля", "П&ринято от..", 245},
        {"&Поля", "&Основание", 246},
        {"&Поля", "Прило&жение", 247},
        {"&Поля", "Д&ата", 248},
        {"&?", "&О программе", 401},
        {"&?", "П&рограммные продукты", 402},
    };
    // Must stop the test on a mismatch, because the loop below indexes both lists with one
    // counter. Rows are compared by position, so moving an item in the menu means moving its row
    // here.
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
    // None of these numbers is in the menu: 104 and 243 are gaps inside a run, and the others lie
    // outside the runs. Zero is what toInt gives for an action without data, so an item that lost
    // its number fails the loop above.
    for (const int unknown : {0, 100, 104, 214, 225, 243, 249, 403}) {
        EXPECT_FALSE(OrderWindow::HandlesCommand(unknown)) << unknown;
    }
}

TEST_F(OrderWindowTest, AnAppearanceCommandKeepsTheWholeSettingsAndRedraws) {
    AppearanceSettings start;
    // Four different bytes, so a field that is dropped, cut short or reordered on its way through
    // the window and the file shows up in the comparison.
    start.reserved = 0x01020304;
    start.TextWeight = AppearanceSettings::kSemibold;
    // The new window is built before the assignment destroys the fixture's one.
    window_ = std::make_unique<OrderWindow>(test::SampleOrder(), start);
    window_->show();
    window_->RunCommand(211);  // "Шрифт бланка" / "Жирный"
    window_->RunCommand(222);  // "Шрифт документа" / "Тонкий"
    AppearanceSettings expected = start;
    expected.BlankWeight = AppearanceSettings::kBold;
    expected.TextWeight = AppearanceSettings::kThin;
    EXPECT_EQ(window_->Appearance(), expected);
    // Read back while the window is still open, so the command itself must have saved the
    // settings, not the closing of the window.
    EXPECT_EQ(LoadAppearance(AppearanceFile()), expected);
    const QImage shown =
        window_->View().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The expected picture is rendered apart from the window and then cropped to the viewport,
    // which shows only the top left part of the blank on a small screen.
    const QImage bold = RenderScreenForm(test::SampleOrder(), ToFormAppearance(expected));
    EXPECT_TRUE(test::ImagesMatch(shown, bold.copy(shown.rect())));
}

// The page layout is one of two, shown checked, and the next run starts with the one chosen.
TEST_F(OrderWindowTest, ThePageLayoutChosenIsCheckedAndKeptForTheNextRun) {
    const auto checked = [](OrderWindow& window) {
        std::vector<int> commands;
        for (const auto& [menu, action] : MenuItemsOf(*window.menuBar())) {
            const int command = action->data().toInt();
            if ((command == 202 || command == 203) && action->isChecked()) {
                commands.push_back(command);
            }
        }
        return commands;
    };
    EXPECT_EQ(checked(*window_), std::vector<int>{202});
    window_->RunCommand(203);
    EXPECT_EQ(checked(*window_), std::vector<int>{203});
    // Gets the same default settings as the first window and still has to show 203, so the layout
    // must come from what the command stored and not from the constructor's arguments.
    OrderWindow next(test::SampleOrder(), AppearanceSettings{});
    EXPECT_EQ(checked(next), std::vector<int>{203});
    // Switches back as well, so that a choice which can be stored in one direction only would be
    // caught by the third window.
    next.RunCommand(202);
    OrderWindow third(test::SampleOrder(), AppearanceSettings{});
    EXPECT_EQ(checked(third), std::vector<int>{202});
}

// Each font submenu marks the weight in use, as radio items: one mark, moved by a choice.
TEST_F(OrderWindowTest, TheWeightSubmenusMarkTheWeightInUse) {
    AppearanceSettings start;
    // The two submenus start from different weights, so a mark set in the wrong submenu would be
    // noticed.
    start.BlankWeight = AppearanceSettings::kSemibold;
    start.TextWeight = AppearanceSettings::kThin;
    window_ = std::make_unique<OrderWindow>(test::SampleOrder(), start);
    window_->show();
    const auto checked = [this](std::initializer_list<int> commands) {
        std::vector<int> marked;
        for (const int command : commands) {
            QAction* action = ActionFor(command);
            EXPECT_TRUE(action->isCheckable()) << command;
            EXPECT_NE(action->actionGroup(), nullptr) << command;
            if (action->isChecked()) marked.push_back(command);
        }
        return marked;
    };
    EXPECT_EQ(checked({211, 213, 212}), std::vector<int>{213});
    EXPECT_EQ(checked({221, 224, 222}), std::vector<int>{222});
    // Triggered through the action, not RunCommand, because a trigger also changes the check mark
    // as a click does.
    ActionFor(221)->trigger();  // "Шрифт документа" / "Жирный"
    EXPECT_EQ(checked({221, 224, 222}), std::vector<int>{221});
    EXPECT_EQ(checked({211, 213, 212}), std::vector<int>{213});
    // Choosing the weight in use again keeps its mark.
    ActionFor(221)->trigger();
    // A checkable action outside an exclusive group is unticked by a second trigger, which would
    // leave this list empty.
    EXPECT_EQ(checked({221, 224, 222}), std::vector<int>{221});
}

// A second window in the folder starts from what this one shows: each step reaches
// "zet_p.dat" once the typing pauses, before the window closes.
TEST_F(OrderWindowTest, AStepReachesTheLastOrderFileWhileTheWindowIsOpen) {
    OrderRecord cleared;
    cleared.Clear();
    // Supplies the bytes to wait for. WriteOrderFile returns something false on success, hence the
    // negated check.
    ASSERT_FALSE(WriteOrderFile("cleared.zet", cleared));
    // Puts the filled order in the file first, so the wait below cannot succeed on content that
    // was there before the command.
    ASSERT_FALSE(WriteOrderFile(kLastOrderFileName, test::SampleOrder()));
    window_->RunCommand(106);  // "Очистить все поля"
    const std::string expected = test::ReadFileBytes("cleared.zet");
    // The write comes after a delay, so the file is polled for up to five seconds. qWaitFor keeps
    // the event loop running meanwhile, which a pending timer needs in order to fire.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return test::ReadFileBytes(kLastOrderFileName) == expected; }, 5000));
}

TEST(SecondWindow, OpensBesideTheFirstAndStaysOnTheScreen) {
    QWidget window;
    window.resize(400, 300);
    window.move(100, 100);
    PlaceBesideFirstWindow(window);
    // The step is 40 pixels on both axes, from 100 to 140. The screen needs room for 540 by 440
    // pixels for the window to fit there.
    EXPECT_EQ(window.pos(), QPoint(140, 140));
    const QRect room = window.screen()->availableGeometry();
    // QRect::right is the last pixel inside, so one is added to make the window touch the edge. On
    // a screen 800 wide starting at 0, right is 799 and the window goes to x 400; a step right
    // would leave the screen, so 360 is expected.
    window.move(room.right() + 1 - 400, room.bottom() + 1 - 300);
    PlaceBesideFirstWindow(window);
    EXPECT_EQ(window.pos(), QPoint(room.right() + 1 - 440, room.bottom() + 1 - 340));
}

// Every menu and item has a mnemonic, none shared within its menu; Alt with the letter opens
// the menu.
TEST_F(OrderWindowTest, EveryMenuAndItemHasAMnemonicOfItsOwn) {
    const auto checkMnemonics = [](const QList<QAction*>& actions, const QString& where) {
        std::set<QString> seen;
        for (const QAction* action : actions) {
            if (action->isSeparator()) continue;
            // Yields the Alt shortcut marked by the ampersand, such as Alt+Ф for "&Файл", or an
            // empty sequence when the text has none.
            const QString mnemonic = QKeySequence::mnemonic(action->text()).toString();
            EXPECT_FALSE(mnemonic.isEmpty())
                << where.toStdString() << ": " << action->text().toStdString();
            // insert reports false in second when the letter is already in the set. Each call
            // starts with an empty set, so the same letter may serve in two different menus.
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
    // Menu shortcuts act only in the active window, so the key must not be sent before activation
    // is complete.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    // Qt has no named key constant for Cyrillic letters; the key code is the Unicode value of the
    // capital, hence the cast.
    QTest::sendKeyEvent(QTest::Click, window_.get(), static_cast<Qt::Key>(u'Ф'),
                        QStringLiteral("ф"), Qt::AltModifier);
    QApplication::processEvents();
    const QWidget* opened = QApplication::activePopupWidget();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened, window_->menuBar()->actions().front()->menu());
    // Closes the popup so that it does not stay open and take the input of whatever runs next.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

TEST_F(OrderWindowTest, TriggeredActionRunsItsCommand) {
    QAction* clear = ActionFor(106);
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(window_->Record().payerName.Length(), 0u);

    // Exit closes the window but leaves the object to the fixture, so its visibility can still be
    // asked for.
    ActionFor(109)->trigger();
    EXPECT_FALSE(window_->isVisible());
}

// The window's print commands where the print system has no queue, as on a machine with no
// printer installed.
class NoPrinterTest : public OrderWindowTest {
  protected:
    void SetUp() override {
        // Skipping returns from SetUp before a window is made, and the test body does not run.
        if (HasPrintQueue()) GTEST_SKIP() << "this machine has a printer";
        OrderWindowTest::SetUp();
    }

    QString StatusText() const {
        // Looks for an existing bar; a window without one reads as an empty message.
        const QStatusBar* bar = window_->findChild<QStatusBar*>();
        return bar ? bar->currentMessage() : QString();
    }
};

// Finds a button by its exact caption, dots included, and returns null when the box has no such
// button.
QAbstractButton* ButtonReading(QMessageBox& box, const QString& text) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// Chooses `file` in the file dialog that shows next, once it has been seen to start in
// `folder`.
void SaveAsSoon(const QString& folder, const QString& file) {
    // The strings are captured by value because the handler runs after this function has returned,
    // once a command opens the dialog.
    test::WhenModalShows<QFileDialog>([folder, file](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder).absolutePath());
        dialog.selectFile(QDir(folder).absoluteFilePath(file));
        static_cast<QDialog&>(dialog).accept();  // public in QDialog
    });
}

TEST_F(NoPrinterTest, PrintSaysSoAndOffersThePdfExportInstead) {
    const QString home =
        QDir::home().absoluteFilePath(QStringLiteral("Приходный кассовый ордер.pdf"));
    // The user's home folder may already hold a file of this name, so the test asks only that its
    // presence does not change.
    const bool homeFileWasThere = QFile::exists(home);
    // Cancelling comes first: after the export the file exists, and the check that cancelling
    // wrote nothing would then fail.
    for (const bool takeTheOffer : {false, true}) {
        SCOPED_TRACE(takeTheOffer ? "export taken" : "cancelled");
        QString offered;
        // Capturing by reference works because the box opens and closes inside RunCommand, while
        // this round's variables are still alive.
        test::WhenModalShows<QMessageBox>([&offered, takeTheOffer](QMessageBox& box) {
            offered = box.text();
            QAbstractButton* exportButton = ButtonReading(box, QStringLiteral("Экспорт в PDF..."));
            ASSERT_NE(exportButton, nullptr);
            ASSERT_NE(ButtonReading(box, QStringLiteral("Отмена")), nullptr);
            (takeTheOffer ? exportButton : ButtonReading(box, QStringLiteral("Отмена")))->click();
        });
        // Registered before the command as well, since the file dialog follows the message box
        // within the same RunCommand call. In the cancelled round no file dialog is expected.
        if (takeTheOffer) SaveAsSoon(QStringLiteral("po"), QStringLiteral("order.pdf"));
        window_->RunCommand(101);

        EXPECT_TRUE(offered.contains(QStringLiteral("не установлен ни один принтер")))
            << offered.toStdString();
        EXPECT_EQ(QFile::exists(QStringLiteral("po/order.pdf")), takeTheOffer);
    }
    // Checked after the loop, so the text is the one left by the second round, in which the export
    // was made.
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
    // The folder must be missing at first, or the test would not show that the export creates it.
    ASSERT_FALSE(QDir(QStringLiteral("po")).exists());
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("out")));
    // Written out instead of using SaveAsSoon because here the folder the dialog starts in, "po",
    // differs from the one the file goes to, "out".
    test::WhenModalShows<QFileDialog>([](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath(), QDir(QStringLiteral("po")).absolutePath());
        // The name is given without a suffix; the file is then expected as "out/first.pdf".
        dialog.selectFile(QDir::current().absoluteFilePath(QStringLiteral("out/first")));
        static_cast<QDialog&>(dialog).accept();  // public in QDialog
    });
    window_->RunCommand(108);
    const QString first = QDir::current().absoluteFilePath(QStringLiteral("out/first.pdf"));
    EXPECT_TRUE(QFile::exists(first));
    const QStatusBar* bar = window_->findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Ордер записан в файл «%1»").arg(first));

    // The check inside SaveAsSoon makes this the test of the remembered folder: the dialog must
    // now start in "out".
    SaveAsSoon(QStringLiteral("out"), QStringLiteral("second.pdf"));
    window_->RunCommand(108);
    EXPECT_TRUE(QFile::exists(QStringLiteral("out/second.pdf")));
    EXPECT_TRUE(bar->currentMessage().endsWith(QStringLiteral("out/second.pdf»")))
        << bar->currentMessage().toStdString();
}

TEST_F(OrderWindowTest, DestructionWritesTheOrderToTheLastOrderFile) {
    // Destroys the window at once, so the file can be read within the test. The fixture's pointer
    // is then null, which its own teardown accepts.
    window_.reset();
    EXPECT_EQ(test::ReadFileBytes(kLastOrderFileName), ImageOf(test::SampleOrder()));
}

TEST_F(OrderWindowTest, ViewPaintsTheScreenPictureAtTheScrollOffset) {
    const QImage form = RenderScreenForm(test::SampleOrder(), ToFormAppearance({}));
    FormView& view = window_->View();
    const QPoint end(view.horizontalScrollBar()->maximum(), view.verticalScrollBar()->maximum());
    // Both scroll ranges must exceed 24, or setValue would clamp the offset (10, 24) and the
    // middle case would test another position.
    ASSERT_GT(end.x(), 24);
    ASSERT_GT(end.y(), 24);
    // Covers the start, a point whose x and y differ so that swapped axes are noticed, and the far
    // corner.
    for (const QPoint offset : {QPoint(0, 0), QPoint(10, 24), end}) {
        view.horizontalScrollBar()->setValue(offset.x());
        view.verticalScrollBar()->setValue(offset.y());
        ASSERT_EQ(view.ScrollPosition(), offset);
        const QImage shown =
            view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The part of the picture that should be on view. At offset 10 a viewport 300 wide covers
        // x from 10 to 309, and the intersection drops whatever would lie past the picture's edge,
        // so only real picture pixels are compared.
        const QRect visible = QRect(offset, shown.size()).intersected(form.rect());
        EXPECT_TRUE(
            test::ImagesMatch(shown.copy(QRect(QPoint(0, 0), visible.size())), form.copy(visible)))
            << "offset " << offset.x() << "," << offset.y();
    }
}

}  // namespace
}  // namespace pko
