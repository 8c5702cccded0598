#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "order/order_record.h"
#include "payer_fixture.h"
#include "payers/payer_choice.h"
#include "payers/payer_command.h"
#include "payers/payer_edit_dialog.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_table.h"
#include "text/code_pages.h"

namespace pko {
namespace {

using test::ReadFileBytes;
namespace fs = std::filesystem;

constexpr std::size_t kFirstRecord = 354;
constexpr std::size_t kRecordLength = 608;

// Runs `step` from the event loop of the modal window that is on top once it is shown.
void OnNextModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, [step = std::move(step)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            ADD_FAILURE() << "no modal window";
            return;
        }
        step(modal);
    });
}

template <typename Button>
void Click(QWidget* dialog, const char* name) {
    auto* button = dialog->findChild<Button*>(name);
    ASSERT_NE(button, nullptr) << name;
    button->click();
}

QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// Types `text` key by key; QTest's own typing knows only ASCII.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

class PayerDialogTest : public test::PayerDirectoryTest {
  protected:
    void SetUp() override {
        test::PayerDirectoryTest::SetUp();
        SelectedPayerIndex() = 0;
        // A step that fails to end its dialog must not hang the run.
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            ADD_FAILURE() << "a dialog was left open";
            while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        watchdog_.start(20000);
    }

    // The three payers every test starts from, in a prepared table open in slot 0.
    void OpenThreePayers() {
        test::AppendPayers({test::SamplePayer("ООО Альфа"), test::SamplePayer("ЗАО Бета"),
                            test::SamplePayer("ИП Гамма")});
        ASSERT_FALSE(PreparePayerTable(table_));
    }

    std::string Names(const QListWidget& list) {
        std::string names;
        for (int row = 0; row < list.count(); ++row) {
            names += list.item(row)->text().toStdString() + ";";
        }
        return names;
    }

    DbfTable table_;
    QTimer watchdog_;
};

TEST_F(PayerDialogTest, FirstRunListsAnEmptyNewTableAndChooseWithNothingSelectedStaysOpen) {
    OrderRecord order;
    order.payerName = "before";
    bool stillOpen = false;
    OnNextModal([&](QWidget* dialog) {
        auto* list = qobject_cast<PayerListDialog*>(dialog);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->List()->count(), 0);
        EXPECT_EQ(list->SelectedPosition(), -1);
        Click<QPushButton>(dialog, "chooseButton");
        QTest::keyClick(list->List(), Qt::Key_Return);
        stillOpen = dialog->isVisible();
        Click<QPushButton>(dialog, "cancelButton");
    });
    EXPECT_FALSE(PayerCommand(nullptr, order));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(order.payerName.View(), "before");
    EXPECT_EQ(fs::file_size(kPayerTableName), 355u);
    EXPECT_TRUE(fs::exists(kPayerStructureFile));
    EXPECT_FALSE(fs::exists(kPayerBackupName));
}

TEST_F(PayerDialogTest, ChoosingPutsThePayerIntoTheOrderByButtonEnterOrDoubleClick) {
    test::AppendPayers(
        {test::SamplePayer("ООО Альфа"), test::SamplePayer("Фирма1 ООО2 Ромашка и сыновья")});
    const std::function<void(QListWidget*, QWidget*)> ways[] = {
        [](QListWidget*, QWidget* dialog) { Click<QPushButton>(dialog, "chooseButton"); },
        [](QListWidget* list, QWidget*) { QTest::keyClick(list, Qt::Key_Return); },
        [](QListWidget* list, QWidget*) {
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->item(1)).center());
        },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        OrderRecord order;
        OnNextModal([&](QWidget* dialog) {
            auto* list = qobject_cast<PayerListDialog*>(dialog)->List();
            EXPECT_EQ(list->currentRow(), 0);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
            ways[way](list, dialog);
        });
        EXPECT_TRUE(PayerCommand(nullptr, order));
        EXPECT_EQ(SelectedPayerIndex(), 1);
        EXPECT_EQ(order.payerName.View(), test::Ansi("Фирма1 ООО2 Ромашка и сыновья"));
        EXPECT_EQ(order.receiptPayerLine1.View(), test::Ansi("Фирма1 ООО2 "));
        EXPECT_EQ(order.receiptPayerLine2.View(), test::Ansi("Ромашка и сыновья"));
    }
}

TEST_F(PayerDialogTest, CancelEscapeAndCloseLeaveTheOrder) {
    test::AppendPayers({test::SamplePayer("ООО Альфа")});
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* dialog) { Click<QPushButton>(dialog, "cancelButton"); },
        [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); },
        [](QWidget* dialog) { dialog->close(); },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        OrderRecord order;
        OnNextModal(ways[way]);
        EXPECT_FALSE(PayerCommand(nullptr, order));
        EXPECT_TRUE(order.payerName.Empty());
    }
}

TEST_F(PayerDialogTest, EnteredEditReplacesTheRecordAndTheEntryCancelledChangesNothing) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    dialog.List()->setCurrentRow(1);
    const std::string before = ReadFileBytes(kPayerTableName);

    OnNextModal([](QWidget* edit) {
        auto* name = edit->findChild<QLineEdit*>("nameEdit");
        EXPECT_EQ(name->text(), Text("ЗАО Бета"));
        name->setText("X");
        Click<QPushButton>(edit, "cancelButton");
    });
    dialog.EditPayer();
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
    EXPECT_EQ(Names(*dialog.List()), "ООО Альфа;ЗАО Бета;ИП Гамма;");

    OnNextModal([](QWidget* edit) {
        auto* name = edit->findChild<QLineEdit*>("nameEdit");
        name->clear();
        Type(name, Text("ЗАО Б"));
        Click<QPushButton>(edit, "enterButton");
    });
    dialog.EditPayer();
    EXPECT_EQ(Names(*dialog.List()), "ООО Альфа;ЗАО Б;ИП Гамма;");
    EXPECT_EQ(dialog.SelectedPosition(), 1);
    EXPECT_EQ(SelectedPayerIndex(), 1);

    const std::string after = ReadFileBytes(kPayerTableName);
    ASSERT_EQ(after.size(), before.size());
    const std::size_t record1 = kFirstRecord + kRecordLength;
    // The shorter name leaves no trace of the longer one; the rest is as it was.
    EXPECT_EQ(after.substr(record1 + 1, 65),
              AnsiToOemText(test::Ansi("ЗАО Б")).text + std::string(60, '\0'));
    EXPECT_EQ(after.substr(record1 + 66), before.substr(record1 + 66));
    EXPECT_EQ(after.substr(0, record1 + 1), before.substr(0, record1 + 1));
}

