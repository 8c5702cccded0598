#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/field_edit.h"
#include "app/form_view.h"
#include "app/menu_table.h"
#include "app/order_window.h"
#include "app/vat_rate_dialog.h"
#include "file_bytes.h"
#include "files/appearance_file.h"
#include "files/recent_orders.h"
#include "journal/journal_dialog.h"
#include "key_typing.h"
#include "modal_steps.h"
#include "order/order_files.h"
#include "payer_fixture.h"
#include "payers/payer_list_dialog.h"
#include "sample_order.h"
#include "text/qt_text.h"

// gtest finds PrintTo by the argument's namespace. QString lives in the global one, so this must
// too; inside pko it would not be found and failures would not show the text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace pko {
namespace {

using test::Type;

// Record and editor hold their text in code page 1251, so it is converted here before it is
// compared with a QString.
QString Shown(std::string_view cp1251) { return QStringFromCp1251(cp1251); }

// Runs `step` on the modal window on top once it shows.
void OnNextModal(std::function<void(QWidget*)> step) {
    // A zero timer fires in the next event loop that runs, which is the dialog's own. Call this
    // directly before the command that opens the dialog: if another event loop ran in between, the
    // timer would find no modal window and fail the test.
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr) << "no modal window";
        step(modal);
    });
}

// Clicks the button of the message box `modal` that reads `text`.
void Answer(QWidget* modal, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    test::PressButton(box, text);
}

// Chooses `rate` in the VAT dialog that opens next.
void ChooseVatRate(VatRate rate) {
    // The dialog is checked, set and accepted from inside its own event loop, so the VAT command
    // that is waiting for it goes on with the chosen rate.
    OnNextModal([rate](QWidget* modal) {
        auto* dialog = dynamic_cast<VatRateDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Choose(rate);
        dialog->accept();
    });
}

// Keeps the text of the message box that opens next, and closes it.
void TakeMessage(QString& text) {
    // `text` is captured by reference and filled later, so the caller's string must still exist
    // when the message shows.
    OnNextModal([&text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        text = box->text();
        box->accept();
    });
}

// Holds one window on the sample order and the helpers that read and drive it. Coordinates given
// to the helpers are those of the form, not of the screen.
class OrderStepsTest : public testing::Test {
  protected:
    void SetUp() override {
        // The tests share the working and the configuration folder.
        std::filesystem::remove_all(kOrderFolderName);
        std::filesystem::remove(AppearanceFile().parent_path() / kRecentOrdersFileName);
        Start(test::SampleOrder());
    }

    void Start(const OrderRecord& order) {
        // The new window is built before the assignment destroys the old one. Tests that start
        // again therefore reset window_ first, so that two windows never live side by side.
        window_ = std::make_unique<OrderWindow>(order, AppearanceSettings{});
        window_->SetClock([] { return CalendarDate{2026, 12, 22}; });
        window_->showNormal();
        window_->resize(1300, 950);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    const OrderRecord& Record() const { return window_->Record(); }
    QString Field(std::string_view name) const {
        return Shown(Record().FieldText(OrderFieldIndex(name)));
    }
    void ClickForm(int x, int y) const {
        FormView& view = window_->View();
        // The point is scrolled into view first, and the scroll position is then subtracted to
        // turn form coordinates into those of the viewport. With the form scrolled down by 200,
        // the point (400, 450) is clicked at (400, 250).
        view.ScrollIntoView(QRect(x, y, 1, 1));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, y) - view.ScrollPosition());
    }
    // Typing adds to the text already in the field: " мл." lands after the payer's name. A test
    // that wants to replace the text clears the control first, and passes an empty string here
    // just to open the editor.
    void TypeInto(int x, int y, const QString& text) const {
        ClickForm(x, y);
        ASSERT_NE(window_->Editor(), nullptr);
        Type(window_->Editor()->Control(), text);
    }
    void Run(int command) const { window_->RunCommand(command); }

    std::unique_ptr<OrderWindow> window_;
};

