/*
 * Drives the payer list and the entry dialog by clicks, keys and pastes, then checks the shown
 * names, the order and the bytes of the table on disk. Calls that open a modal window block, so
 * their steps are queued beforehand with OnNextModal or OnModalBox and run inside that window's
 * event loop. Some tests go through PayerCommand and leave the table to it; others prepare it in
 * table_ and build the list on it, or build the entry dialog alone. PayerSearchDialogTest extends
 * the common fixture with a table of 3000 payers and a list already shown.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "io/failing_files.h"
#include "modal_steps.h"
#include "order/order_record.h"
#include "payer_fixture.h"
#include "payers/payer_choice.h"
#include "payers/payer_command.h"
#include "payers/payer_edit_dialog.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_name_model.h"
#include "payers/payer_table.h"
#include "shown_names.h"
#include "text/code_pages.h"

namespace pko {
namespace {

using test::ReadFileBytes;
namespace fs = std::filesystem;

// Offset of record 0, right after the header. One byte follows the last record, so n payers take
// 354 + 608n + 1 bytes: 355 for an empty table, 963 for one payer.
constexpr std::size_t kFirstRecord = 354;
// Counts the deletion mark in front of the fields, so the name starts at byte 1 of a record, not
// at byte 0.
constexpr std::size_t kRecordLength = 608;

// Runs `step` from the event loop of the modal window that is on top once it is shown.
void OnNextModal(std::function<void(QWidget*)> step) {
    // Must be called before whatever opens the window, since that call returns only after the
    // window is closed. With no window the step is skipped and the variables it would have set
    // keep their first values.
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        step(modal);
    });
}

// Finds the button by type and object name at any depth in the dialog. A disabled button ignores
// click(), so a test has to check the effect of the press, not just that the button was found.
template <typename Button>
void Click(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<Button*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

// The size is passed along because a string_view need not end in a null character.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Answers the message box on top with the button of that text, after keeping its text.
void Answer(QWidget* box, std::string_view button, QString* shown = nullptr) {
    auto* message = qobject_cast<QMessageBox*>(box);
    ASSERT_NE(message, nullptr);
    // Read before the press, which ends the box.
    if (shown != nullptr) *shown = message->text();
    test::PressButton(message, Text(button));
}

// Types `text` key by key; QTest's own typing knows only ASCII.
void Type(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two UTF-16 units, and both have to travel in one
        // key event; sent apart, neither half would be a character.
        const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, units);
        // A line edit inserts the text the event carries, so the key code can stay unknown.
        // sendEvent delivers at once, which lets callers check the field as soon as Type returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
        // Skips the second half of a pair. In "Ok 😀!" the face is at index 3 with 2 units, so i
        // becomes 4 here and 5 in the loop header, which is the "!".
        i += units - 1;
    }
}

// Runs `step` on the first message box with `icon` that becomes the modal window on top,
// looking again from the event loop until one does.
void OnModalBox(QMessageBox::Icon icon, std::function<void(QMessageBox*)> step) {
    // `mutable` lets the captured step be moved into the next round instead of copied.
    QTimer::singleShot(0, [icon, step = std::move(step)]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The cast gives null for a window that is no message box, such as the entry dialog, and a
        // box with another icon is passed over too. The call can therefore be queued while an
        // earlier window is still to come.
        if (box != nullptr && box->icon() == icon && box->isVisible()) {
            step(box);
        } else {
            OnModalBox(icon, std::move(step));
        }
    });
}

// True only when all four buttons are enabled. False says that at least one is disabled, not that
// all are; the first-run test checks them one by one.
bool ActsOnASelection(const QWidget& dialog) {
    const char* const buttons[] = {"chooseButton", "editButton", "copyButton", "deleteButton"};
    bool enabled = true;
    for (const char* name : buttons)
        enabled = enabled && dialog.findChild<QPushButton*>(name)->isEnabled();
    return enabled;
}

// table_ is a fixture member, so it outlives the dialogs that the tests build on it as local
// variables.
class PayerDialogTest : public test::PayerDirectoryTest {
  protected:
    void SetUp() override {
        test::PayerDirectoryTest::SetUp();
        // This index is kept outside the fixture and the dialogs change it, so it is set back to
        // the first payer before each test.
        SelectedPayerIndex() = 0;
    }

    // The three payers every test starts from, in a prepared table open in slot 0.
    void OpenThreePayers() {
        // Written before the table is opened in table_, so the opened table already counts three
        // records. Their positions are 0, 1 and 2, which the tests below use as plain numbers.
        test::AppendPayers({test::SamplePayer("ООО Альфа"), test::SamplePayer("ЗАО Бета"),
                            test::SamplePayer("ИП Гамма")});
        ASSERT_FALSE(PreparePayerTable(table_));
    }

    DbfTable table_;
    test::ModalWatchdog watchdog_;
};

// Runs the command in a directory without a payer table. The name "before" in the order shows
// whether an attempt to choose with nothing selected overwrites it.
TEST_F(PayerDialogTest, FirstRunListsAnEmptyNewTableAndChooseWithNothingSelectedStaysOpen) {
    OrderRecord order;
    order.payerName = "before";
    bool stillOpen = false;
    OnNextModal([&](QWidget* dialog) {
        auto* list = qobject_cast<PayerListDialog*>(dialog);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Names().rowCount(), 0);
        EXPECT_EQ(list->SelectedPosition(), -1);
        EXPECT_FALSE(dialog->findChild<QPushButton*>("chooseButton")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("editButton")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("copyButton")->isEnabled());
        EXPECT_FALSE(dialog->findChild<QPushButton*>("deleteButton")->isEnabled());
        EXPECT_TRUE(dialog->findChild<QPushButton*>("newButton")->isEnabled());
        list->ChoosePayer();
        QTest::keyClick(list->List(), Qt::Key_Return);
        // Noted after both attempts to choose and before the cancel button closes the list; later
        // the dialog would be hidden in any case.
        stillOpen = dialog->isVisible();
        Click<QPushButton>(dialog, "cancelButton");
    });
    EXPECT_FALSE(PayerCommand(nullptr, order).orderChanged);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(order.payerName.View(), "before");
    // The header of 354 bytes and the one closing byte, with no record between them. The structure
    // file is made along with the table, but no backup.
    EXPECT_EQ(fs::file_size(kPayerTableName), 355u);
    EXPECT_TRUE(fs::exists(kPayerStructureFile));
    EXPECT_FALSE(fs::exists(kPayerBackupName));
}

TEST_F(PayerDialogTest, ChoosingPutsThePayerIntoTheOrderByButtonEnterOrDoubleClick) {
    test::AppendPayers(
        {test::SamplePayer("ООО Альфа"), test::SamplePayer("Фирма1 ООО2 Ромашка и сыновья")});
    // The last way double-clicks row 1. The others act on the highlighted row, wherever the key or
    // click arrives.
    const std::function<void(PayerListDialog*)> ways[] = {
        [](PayerListDialog* dialog) { Click<QPushButton>(dialog, "chooseButton"); },
        [](PayerListDialog* dialog) { QTest::keyClick(dialog->List(), Qt::Key_Return); },
        [](PayerListDialog* dialog) { QTest::keyClick(dialog->SearchLine(), Qt::Key_Return); },
        [](PayerListDialog* dialog) {
            QListView* list = dialog->List();
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(1, 0)).center());
        },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        OrderRecord order;
        OnNextModal([&](QWidget* dialog) {
            auto* payers = qobject_cast<PayerListDialog*>(dialog);
            QListView* list = payers->List();
            // Position 0 is expected in every round, though the round before left
            // SelectedPayerIndex at 1: the command has to open the list at the first payer.
            EXPECT_EQ(payers->SelectedPosition(), 0);
            EXPECT_TRUE(ActsOnASelection(*dialog));
            // Moves the highlight to row 1 first, so the button and Enter choose the second payer
            // as well. visualRect is in viewport coordinates, so the click goes to the viewport
            // and not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(list->model()->index(1, 0)).center());
            // Choosing closes the list, so this step needs no close of its own.
            ways[way](payers);
        });
        const PayerCommandOutcome outcome = PayerCommand(nullptr, order);
        EXPECT_TRUE(outcome.orderChanged);
        EXPECT_TRUE(outcome.notice.isEmpty()) << outcome.notice.toStdString();
        EXPECT_EQ(SelectedPayerIndex(), 1);
        EXPECT_EQ(order.payerName.View(), test::Ansi("Фирма1 ООО2 Ромашка и сыновья"));
        // A receipt line takes 19 characters. The name has blanks at positions 7, 12 and 20 among
        // others; the 20th is out of reach, so the cut falls after the 12th and "Ромашка" starts
        // the second line.
        EXPECT_EQ(order.receiptPayerLine1.View(), test::Ansi("Фирма1 ООО2 "));
        EXPECT_EQ(order.receiptPayerLine2.View(), test::Ansi("Ромашка и сыновья"));
    }
}

TEST_F(PayerDialogTest, ChoosingANameLongerThanTheOrderTakesSaysHowItWasShortened) {
    struct Long {
        const char* name;
        const char* put;
        const char* notice;
    };
    // The order takes 42 characters. In the first case 51 shrink to 14 once the legal form is
    // written short. In the second the short form still leaves 46, so both remarks are joined and
    // the stored name ends in a blank, its 42nd character. The third has a short form already and
    // is only cut, 51 to 42. The fourth has 45 and fits once shortened.
    const Long cases[] = {
        {"Общество с ограниченной ответственностью Ромашка-Юг", "ООО Ромашка-Юг",
         "Имя плательщика длиннее поля «Принято от»: форма собственности записана сокращённо."},
        {"Акционерное общество Тверская промышленно-торговая компания Юг-7",
         "АО Тверская промышленно-торговая компания ",
         "Имя плательщика длиннее поля «Принято от»: форма собственности записана сокращённо, "
         "и из 46 знаков вошли первые 42."},
        {"ОАО Тверская промышленно-торговая компания Волга-Юг",
         "ОАО Тверская промышленно-торговая компания",
         "Имя плательщика длиннее поля «Принято от»: из 51 знаков вошли первые 42."},
        {"Публичное акционерное общество Тверская Волга", "ПАО Тверская Волга",
         "Имя плательщика длиннее поля «Принято от»: форма собственности записана сокращённо."},
    };
    for (const Long& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the table of the previous case with its directory, so the list holds just this
        // one payer and position 0 is the right one to choose.
        fs::remove_all("attr");
        test::AppendPayers({test::SamplePayer(c.name)});
        SelectedPayerIndex() = 0;
        OrderRecord order;
        OnNextModal([](QWidget* dialog) { Click<QPushButton>(dialog, "chooseButton"); });
        const PayerCommandOutcome outcome = PayerCommand(nullptr, order);
        EXPECT_TRUE(outcome.orderChanged);
        EXPECT_EQ(outcome.notice, Text(c.notice));
        EXPECT_EQ(order.payerName.View(), test::Ansi(c.put));
    }
}

TEST_F(PayerDialogTest, CancelEscapeAndCloseLeaveTheOrder) {
    test::AppendPayers({test::SamplePayer("ООО Альфа")});
    // Escape is sent to the dialog here. Sent to a search line with text in it, the first press
    // would only clear the search.
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* dialog) { Click<QPushButton>(dialog, "cancelButton"); },
        [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
        [](QWidget* dialog) { dialog->close(); },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        OrderRecord order;
        OnNextModal(ways[way]);
        EXPECT_FALSE(PayerCommand(nullptr, order).orderChanged);
        EXPECT_TRUE(order.payerName.Empty());
    }
}

// Edits the same payer twice, first cancelling and then entering. The file is compared byte by
// byte, so a write to the wrong record or beyond the changed field would show.
TEST_F(PayerDialogTest, EnteredEditReplacesTheRecordAndTheEntryCancelledChangesNothing) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    dialog.Select(1);
    const std::string before = ReadFileBytes(kPayerTableName);

    OnNextModal([](QWidget* edit) {
        auto* name = edit->findChild<QLineEdit*>("nameEdit");
        EXPECT_EQ(name->text(), Text("ЗАО Бета"));
        name->setText("X");
        Click<QPushButton>(edit, "cancelButton");
    });
    dialog.EditPayer();
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;ИП Гамма;");

    OnNextModal([](QWidget* edit) {
        auto* name = edit->findChild<QLineEdit*>("nameEdit");
        name->clear();
        Type(name, Text("ЗАО Б"));
        Click<QPushButton>(edit, "enterButton");
    });
    dialog.EditPayer();
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Б;ИП Гамма;");
    EXPECT_EQ(dialog.SelectedPosition(), 1);
    // It started at 0, so the index outside the dialog follows the highlight without anything
    // having been chosen.
    EXPECT_EQ(SelectedPayerIndex(), 1);

    const std::string after = ReadFileBytes(kPayerTableName);
    ASSERT_EQ(after.size(), before.size());
    // Record 1 starts at 354 + 608 = 962. After its deletion mark the name fills 65 bytes: "ЗАО Б"
    // takes five, one for each character in the OEM code page, and 60 zeros follow.
    const std::size_t record1 = kFirstRecord + kRecordLength;
    // The shorter name leaves no trace of the longer one; the rest is as it was.
    EXPECT_EQ(after.substr(record1 + 1, 65),
              AnsiToOemText(test::Ansi("ЗАО Б")).text + std::string(60, '\0'));
    // Byte 66 is where the next field begins. This covers the other fields and record 2; the next
    // check covers the header, record 0 and the mark of record 1.
    EXPECT_EQ(after.substr(record1 + 66), before.substr(record1 + 66));
    EXPECT_EQ(after.substr(0, record1 + 1), before.substr(0, record1 + 1));
}

TEST_F(PayerDialogTest, NewStartsEmptyAndAppendsNothingUntilEntered) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    dialog.Select(1);
    const std::string before = ReadFileBytes(kPayerTableName);

    OnNextModal([&](QWidget* edit) {
        // Payer 1 is highlighted in the list behind, and none of its fields may turn up in the new
        // entry.
        for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
            EXPECT_TRUE(qobject_cast<PayerEditDialog*>(edit)->FieldEdit(k)->text().isEmpty()) << k;
        }
        // Nothing is in the table while the new payer is being typed.
        EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
        Click<QPushButton>(edit, "cancelButton");
    });
    dialog.NewPayer();
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;ИП Гамма;");
    // Cancelling leaves the highlight on the payer it was on, not on the end of the list.
    EXPECT_EQ(dialog.SelectedPosition(), 1);

    OnNextModal([](QWidget* edit) {
        auto* name = edit->findChild<QLineEdit*>("nameEdit");
        EXPECT_TRUE(name->text().isEmpty());
        Type(name, Text("ООО Дельта"));
        Click<QPushButton>(edit, "enterButton");
    });
    dialog.NewPayer();
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;ИП Гамма;ООО Дельта;");
    // A new payer goes to the end of the table, position 3 after three records, and takes the
    // highlight.
    EXPECT_EQ(dialog.SelectedPosition(), 3);
    dialog.CancelPayerList();

    // Only the name is set, so the comparison also fails if a field of the highlighted payer was
    // carried over.
    PayerRecord expected;
    expected.fields[0] = test::Ansi("ООО Дельта");
    const std::vector<PayerRecord> payers = test::ReadPayers();
    ASSERT_EQ(payers.size(), 4u);
    EXPECT_EQ(payers[1], test::SamplePayer("ЗАО Бета"));
    EXPECT_EQ(payers[3], expected);
}

// Makes a copy twice, cancelled and then entered. The cancelled one must leave the file as it was
// to the byte.
TEST_F(PayerDialogTest, CopyStartsANewPayerFromTheShownOneAndLeavesItAsItWas) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    dialog.Select(1);
    const std::string before = ReadFileBytes(kPayerTableName);

    OnNextModal([](QWidget* edit) { Click<QPushButton>(edit, "cancelButton"); });
    dialog.CopyPayer();
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);

    OnNextModal([](QWidget* edit) {
        auto* copy = qobject_cast<PayerEditDialog*>(edit);
        EXPECT_EQ(copy->FieldEdit(0)->text(), Text("ЗАО Бета"));
        EXPECT_EQ(copy->FieldEdit(1)->text(), Text("г. Тверь, ул. Советская, 1"));
        EXPECT_EQ(copy->FieldEdit(8)->text(), "042809679");
        // The table is still as long as its backup while the copy is being edited, so no record
        // has been added for it yet.
        EXPECT_EQ(ReadFileBytes(kPayerTableName).size(), fs::file_size(kPayerBackupName));
        // The cursor stands at the end of the filled-in name, so the typed text is appended and
        // "ЗАО Бета" becomes "ЗАО Бета (филиал)".
        Type(copy->FieldEdit(0), Text(" (филиал)"));
        Click<QPushButton>(edit, "enterButton");
    });
    dialog.CopyPayer();
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;ИП Гамма;ЗАО Бета (филиал);");
    EXPECT_EQ(dialog.SelectedPosition(), 3);
    dialog.CancelPayerList();

    // Differs from its source in the name alone. The whole table is compared, which also shows
    // that the source record kept its own name and place.
    PayerRecord copy = test::SamplePayer("ЗАО Бета");
    copy.fields[0] = test::Ansi("ЗАО Бета (филиал)");
    EXPECT_EQ(test::ReadPayers(), (std::vector<PayerRecord>{test::SamplePayer("ООО Альфа"),
                                                            test::SamplePayer("ЗАО Бета"),
                                                            test::SamplePayer("ИП Гамма"), copy}));
}

TEST_F(PayerDialogTest, DeleteAsksNamingThePayerAndNoKeepsIt) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    dialog.Select(1);
    const std::string before = ReadFileBytes(kPayerTableName);

    QString question;
    OnNextModal([&](QWidget* box) { Answer(box, "Нет", &question); });
    dialog.DeletePayer();
    EXPECT_EQ(question, Text("Удалить плательщика «ЗАО Бета»?"));
    // The whole file is compared, so a refusal may not leave even a deletion mark behind.
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;ИП Гамма;");
    EXPECT_EQ(dialog.SelectedPosition(), 1);

    OnNextModal([](QWidget* box) { Answer(box, "Да"); });
    dialog.DeletePayer();
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ИП Гамма;");
    EXPECT_EQ(test::ReadPayers(), (std::vector<PayerRecord>{test::SamplePayer("ООО Альфа"),
                                                            test::SamplePayer("ИП Гамма")}));
}

TEST_F(PayerDialogTest, DeletingHighlightsTheNextPayerOrAfterTheLastTheNewLast) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    // The highlight is on position 0. Once that record is gone the ones after it move up, so the
    // next payer is again at position 0 and the highlight keeps its number.
    OnNextModal([](QWidget* box) { Answer(box, "Да"); });
    dialog.DeletePayer();
    EXPECT_EQ(test::ShownNames(dialog), "ЗАО Бета;ИП Гамма;");
    EXPECT_EQ(dialog.SelectedPosition(), 0);  // "ЗАО Бета", the one after
    EXPECT_TRUE(ActsOnASelection(dialog));
    EXPECT_EQ(SelectedPayerIndex(), 0);

    // Position 1 is now the last. Nothing follows it, so the highlight falls back to position 0.
    dialog.Select(1);
    EXPECT_TRUE(ActsOnASelection(dialog));
    OnNextModal([](QWidget* box) { Answer(box, "Да"); });
    dialog.DeletePayer();
    EXPECT_EQ(test::ShownNames(dialog), "ЗАО Бета;");
    EXPECT_EQ(dialog.SelectedPosition(), 0);
    // 354 + 608 + 1 = 963 bytes: deleted records are taken out of the file, not just marked.
    EXPECT_EQ(fs::file_size(kPayerTableName), kFirstRecord + kRecordLength + 1);
    EXPECT_EQ(test::ReadPayers(), std::vector<PayerRecord>{test::SamplePayer("ЗАО Бета")});
}

TEST_F(PayerDialogTest, ClickingTheHeadingSortsByNameWhileTheTableKeepsItsOrder) {
    OpenThreePayers();
    const std::vector<PayerRecord> before = test::ReadPayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    dialog.show();
    auto* heading = dialog.findChild<QHeaderView*>("payerHeading");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->model()->headerData(0, Qt::Horizontal), Text("Предприятие"));
    // Aims at a point in the first section, five pixels from its left edge and halfway down, in
    // the coordinates of the heading's viewport.
    const auto click = [heading] {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(0) + 5, heading->height() / 2));
    };
    click();
    EXPECT_EQ(test::ShownNames(dialog), "ЗАО Бета;ИП Гамма;ООО Альфа;");
    // SelectedPosition gives the place in the table, not the row. "ООО Альфа" is now in the last
    // row, yet still record 0.
    EXPECT_EQ(dialog.SelectedPosition(), 0) << "the highlighted payer stays highlighted";
    // Rows and records stay paired, narrowed too.
    dialog.SearchLine()->setText(Text("а"));
    EXPECT_EQ(test::ShownNames(dialog), "ЗАО Бета;ИП Гамма;ООО Альфа;");
    dialog.SearchLine()->setText(Text("ма"));
    EXPECT_EQ(test::ShownNames(dialog), "ИП Гамма;");
    // "ма" occurs only in "ИП Гамма". It is the single row shown, and the highlight moves to it
    // because the payer highlighted before is no longer in view; its record is 2.
    EXPECT_EQ(dialog.SelectedPosition(), 2);
    dialog.SearchLine()->clear();
    dialog.Select(1);
    OnNextModal([](QWidget* box) { Answer(box, "Да"); });
    dialog.DeletePayer();  // "ЗАО Бета", the first by name
    EXPECT_EQ(test::ShownNames(dialog), "ИП Гамма;ООО Альфа;");
    // Removing record 1 moves "ИП Гамма" from position 2 to 1, while by name it is in row 0. After
    // a deletion the highlight goes by the shown order, but the position is still that of the
    // table.
    EXPECT_EQ(dialog.SelectedPosition(), 1) << "the next by name, «ИП Гамма»";
    click();
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ИП Гамма;");
    // Records 0 and 2 of the first reading, in their old order: sorting and deleting by a sorted
    // row rearranged nothing in the file.
    EXPECT_EQ(test::ReadPayers(), (std::vector<PayerRecord>{before[0], before[2]}));
}

TEST_F(PayerDialogTest, AnEmptyListSaysHowToAddAPayer) {
    ASSERT_FALSE(PreparePayerTable(table_));
    PayerListDialog dialog(table_, SelectedPayerIndex());
    // Needed for the checks on the hint: isVisible is false for a child whose window has not been
    // shown.
    dialog.show();
    auto* hint = dialog.findChild<QLabel*>("emptyHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_TRUE(hint->text().contains(Text("«Новый»"))) << hint->text().toStdString();
    OnNextModal([](QWidget* edit) {
        Type(edit->findChild<QLineEdit*>("nameEdit"), Text("ООО Гамма"));
        Click<QPushButton>(edit, "enterButton");
    });
    dialog.NewPayer();
    // The first payer is enough to hide the hint, with the list still open.
    EXPECT_FALSE(hint->isVisible());
}

// The disk is full: each failed change is named, and the list shows what the table holds.
TEST_F(PayerDialogTest, FailedChangesAreNamedAndTheListShowsTheTable) {
    // Written with the ordinary files. The failing ones come in afterwards, so the table to be
    // changed is sound and holds two payers.
    test::AppendPayers({test::SamplePayer("ООО Альфа"), test::SamplePayer("ЗАО Бета")});
    FailingFiles files(0);
    // Declared after `files`, so the table is destroyed before the files it works through.
    DbfTable failing(files);
    ASSERT_FALSE(failing.OpenTable(kPayerTableName, 0));
    PayerListDialog dialog(failing, SelectedPayerIndex());
    const std::string before = ReadFileBytes(kPayerTableName);

    std::vector<QString> warnings;
    const auto keepWarning = [&](QMessageBox* box) {
        warnings.push_back(box->text());
        box->close();
    };
    OnNextModal([](QWidget* edit) {
        Type(edit->findChild<QLineEdit*>("nameEdit"), Text("ООО Гамма"));
        Click<QPushButton>(edit, "enterButton");
    });
    // Queued after the step for the entry dialog and so runs after it. As long as no warning is on
    // top it keeps asking, and it catches the box that follows the failed append.
    OnModalBox(QMessageBox::Warning, keepWarning);
    dialog.NewPayer();
    // The new name must not stay in the list, as no record stands behind it.
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;");
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);

    OnNextModal([](QWidget* box) { Answer(box, "Да"); });
    OnModalBox(QMessageBox::Warning, keepWarning);
    dialog.DeletePayer();
    EXPECT_EQ(test::ShownNames(dialog), "ООО Альфа;ЗАО Бета;");
    EXPECT_EQ(dialog.SelectedPosition(), 0);

    // Stops the test here if a warning is missing, because the checks below index both.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_TRUE(warnings[0].startsWith(Text("Плательщик не добавлен")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].startsWith(Text("Плательщик не удалён"))) << warnings[1].toStdString();
    for (const QString& warning : warnings) {
        EXPECT_TRUE(warning.contains(Text("«attr/yb_clt.dbf»"))) << warning.toStdString();
    }
}

TEST_F(PayerDialogTest, TypographicCharactersBecomePlainAsTypedOrPastedAndNothingIsLost) {
    PayerEditDialog edit{PayerRecord{}};
    edit.show();
    QLineEdit* name = edit.FieldEdit(0);
    Type(name, Text("ООО «Ромашка»"));
    EXPECT_EQ(name->text(), Text("ООО \"Ромашка\""));
    Type(name, Text(" и К"));
    EXPECT_EQ(name->text(), Text("ООО \"Ромашка\" и К"));

    struct Case {
        const char* typed;
        const char* shown;
    };
    // The dots are the case where the text grows: one typed character becomes three. In the other
    // cases a character is replaced by exactly one.
    const Case cases[] = {
        {"„Бета“ ”", "\"Бета\" \""},
        {"‘Гамма’", "'Гамма'"},
        {"Тверь – Москва — Псков", "Тверь - Москва - Псков"},
        {"и т. д…", "и т. д..."},
        {"ООО\u00A0Альфа", "ООО Альфа"},
    };
    QLineEdit* address = edit.FieldEdit(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        address->clear();
        Type(address, Text(c.typed));
        EXPECT_EQ(address->text(), Text(c.shown));
        // Pasted whole, at the cursor, with the text after it kept.
        address->setText("[]");
        // Puts the cursor between the brackets, so the paste has text on both sides.
        address->setCursorPosition(1);
        QGuiApplication::clipboard()->setText(Text(c.typed));
        QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(address->text(), "[" + Text(c.shown) + "]");
        // Counted in shown characters, not pasted ones. "и т. д…" is 7 characters long and shows
        // as 9, so the cursor ends at 10.
        EXPECT_EQ(address->cursorPosition(), 1 + Text(c.shown).size());
    }
    EXPECT_TRUE(edit.findChildren<QMessageBox*>().isEmpty());

    // No step is queued for a question: the number fields are empty and there is nothing to object
    // to, so the call returns at once.
    edit.EnterPayer();
    EXPECT_EQ(edit.result(), PayerEditDialog::kPayerEntered);
    EXPECT_EQ(edit.Entered().fields[0], test::Ansi("ООО \"Ромашка\" и К"));
}

TEST_F(PayerDialogTest, RefusedCharacterShowsAHintBesideTheFieldAndKeepsTheFocus) {
    PayerEditDialog edit{PayerRecord{}};
    edit.show();
    QLineEdit* name = edit.FieldEdit(0);
    name->setFocus();
    // `named` is the last character refused. "Ђорђе" loses two letters, and the hint has to name
    // the second; the face counts as one character though it takes two units.
    const struct {
        const char* typed;
        const char* shown;
        const char* named;
    } cases[] = {
        {"Цена €5", "Цена 5", "«€»"},
        {"Ok 😀!", "Ok !", "«😀»"},
        {"Ђорђе", "оре", "«ђ»"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        name->clear();
        Type(name, Text(c.typed));
        // Pending events run before the hint is read. In these cases an accepted character is
        // typed right after the refused one, and the hint must still name the refused one.
        QCoreApplication::processEvents();
        EXPECT_EQ(name->text(), Text(c.shown));
        const QString hint = edit.FieldHint(0)->text();
        EXPECT_TRUE(hint.contains(Text(c.named))) << hint.toStdString();
        EXPECT_FALSE(hint.contains("CP")) << hint.toStdString();
        EXPECT_EQ(edit.focusWidget(), name);
        // The entry dialog itself is the modal window on top, so no message box has come up over
        // it.
        EXPECT_EQ(QApplication::activeModalWidget(), &edit);
    }
    // A paste keeps what the table holds and names what it dropped.
    name->clear();
    QGuiApplication::clipboard()->setText(Text("ООО «Ромашка» €"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Only the refused sign is dropped. The blank before it stays, and the name ends with it.
    EXPECT_EQ(name->text(), Text("ООО \"Ромашка\" "));
    EXPECT_TRUE(edit.FieldHint(0)->text().contains(Text("«€»")));
    EXPECT_TRUE(edit.FieldHint(1)->text().isEmpty());
    // The next accepted character clears the hint.
    Type(name, "A");
    EXPECT_TRUE(edit.FieldHint(0)->text().isEmpty());
    EXPECT_TRUE(edit.findChildren<QMessageBox*>().isEmpty());
}

TEST_F(PayerDialogTest, EditorsTakeTheFieldLengthLessOneAndAFullFieldSaysSo) {
    PayerRecord buffers;
    buffers.fields[2] = std::string(20, '7');
    PayerEditDialog edit(buffers);
    edit.show();
    // A value too long for its editor is cut as the dialog is filled: 20 digits become 15.
    EXPECT_EQ(edit.FieldEdit(2)->text(), QString(15, '7'));
    // The phone's room is said beside it from the start; a full field only once typed into.
    EXPECT_EQ(edit.FieldHint(2)->text(), Text("Не больше 15 знаков."));
    std::vector<int> rows;
    // Row positions before the hints change, to be compared once the longest hint has been shown.
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) rows.push_back(edit.FieldEdit(k)->y());
    Type(edit.FieldEdit(2), "8");
    EXPECT_EQ(edit.FieldEdit(2)->text(), QString(15, '7'));
    EXPECT_TRUE(edit.FieldHint(2)->text().contains("15"))
        << edit.FieldHint(2)->text().toStdString();
    EXPECT_EQ(edit.FieldEdit(3)->maxLength(), 20);
    EXPECT_EQ(edit.FieldEdit(7)->maxLength(), 61);

    QLineEdit* account = edit.FieldEdit(3);
    // Nineteen digits leave room for one, so there is no hint yet. The twentieth is accepted and
    // brings the remark that the field is full; the one after it is refused and the hint names the
    // limit. Deleting a digit clears it.
    Type(account, QString(19, '4'));
    EXPECT_TRUE(edit.FieldHint(3)->text().isEmpty());
    Type(account, "4");
    EXPECT_TRUE(edit.FieldHint(3)->text().contains(Text("заполнено")));
    Type(account, "5");
    EXPECT_EQ(account->text(), QString(20, '4'));
    EXPECT_TRUE(edit.FieldHint(3)->text().contains("20"));
    QTest::keyClick(account, Qt::Key_Backspace);
    EXPECT_TRUE(edit.FieldHint(3)->text().isEmpty());
    // The longest hint, a refusal, moves no row.
    Type(edit.FieldEdit(0), Text("€"));
    // Lets the refusal appear and the layout settle before the rows are measured again.
    QApplication::processEvents();
    ASSERT_TRUE(edit.FieldHint(0)->text().contains(Text("«€»")));
    std::vector<int> after;
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) after.push_back(edit.FieldEdit(k)->y());
    EXPECT_EQ(after, rows);
}

TEST_F(PayerDialogTest, EnterMovesThroughTheFieldsThenToEnterWhichStores) {
    PayerEditDialog edit{PayerRecord{}};
    edit.show();
    edit.FieldEdit(0)->setFocus();
    // Starts at 1 because the focus is on field 0 already: nine presses reach the last of the ten
    // fields.
    for (std::size_t k = 1; k < kPayerFieldCount; ++k) {
        QTest::keyClick(edit.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(edit.focusWidget(), edit.FieldEdit(k)) << k;
    }
    QTest::keyClick(edit.focusWidget(), Qt::Key_Return);
    auto* enter = edit.findChild<QPushButton*>("enterButton");
    EXPECT_EQ(edit.focusWidget(), enter);
    // Enter on the last field only moved the focus to the button. Nothing is stored until Enter is
    // pressed there.
    EXPECT_EQ(edit.result(), 0);

    // The tab order: the ten fields, "Ввести", "Отменить".
    std::vector<QString> order;
    QWidget* widget = edit.FieldEdit(0);
    for (int i = 0; i < 12; ++i) {
        order.push_back(widget->objectName());
        // Always moves on by at least one widget and passes over those that Tab does not stop at,
        // such as labels. The focus chain is a ring, so the search ends at the latest where it
        // began.
        do {
            widget = widget->nextInFocusChain();
        } while ((widget->focusPolicy() & Qt::TabFocus) == 0);
    }
    const std::vector<QString> expected = {"nameEdit",        "addressEdit", "phoneEdit",
                                           "accountEdit",     "bankEdit",    "bankLine2Edit",
                                           "bankLine3Edit",   "innEdit",     "bikEdit",
                                           "corrAccountEdit", "enterButton", "cancelButton"};
    EXPECT_EQ(order, expected);

    QTest::keyClick(enter, Qt::Key_Return);
    EXPECT_EQ(edit.result(), PayerEditDialog::kPayerEntered);
}

TEST_F(PayerDialogTest, EnterChecksTheBankDetailsAndOffersToFixOrStore) {
    PayerRecord payer = test::SamplePayer("ООО Альфа");
    // The weights 2, 4, 10, 3, 5, 9, 4, 6, 8 over the first nine digits give 267, and 267 mod 11
    // is 3, not 4.
    payer.fields[7] = "7707083894";  // the last check digit is wrong
    PayerEditDialog edit(payer);
    edit.show();

    QString question;
    OnNextModal([&](QWidget* box) { Answer(box, "Исправить", &question); });
    edit.EnterPayer();
    EXPECT_TRUE(question.contains(Text("ИНН: контрольная цифра"))) << question.toStdString();
    // Choosing to fix leaves the dialog open without a result and puts the focus on the field in
    // question, number 7.
    EXPECT_EQ(edit.result(), 0);
    EXPECT_TRUE(edit.isVisible());
    EXPECT_EQ(edit.focusWidget(), edit.FieldEdit(7));

    OnNextModal([&](QWidget* box) { Answer(box, "Сохранить так"); });
    edit.EnterPayer();
    EXPECT_EQ(edit.result(), PayerEditDialog::kPayerEntered);
    // Stored as typed, wrong digit included: the check only asks and corrects nothing.
    EXPECT_EQ(edit.Entered(), payer);

    // Right numbers, or none, are stored without a question.
    for (const PayerRecord& right : {test::SamplePayer("ООО Альфа"), PayerRecord{}}) {
        // No answer is queued here. A question would block EnterPayer, so its plain return shows
        // that none was asked.
        PayerEditDialog fine(right);
        fine.EnterPayer();
        EXPECT_EQ(fine.result(), PayerEditDialog::kPayerEntered);
    }
}

TEST_F(PayerDialogTest, TableOfAnotherStructureIsListedButNotEdited) {
    test::WriteTableOfAnotherStructure();
    ASSERT_FALSE(PreparePayerTable(table_));
    const std::string before = ReadFileBytes(kPayerTableName);

    PayerListDialog dialog(table_, SelectedPayerIndex());
    EXPECT_EQ(test::ShownNames(dialog), "Ivanov;");
    // The three actions that open the entry dialog. Each must show a message instead and leave the
    // file unchanged to the byte.
    for (const auto action :
         {&PayerListDialog::EditPayer, &PayerListDialog::NewPayer, &PayerListDialog::CopyPayer}) {
        QString shown;
        OnNextModal([&](QWidget* box) {
            shown = qobject_cast<QMessageBox*>(box)->text();
            box->close();
        });
        (dialog.*action)();
        EXPECT_TRUE(shown.contains(Text("другой структуры"))) << shown.toStdString();
        EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
    }
}

// A table large enough that the payers sought lie far apart.
class PayerSearchDialogTest : public PayerDialogTest {
  protected:
    static constexpr std::int32_t kCount = 3000;
    static constexpr std::int32_t kMiddle = kCount / 2;

    // The base set-up comes first, for the directory and the index. The names are numbered by
    // position, which lets a test tell from a name where its record lies.
    void SetUp() override {
        PayerDialogTest::SetUp();
        std::vector<PayerRecord> payers;
        for (std::int32_t n = 0; n < kCount; ++n) {
            payers.push_back(test::SamplePayer("ЗАО Поставщик " + std::to_string(n)));
        }
        // Three records lose their numbered names: 0, 1500 and 2999. That puts the names sought at
        // the start, the middle and the end, and no "Поставщик 2999" exists.
        payers[0].fields[0] = test::Ansi("\"Ромашка\"");
        payers[kMiddle].fields[0] = test::Ansi("ООО Лютик и Сыновья");
        payers[kCount - 1].fields[0] = test::Ansi("ИП Ёжиков Qwerty");
        test::AppendPayers(payers);
        ASSERT_FALSE(PreparePayerTable(table_));
        // Held by pointer because the dialog can be built only once the table is prepared, and so
        // that a test can destroy it early.
        dialog_ = std::make_unique<PayerListDialog>(table_, SelectedPayerIndex());
        dialog_->show();
    }

    // Clears first, so each search starts from the full list and narrows it key by key.
    void Search(std::string_view typed) {
        dialog_->SearchLine()->clear();
        Type(dialog_->SearchLine(), Text(typed));
    }

    // Belongs to the derived fixture, so it is destroyed before table_ in the base.
    std::unique_ptr<PayerListDialog> dialog_;
};

TEST_F(PayerSearchDialogTest, EachKeystrokeNarrowsToTheNamesHoldingTheTextInEitherCase) {
    struct Case {
        const char* typed;
        std::int32_t record;
        const char* names;
    };
    // `record` is the place in the table, or -1 when nothing matches. Typographic quotes typed
    // into the search find the plain ones in the name. "поставщик 1234" matches one payer, as no
    // number has more than four digits.
    const Case cases[] = {
        {"РОМАШ", 0, "\"Ромашка\";"},
        {"«ромаШКА»", 0, "\"Ромашка\";"},
        {"лютик И с", kMiddle, "ООО Лютик и Сыновья;"},
        {"ООО ЛЮТИК", kMiddle, "ООО Лютик и Сыновья;"},
        {"ёЖИКОВ qWERTY", kCount - 1, "ИП Ёжиков Qwerty;"},
        {"поставщик 2999", -1, ""},
        {"поставщик 1234", 1234, "ЗАО Поставщик 1234;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Search(c.typed);
        EXPECT_EQ(test::ShownNames(*dialog_), c.names);
        EXPECT_EQ(dialog_->SelectedPosition(), c.record);
        EXPECT_EQ(ActsOnASelection(*dialog_), c.record >= 0);
    }
    // The first keystroke already narrows: only two names hold "ё" or "Ё".
    Search("ё");
    EXPECT_EQ(dialog_->Names().rowCount(), 1);
    // Every name in the table holds this letter in one case or the other, so nothing is filtered
    // out.
    Search("о");
    EXPECT_EQ(dialog_->Names().rowCount(), kCount);

    Search("лютик");
    QTest::keyClick(dialog_->SearchLine(), Qt::Key_Return);
    EXPECT_EQ(dialog_->result(), PayerListDialog::kPayerChosen);
    // The chosen payer is in row 0 of the narrowed list, but the index must be 1500, its place in
    // the table.
    EXPECT_EQ(SelectedPayerIndex(), kMiddle);
}

TEST_F(PayerSearchDialogTest, ArrowsMoveTheHighlightAndEscapeClearsTheSearchThenCloses) {
    // Matches 12, then 120 to 129 and 1200 to 1299, in table order. That is why one press of Down
    // goes from 12 to 120.
    Search("поставщик 12");
    EXPECT_EQ(dialog_->SelectedPosition(), 12);
    QTest::keyClick(dialog_->SearchLine(), Qt::Key_Down);
    EXPECT_EQ(dialog_->SelectedPosition(), 120);
    // With text in the search line Escape only brings back the full list; the next press, on an
    // empty line, closes the dialog.
    QTest::keyClick(dialog_->SearchLine(), Qt::Key_Escape);
    EXPECT_TRUE(dialog_->SearchLine()->text().isEmpty());
    EXPECT_EQ(dialog_->Names().rowCount(), kCount);
    EXPECT_TRUE(dialog_->isVisible());
    QTest::keyClick(dialog_->SearchLine(), Qt::Key_Escape);
    EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(PayerSearchDialogTest, ButtonsActOnTheShownPayerWhereverItLies) {
    Search("лютик");
    OnNextModal([](QWidget* edit) {
        EXPECT_EQ(edit->findChild<QLineEdit*>("nameEdit")->text(), Text("ООО Лютик и Сыновья"));
        Click<QPushButton>(edit, "cancelButton");
    });
    dialog_->EditPayer();

    // A new name the search no longer matches: the search is cleared to keep it in view.
    OnNextModal([](QWidget* edit) {
        auto* name = edit->findChild<QLineEdit*>("nameEdit");
        name->setText(Text("ООО Лютик-2"));
        Click<QPushButton>(edit, "enterButton");
    });
    // The name is found by "сыновья", a word the new name does not hold.
    Search("сыновья");
    dialog_->EditPayer();
    EXPECT_EQ(dialog_->SelectedPosition(), kMiddle);
    EXPECT_TRUE(dialog_->SearchLine()->text().isEmpty());

    Search("ёжиков");
    QString question;
    OnNextModal([&](QWidget* box) { Answer(box, "Да", &question); });
    dialog_->DeletePayer();
    EXPECT_EQ(question, Text("Удалить плательщика «ИП Ёжиков Qwerty»?"));
    // The only match is gone, and here the search stays, so the list shows nothing although the
    // table still has payers.
    EXPECT_EQ(test::ShownNames(*dialog_), "");
    // Ends the dialog before the table is read back from disk.
    dialog_.reset();

    const std::vector<PayerRecord> payers = test::ReadPayers();
    ASSERT_EQ(payers.size(), std::size_t{kCount - 1});
    EXPECT_EQ(payers[kMiddle].fields[0], test::Ansi("ООО Лютик-2"));
    // Record 1501 still follows the edited one, so the edit replaced a record in place. The last
    // is now 2998: the deletion took record 2999 and not the one in row 0 of the table.
    EXPECT_EQ(payers[kMiddle + 1].fields[0], test::Ansi("ЗАО Поставщик 1501"));
    EXPECT_EQ(payers.back().fields[0], test::Ansi("ЗАО Поставщик 2998"));
}

}  // namespace
}  // namespace pko