TEST_F(PayerDialogTest, NewStartsFromTheLastPayerAndIsRemovedAgainUnlessEntered) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    const std::string before = ReadFileBytes(kPayerTableName);

    OnNextModal([](QWidget* edit) {
        EXPECT_EQ(edit->findChild<QLineEdit*>("nameEdit")->text(), Text("ИП Гамма"));
        Click<QPushButton>(edit, "cancelButton");
    });
    dialog.NewPayer();
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
    EXPECT_EQ(Names(*dialog.List()), "ООО Альфа;ЗАО Бета;ИП Гамма;");
    EXPECT_EQ(dialog.SelectedPosition(), 2);

    OnNextModal([](QWidget* edit) {
        edit->findChild<QLineEdit*>("nameEdit")->setText(Text("ООО Дельта"));
        Click<QPushButton>(edit, "enterButton");
    });
    dialog.NewPayer();
    EXPECT_EQ(Names(*dialog.List()), "ООО Альфа;ЗАО Бета;ИП Гамма;ООО Дельта;");
    EXPECT_EQ(dialog.SelectedPosition(), 3);
    dialog.CancelPayerList();

    const std::vector<PayerRecord> payers = test::ReadPayers();
    ASSERT_EQ(payers.size(), 4u);
    PayerRecord expected = test::SamplePayer("ООО Дельта");
    EXPECT_EQ(payers[3], expected);
}

TEST_F(PayerDialogTest, DeletingTheFirstSelectsNothingAndTheLastSelectsTheNewLast) {
    OpenThreePayers();
    PayerListDialog dialog(table_, SelectedPayerIndex());
    dialog.DeletePayer();
    EXPECT_EQ(Names(*dialog.List()), "ЗАО Бета;ИП Гамма;");
    EXPECT_EQ(dialog.SelectedPosition(), -1);
    EXPECT_EQ(SelectedPayerIndex(), 0);

    dialog.List()->setCurrentRow(1);
    dialog.DeletePayer();
    EXPECT_EQ(Names(*dialog.List()), "ЗАО Бета;");
    EXPECT_EQ(dialog.SelectedPosition(), 0);
    EXPECT_EQ(fs::file_size(kPayerTableName), kFirstRecord + kRecordLength + 1);
    EXPECT_EQ(test::ReadPayers(), std::vector<PayerRecord>{test::SamplePayer("ЗАО Бета")});
}

TEST_F(PayerDialogTest, EditorsTakeTheFieldLengthLessOneAndRefuseWhatTheTableCannotHold) {
    PayerRecord buffers;
    buffers.fields[2] = std::string(20, '7');
    PayerEditDialog edit(buffers);
    edit.show();
    EXPECT_EQ(edit.FieldEdit(2)->text(), QString(15, '7'));
    EXPECT_EQ(edit.FieldEdit(3)->maxLength(), 20);
    EXPECT_EQ(edit.FieldEdit(7)->maxLength(), 61);

    QLineEdit* name = edit.FieldEdit(0);
    Type(name, Text("ООО «Ромашка»"));
    EXPECT_EQ(name->text(), Text("ООО Ромашка"));
    // One message for each of the two quotes, each naming its character.
    const QList<QMessageBox*> boxes = edit.findChildren<QMessageBox*>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0]->text().startsWith(Text("Знака ««»"))) << boxes[0]->text().toStdString();
    EXPECT_TRUE(boxes[1]->text().startsWith(Text("Знака «»»"))) << boxes[1]->text().toStdString();
    for (QMessageBox* box : boxes) box->close();

    edit.EnterPayer();
    EXPECT_EQ(edit.result(), PayerEditDialog::kPayerEntered);
    EXPECT_EQ(edit.Entered().fields[0], test::Ansi("ООО Ромашка"));
    EXPECT_EQ(edit.Entered().fields[2], std::string(15, '7'));
}

TEST_F(PayerDialogTest, TableOfAnotherStructureIsListedButNotEdited) {
    fs::create_directory("attr");
    test::WriteFileBytes("fields.ini", "NAME        ,010,000,C,___\r\n");
    ASSERT_FALSE(table_.CreateTable(kPayerTableName, "fields.ini", 0));
    table_.SetField(0, 1, "Ivanov");
    ASSERT_FALSE(table_.WriteRecord(0, 0));
    table_.SetRecordCount(0, 1);
    ASSERT_FALSE(table_.UpdateHeader(0));
    table_.CloseTable(0);
    ASSERT_FALSE(PreparePayerTable(table_));
    const std::string before = ReadFileBytes(kPayerTableName);

    PayerListDialog dialog(table_, SelectedPayerIndex());
    EXPECT_EQ(Names(*dialog.List()), "Ivanov;");
    for (const auto action : {&PayerListDialog::EditPayer, &PayerListDialog::NewPayer}) {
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

}  // namespace
}  // namespace pko