TEST_F(OrderStepsTest, NewOrderKeepsTheOrganisationAndProposesTheNextNumberAndToday) {
    ClickForm(400, 450);  // the editor open on "Принято от"
    Run(kNewOrderCommand);
    EXPECT_EQ(Field("orgNameLine1"), QStringLiteral("ООО \"Ромашка\""));
    EXPECT_EQ(Field("payerName"), QString());
    EXPECT_EQ(Field("amountText"), QString());
    EXPECT_EQ(Field("docNumber"), QStringLiteral("1"));  // the last order is of 2024
    EXPECT_EQ(Field("docDate"), QStringLiteral("22.12.2026"));
    EXPECT_EQ(Field("receiptMonthYear"), QStringLiteral("декабря 2026"));
    // The open editor stays open and shows the new order's empty payer, not the old name.
    EXPECT_EQ(window_->Editor()->Text(), "");

    // No order is kept in the folder, so the number follows the one on the screen: 1, now dated
    // 2026, gives 2.
    Run(kNewOrderCommand);
    EXPECT_EQ(Field("docNumber"), QStringLiteral("2"));
    EXPECT_EQ(Field("receiptDocNumber"), QStringLiteral("2"));
}

// Builds six steps: an edit, clearing, a new order, an opened file, VAT and a payer. It undoes
// them from last to first and compares the whole record image where a step touches many fields,
// then redoes the first three.
TEST_F(OrderStepsTest, EveryKindOfStepIsTakenBackAndDoneAgain) {
    const OrderRecord start = Record();
    TypeInto(400, 450, QStringLiteral(" мл."));
    ClickForm(900, 85);  // closes the edit: one step
    const OrderRecord typed = Record();
    EXPECT_EQ(Field("payerName"), QStringLiteral("Иванов Иван Иванович мл."));
    // The edit above is unsaved, so clearing asks whether to save it; the answer must be scheduled
    // before the command runs.
    OnNextModal([](QWidget* modal) { Answer(modal, QStringLiteral("Нет")); });  // not saved
    Run(kClearAllFieldsCommand);
    EXPECT_EQ(Field("orgNameLine1"), QString());
    Run(kNewOrderCommand);
    const OrderRecord newOrder = Record();
    ASSERT_FALSE(WriteOrderFile("other.zet", test::SampleOrder()));
    window_->OpenOrderFile("other.zet");
    EXPECT_EQ(Record().ToImage(), test::SampleOrder().ToImage());
    ChooseVatRate(VatRate{20});
    Run(kVatCommand);
    EXPECT_EQ(Field("including"), QStringLiteral("НДС 20% 208-42"));
    test::AppendPayers({test::SamplePayer("Сидоров Пётр Ильич")});
    OnNextModal([](QWidget* modal) {
        auto* list = dynamic_cast<PayerListDialog*>(modal);
        ASSERT_NE(list, nullptr);
        list->Select(0);
        list->ChoosePayer();
    });
    Run(kPayerCommand);
    EXPECT_EQ(Field("payerName"), QStringLiteral("Сидоров Пётр Ильич"));

    Run(kUndoCommand);  // the payer
    EXPECT_EQ(Field("payerName"), QStringLiteral("Иванов Иван Иванович"));
    Run(kUndoCommand);  // VAT
    EXPECT_EQ(Field("including"), QStringLiteral("НДС не облагается"));
    Run(kUndoCommand);  // open
    EXPECT_EQ(Record().ToImage(), newOrder.ToImage());
    Run(kUndoCommand);  // new order
    Run(kUndoCommand);  // clearing
    EXPECT_EQ(Record().ToImage(), typed.ToImage());
    Run(kUndoCommand);  // the edit
    EXPECT_EQ(Record().ToImage(), start.ToImage());
    // Six steps and six undos: an empty stack shows that no command recorded a second step.
    EXPECT_FALSE(window_->History().Stack().canUndo());

    Run(kRedoCommand);
    // Two redos bring back the edit and then the clearing, so the organisation is empty again.
    Run(kRedoCommand);
    EXPECT_EQ(Field("orgNameLine1"), QString());
    Run(kRedoCommand);
    EXPECT_EQ(Record().ToImage(), newOrder.ToImage());
}

// Here the edit is never closed by a click elsewhere. Undo must still take back the typed text, in
// the record, the receipt and the editor alike, and leave the editor open.
TEST_F(OrderStepsTest, UndoWithTheEditorOpenTakesBackWhatWasTypedAndShowsItInTheEditor) {
    TypeInto(400, 450, QStringLiteral(" мл."));
    Run(kUndoCommand);
    EXPECT_EQ(Field("payerName"), QStringLiteral("Иванов Иван Иванович"));
    ASSERT_NE(window_->Editor(), nullptr);
    EXPECT_EQ(Shown(window_->Editor()->Text()), QStringLiteral("Иванов Иван Иванович"));
    EXPECT_EQ(Field("receiptPayerLine2"), QString()) << "the receipt follows the undo";
    // Saving is no step.
    ASSERT_FALSE(WriteOrderFile("x.zet", Record()));
    EXPECT_FALSE(window_->History().Stack().canUndo());
}

TEST_F(OrderStepsTest, VatFromTheAmountOrAMessageWhenTheAmountCannotBeRead) {
    struct Case {
        QString amount;
        VatRate rate;
        QString including;
    };
    // The tax is the part contained in the amount: 1234,56 × 20 / 120 gives 205,76, and 1234,56 ×
    // 10 / 110 gives 112,23 after rounding. A rate of 0 still prints a sum, while kWithoutVat
    // prints words instead.
    const std::vector<Case> cases = {
        {QStringLiteral("1 234,56"), VatRate{20}, QStringLiteral("НДС 20% 205-76")},
        {QStringLiteral("1 234,56"), VatRate{10}, QStringLiteral("НДС 10% 112-23")},
        {QStringLiteral("1 234,56"), VatRate{0}, QStringLiteral("НДС 0% 0-00")},
        {QStringLiteral("1 234,56"), kWithoutVat, QStringLiteral("Без налога (НДС)")},
    };
    for (const Case& c : cases) {
        TypeInto(560, 405, QString());
        QLineEdit* amount = static_cast<QLineEdit*>(window_->Editor()->Control());
        amount->clear();
        Type(amount, c.amount);
        ChooseVatRate(c.rate);
        Run(kVatCommand);
        EXPECT_EQ(Field("including"), c.including);
        // The receipt's field is expected to hold at most 22 characters. The longest text here has
        // 16, so both places show the same.
        EXPECT_EQ(Field("receiptIncluding"), c.including.left(22));
    }

    const OrderRecord before = Record();
    // The last case left "1 234,56" in the field, so this makes "1 234,56руб", the text that the
    // message must quote.
    TypeInto(560, 405, QStringLiteral("руб"));
    ClickForm(900, 85);
    const OrderRecord unreadable = Record();
    QString message;
    // The amount is read first: no rate is asked for an amount that cannot be read.
    TakeMessage(message);
    Run(kVatCommand);
    EXPECT_TRUE(message.contains(QStringLiteral("1 234,56руб"))) << message.toStdString();
    EXPECT_EQ(Record().ToImage(), unreadable.ToImage());
    // Shows that the typing did change the record, so the check above is not comparing two
    // untouched orders.
    EXPECT_NE(before.ToImage(), unreadable.ToImage());
}

TEST_F(OrderStepsTest, ImpossibleDatesAndAmountsAreMarkedOnTheFormAndInTheEditor) {
    struct Case {
        int x;
        int y;
        QString typed;
        bool marked;
    };
    // The first four cases go to the date field and the others to the amount. 2024 is a leap year,
    // so its 29 February is valid; a day of 00 or a month of 13 is not.
    const std::vector<Case> cases = {
        {700, 295, QStringLiteral("31.02.2026"), true},
        {700, 295, QStringLiteral("15.13.2000"), true},
        {700, 295, QStringLiteral("00.01.2000"), true},
        {700, 295, QStringLiteral("29.02.2024"), false},
        {560, 405, QStringLiteral("12,50"), false},
        {560, 405, QStringLiteral("12.5.0"), true},
        {560, 405, QStringLiteral("12-50р"), true},
    };
    for (const Case& c : cases) {
        ClickForm(c.x, c.y);
        QLineEdit* edit = static_cast<QLineEdit*>(window_->Editor()->Control());
        edit->clear();
        Type(edit, c.typed);
        EXPECT_EQ(!window_->Editor()->Mistake().isEmpty(), c.marked) << c.typed.toStdString();
        EXPECT_EQ(edit->toolTip(), window_->Editor()->Mistake());
        // The click elsewhere closes the editor, so the mark is now looked for on the form itself.
        ClickForm(900, 85);
        const auto& marks = window_->View().MistakeMarks();
        // Only a mark that covers the clicked field counts, so one on another field cannot stand
        // in for it.
        const bool shown = std::any_of(marks.begin(), marks.end(), [&](const auto& mark) {
            return mark.formRect.contains(c.x, c.y);
        });
        EXPECT_EQ(shown, c.marked) << c.typed.toStdString();
    }
    // Nothing is refused, and nothing in the order changes for a mark.
    EXPECT_EQ(Field("amountText"), QStringLiteral("12-50р"));
}

TEST_F(OrderStepsTest, RecentOrdersSurviveARestartAndAVanishedFileLeavesTheList) {
    std::vector<QString> failures;
    OrderFilePrompts prompts;
    prompts.chooseFile = [](QWidget*, OrderFileDialog, const QString&) {
        // The name has no extension; the file appears further down as first.zet, so saving adds
        // it.
        return QStringLiteral("po/first");
    };
    prompts.showFailure = [&](QWidget*, const QString&, const QString& m) {
        failures.push_back(m);
    };
    window_->OrderFiles() = OrderFileCommands(prompts);
    Run(kSaveCommand);
    ASSERT_TRUE(failures.empty());
    ASSERT_FALSE(WriteOrderFile("po/second.zet", OrderRecord{}));
    window_->OpenOrderFile("po/second.zet");

    window_.reset();
    Start(OrderRecord{});
    const auto& files = window_->Recent().Files();
    ASSERT_EQ(files.size(), 2u);
    // The latest file comes first: second.zet was opened after first.zet was saved.
    EXPECT_EQ(files[0].filename(), "second.zet");
    EXPECT_EQ(files[1].filename(), "first.zet");

    std::filesystem::remove("po/second.zet");
    QAction* journal = FindMenuAction(*window_->menuBar(), kJournalCommand);
    QMenu* recentMenu = nullptr;
    // The submenu has no command number to look it up by, so it is found as the one hanging in the
    // same menu as the journal command.
    for (QAction* action : qobject_cast<QMenu*>(journal->parent())->actions()) {
        if (action->menu()) recentMenu = action->menu();
    }
    ASSERT_NE(recentMenu, nullptr);
    // The submenu is filled when it is about to show, so emitting the signal fills it without
    // opening it on the screen.
    emit recentMenu->aboutToShow();
    ASSERT_EQ(recentMenu->actions().size(), 2);
    QString message;
    TakeMessage(message);
    recentMenu->actions()[0]->trigger();
    EXPECT_TRUE(message.contains(QStringLiteral("second.zet"))) << message.toStdString();
    ASSERT_EQ(window_->Recent().Files().size(), 1u);

    // Filled again after the vanished file has left the list, the menu now has first.zet at index
    // 0.
    emit recentMenu->aboutToShow();
    recentMenu->actions()[0]->trigger();
    EXPECT_EQ(Record().ToImage(), test::SampleOrder().ToImage());
}

TEST_F(OrderStepsTest, TheJournalOpensTheOrderChosenInIt) {
    std::filesystem::create_directory("po");
    OrderRecord other;
    other.docNumber = "99";
    ASSERT_FALSE(WriteOrderFile("po/99.zet", other));
    OnNextModal([](QWidget* modal) {
        auto* journal = dynamic_cast<JournalDialog*>(modal);
        ASSERT_NE(journal, nullptr);
        // The folder was cleared in SetUp and holds one order, so row 0 can only be number 99.
        journal->OpenRow(0);
    });
    Run(kJournalCommand);
    EXPECT_EQ(Field("docNumber"), QStringLiteral("99"));
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

// The number is set on the order and on its receipt alike, so that the two parts agree.
OrderRecord Numbered(const char* number, const char* date) {
    OrderRecord order = test::SampleOrder();
    order.docNumber = number;
    order.receiptDocNumber = number;
    order.docDate = date;
    return order;
}

// Adds a folder of kept orders, a save dialog that answers by itself and real Ctrl shortcuts.
// proposed_ collects the paths offered to the dialog, so its size also tells how often the dialog
// was asked for.
class TrustedOrderTest : public OrderStepsTest {
  protected:
    // Orders 17 to 20 of this year in "po", and prompts that save into `saveAs`.
    void KeepADayOfOrders() {
        std::filesystem::create_directory(kOrderFolderName);
        for (const char* number : {"17", "18", "19", "20"}) {
            const std::string file = std::string("po/ПКО-") + number + ".zet";
            ASSERT_FALSE(WriteOrderFile(file, Numbered(number, "21.12.2026")));
        }
    }
    void SaveInto(const QString& file) {
        OrderFilePrompts prompts;
        prompts.chooseFile = [this, file](QWidget*, OrderFileDialog, const QString& proposed) {
            // The proposal is noted before the answer is given, so it is known even when `file` is
            // empty, which counts as cancelling.
            proposed_.push_back(proposed);
            return file;
        };
        window_->OrderFiles() = OrderFileCommands(prompts);
    }
    // Ctrl+key as the keyboard gives it, to the window active again after any dialog.
    void PressCtrl(Qt::Key key) const {
        // Shortcuts reach the active window, and a closed dialog may have left another state
        // behind, so the window is activated and waited for before the key is sent.
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window_.get(), key, Qt::ControlModifier);
    }

    std::vector<QString> proposed_;
};

// The screen shows 17 but the folder goes up to 20, so the new order gets 21. The second Ctrl+N
// gives 21 again because the first one was never written to the folder.
TEST_F(TrustedOrderTest, NewOrderTakesTheYearsHighestNumberPlusOneWhateverIsOnTheScreen) {
    KeepADayOfOrders();
    SaveInto(QString());  // the save dialog is cancelled
    window_->OpenOrderFile("po/ПКО-17.zet");
    PressCtrl(Qt::Key_N);
    EXPECT_EQ(Field("docNumber"), QStringLiteral("21"));
    EXPECT_EQ(Field("receiptDocNumber"), QStringLiteral("21"));
    // A new order that was not saved uses up no number.
    PressCtrl(Qt::Key_N);
    EXPECT_EQ(Field("docNumber"), QStringLiteral("21"));
    // Nor is it the order opened before, whatever number it is given.
    TypeInto(500, 295, QString());
    auto* number = static_cast<QLineEdit*>(window_->Editor()->Control());
    number->clear();
    Type(number, QStringLiteral("17"));
    Run(kSaveCommand);
    ASSERT_EQ(proposed_.size(), 1u);
    // The name is made from the new order's number and date. Had the window still taken it for the
    // opened order, the path would be that of ПКО-17.zet.
    EXPECT_EQ(proposed_[0], QDir::current().absoluteFilePath("po/ПКО-17 от 22.12.2026.zet"));

    // Nothing kept and nothing on the screen: the first number.
    std::filesystem::remove_all(kOrderFolderName);
    test::ModalSteps steps;
    // The answer waits in `steps` until a modal window shows, so it is queued before the command
    // that asks.
    steps.Then([](QWidget* modal) { Answer(modal, QStringLiteral("Нет")); });  // not saved
    Run(kClearAllFieldsCommand);
    PressCtrl(Qt::Key_N);
    EXPECT_EQ(Field("docNumber"), QStringLiteral("1"));
}

// The kept order 18 is dated the 21st and the one on the screen the 22nd: the same number in the
// same year is enough for the question. After "Нет" no file may exist.
TEST_F(TrustedOrderTest, SavingANumberThatIsKeptAlreadyAsksFirst) {
    KeepADayOfOrders();
    window_.reset();
    Start(Numbered("18", "22.12.2026"));
    SaveInto(QStringLiteral("po/copy.zet"));
    test::ModalSteps steps;
    QString question;
    steps.Then([&question](QWidget* modal) {
        question = qobject_cast<QMessageBox*>(modal)->text();
        Answer(modal, QStringLiteral("Нет"));
    });
    Run(kSaveCommand);
    EXPECT_EQ(question, QStringLiteral("Ордер № 18 за 2026 год уже есть: «ПКО-18.zet». Сохранить "
                                       "ещё один?"));
    EXPECT_FALSE(std::filesystem::exists("po/copy.zet"));
}

// The order is dated the 24th while the clock says the 22nd, so the proposed name shows that the
// date comes from the order and not from today.
TEST_F(TrustedOrderTest, SaveProposesTheOrdersOwnName) {
    window_.reset();
    Start(Numbered("18", "24.12.2026"));
    SaveInto(QString());
    Run(kSaveCommand);
    ASSERT_EQ(proposed_.size(), 1u);
    EXPECT_EQ(proposed_[0], QDir::current().absoluteFilePath("po/ПКО-18 от 24.12.2026.zet"));
}

// The part after the comma is a decimal fraction, so 12,5 means 12 roubles 50 kopecks and not 5.
// The fields are read with the editor still open, so they follow each key without the edit being
// closed.
TEST_F(TrustedOrderTest, TwelveCommaFiveIsFiftyKopecksInAllThreePlaces) {
    TypeInto(560, 405, QString());
    auto* amount = static_cast<QLineEdit*>(window_->Editor()->Control());
    amount->clear();
    Type(amount, QStringLiteral("12,5"));
    for (const char* field : {"kopecks", "receiptKopecks", "receiptWordsKopecks"}) {
        EXPECT_EQ(Field(field), QStringLiteral("50")) << field;
    }
    EXPECT_EQ(Field("amountWordsLine1"), QStringLiteral("двенадцать "));
    EXPECT_TRUE(window_->Editor()->Mistake().isEmpty());
}

TEST_F(TrustedOrderTest, AnOrderWithAMistakeIsPrintedOrExportedOnlyWhenTheUserSaysSo) {
    TypeInto(700, 295, QString());
    auto* date = static_cast<QLineEdit*>(window_->Editor()->Control());
    date->clear();
    Type(date, QStringLiteral("31.02.2026"));
    test::ModalSteps steps;
    QStringList questions;
    // Two answers are queued, one for printing and one for the PDF export, as each command blocks
    // on its own question.
    for (int i = 0; i < 2; ++i) {
        steps.Then([&questions](QWidget* modal) {
            questions << qobject_cast<QMessageBox*>(modal)->text();
            Answer(modal, QStringLiteral("Нет"));
        });
    }
    // "Нет" and nothing more: no print dialog, no word of printers, no file dialog.
    Run(kPrintCommand);
    Run(kExportPdfCommand);
    // Two windows seen for two commands: no further dialog followed a "Нет".
    EXPECT_EQ(steps.Seen(), 2);
    EXPECT_EQ(questions, (QStringList{"Дата «31.02.2026»: такого дня нет. Печатать всё равно?",
                                      "Дата «31.02.2026»: такого дня нет. Экспортировать в PDF "
                                      "всё равно?"}));

    // The preview shows the page, and its print button asks too.
    steps.Then([](QWidget* modal) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        ASSERT_NE(preview, nullptr);
        // The last action of the preview's toolbar is its print button. Triggering it opens the
        // question on top of the preview, and the step queued next answers it before trigger
        // returns; the preview must then still be visible.
        preview->findChild<QToolBar*>()->actions().constLast()->trigger();
        EXPECT_TRUE(preview->isVisible());
        preview->reject();
    });
    steps.Then([](QWidget* modal) { Answer(modal, QStringLiteral("Нет")); });
    Run(kPreviewCommand);
    // The count runs on from the two above: the preview and its question make four.
    EXPECT_EQ(steps.Seen(), 4);
}

TEST_F(TrustedOrderTest, ReplacingAnOrderWithUnsavedChangesAsksToSaveItFirst) {
    TypeInto(400, 450, QStringLiteral(" мл."));
    const QString payer = QStringLiteral("Иванов Иван Иванович мл.");
    test::ModalSteps steps;
    QString question;
    steps.Then([&question](QWidget* modal) {
        question = qobject_cast<QMessageBox*>(modal)->text();
        Answer(modal, QStringLiteral("Отмена"));
    });
    // The edit is still open, yet its text already counts as an unsaved change. After "Отмена"
    // both the payer and the number must be as they were.
    PressCtrl(Qt::Key_N);
    EXPECT_EQ(question, QStringLiteral("Сохранить ордер № 17?"));
    EXPECT_EQ(Field("payerName"), payer);
    EXPECT_EQ(Field("docNumber"), QStringLiteral("17"));

    // "Да" saves first; the order saved is nothing to ask about again.
    SaveInto(QStringLiteral("po/17.zet"));
    steps.Then([](QWidget* modal) { Answer(modal, QStringLiteral("Да")); });
    Run(kClearAllFieldsCommand);
    EXPECT_EQ(Field("payerName"), QString());
    OrderRecord saved;
    ASSERT_FALSE(ReadOrderFile("po/17.zet", saved));
    EXPECT_EQ(Shown(saved.payerName.View()), payer);
    window_->OpenOrderFile("po/17.zet");  // an empty order loses nothing: no question
    EXPECT_EQ(Field("payerName"), payer);
    PressCtrl(Qt::Key_N);  // as saved: no question
    // Just the cancelled Ctrl+N and the clearing asked; opening the file and the last Ctrl+N did
    // not.
    EXPECT_EQ(steps.Seen(), 2);
    EXPECT_EQ(Field("payerName"), QString());
}

// The first Ctrl+Z removes the whole "75" and leaves the payer alone. With nothing typed left to
// take back, the second one goes on to the order's history and removes the payer.
TEST_F(TrustedOrderTest, CtrlZInTheEditorTakesBackItsTypingAndThenTheOrdersLastStep) {
    window_.reset();
    Start(OrderRecord{});
    TypeInto(400, 450, QStringLiteral("Петров"));
    ClickForm(900, 85);  // one step: the payer
    TypeInto(560, 405, QStringLiteral("75"));
    // The pointer is used for both key presses, which works because the editor and its control
    // outlive the undo.
    QWidget* amount = window_->Editor()->Control();
    QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window_->Editor()->Text(), "");
    EXPECT_EQ(Field("payerName"), QStringLiteral("Петров"));
    QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Field("payerName"), QString());
    ASSERT_NE(window_->Editor(), nullptr) << "the editor stays open";
    EXPECT_EQ(window_->Editor()->Text(), "");
}

}  // namespace
}  // namespace pko
