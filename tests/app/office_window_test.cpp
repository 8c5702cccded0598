// The window with the office setting, on a database of the test's own on the build's private
// server, beside another desk that the test plays through the office's own operations.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/office_desk.h"
#include "app/order_window.h"
#include "files/office_link.h"
#include "journal/journal_dialog.h"
#include "journal/journal_model.h"
#include "modal_steps.h"
#include "office/office_register.h"
#include "office_test_server.h"
#include "order/order_files.h"
#include "sample_order.h"
#include "text/qt_text.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

OrderRecord Numbered(const char* number) {
    OrderRecord order = test::SampleOrder();
    order.docNumber = number;
    order.receiptDocNumber = number;
    order.docDate = "22.12.2026";
    return order;
}

QString MessageText(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    EXPECT_NE(box, nullptr);
    return box ? box->text() : QString();
}

void Press(QWidget* modal, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    test::PressButton(box, text);
}

class OfficeWindowTest : public testing::Test {
  protected:
    void TearDown() override {
        window_.reset();
        unsetenv("PKO_DATABASE");
    }

    void Start(const std::string& connection, const OrderRecord& order) {
        setenv("PKO_DATABASE", connection.c_str(), 1);
        window_ = std::make_unique<OrderWindow>(order, AppearanceSettings{});
        window_->SetClock([] { return CalendarDate{2026, 12, 22}; });
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        ASSERT_NE(window_->Office(), nullptr);
    }

    // The save dialog answers `file` in "po".
    void SaveInto(const char* file) {
        OrderFilePrompts prompts;
        prompts.chooseFile = [file](QWidget*, OrderFileDialog, const QString&) {
            return QDir::current().absoluteFilePath(QString::fromUtf8(file));
        };
        window_->OrderFiles() = OrderFileCommands(prompts);
        window_->OrderFiles().UseRegister(window_->Office()->Register());
    }

    // The other desk records `order` as saved in its own folder.
    void RecordElsewhere(const OrderRecord& order, const char* file) {
        RecordedOrder recorded;
        const OfficeResult result = other_.Run([&](OfficeConnection& connection) {
            return RecordOrder(connection, order, std::string("/elsewhere/po/") + file, recorded);
        });
        ASSERT_TRUE(result.Ok()) << OfficeMessage(result);
    }

    QString Number() const { return QStringFromCp1251(window_->Record().docNumber.View()); }

    test::OfficeTestDatabase database_;
    OfficeLink other_{{database_.Connection(), "test"}};
    std::unique_ptr<OrderWindow> window_;
};

// "Новый ордер" follows every desk's numbers; a number another desk takes before "Сохранить"
// gives way to the next free one on the screen too (a step that Ctrl+Z takes back); the
// journal lists both desks' orders and opens the other desk's from the register.
TEST_F(OfficeWindowTest, NumbersComeFromTheServerAndATakenOneGivesWayToTheNextFree) {
    other_.SetDesk("касса 2");
    RecordElsewhere(Numbered("41"), "41.zet");
    Start(database_.Connection(), Numbered("3"));
    window_->RunCommand(kNewOrderCommand);
    EXPECT_EQ(Number(), QStringLiteral("42"));

    RecordElsewhere(Numbered("42"), "42.zet");
    SaveInto("po/ПКО-42 от 22.12.2026.zet");
    test::ModalSteps steps;
    QString question;
    steps.Then([&question](QWidget* modal) {
        question = MessageText(modal);
        Press(modal, QStringLiteral("Да"));
    });
    window_->RunCommand(kSaveCommand);
    EXPECT_TRUE(question.contains(QStringLiteral("Сохранить ордер под № 43?")))
        << question.toStdString();
    EXPECT_EQ(Number(), QStringLiteral("43"));
    EXPECT_EQ(QStringFromCp1251(window_->Record().receiptDocNumber.View()), QStringLiteral("43"));
    OrderRecord written;
    ASSERT_FALSE(ReadOrderFile("po/ПКО-43 от 22.12.2026.zet", written));
    EXPECT_EQ(written.docNumber.Str(), "43");
    window_->History().Stack().undo();
    EXPECT_EQ(Number(), QStringLiteral("42"));
    window_->History().Stack().redo();
    EXPECT_EQ(Number(), QStringLiteral("43"));

    steps.Then([](QWidget* modal) {
        auto* journal = dynamic_cast<JournalDialog*>(modal);
        ASSERT_NE(journal, nullptr);
        const QAbstractItemModel* orders = journal->Orders()->model();
        ASSERT_EQ(orders->rowCount(), 3);
        EXPECT_TRUE(orders->index(0, JournalModel::kSavedBy)
                        .data()
                        .toString()
                        .startsWith(QStringLiteral("касса 2")));
        journal->OpenRow(1);  // the other desk's 42: no file of it here
    });
    window_->RunCommand(kJournalCommand);
    EXPECT_EQ(steps.Seen(), 2);
    EXPECT_EQ(Number(), QStringLiteral("42"));
    EXPECT_TRUE(window_->OrderFiles().LastFile().isEmpty()) << "from the register, no file";

    // This desk's own 43 opens from its file, so saving it again replaces its record.
    steps.Then([](QWidget* modal) { dynamic_cast<JournalDialog*>(modal)->OpenRow(2); });
    window_->RunCommand(kJournalCommand);
    EXPECT_EQ(Number(), QStringLiteral("43"));
    EXPECT_EQ(window_->OrderFiles().LastFile(),
              QDir::current().absoluteFilePath(QStringLiteral("po/ПКО-43 от 22.12.2026.zet")));
}

// A row another organisation recorded under the path of this desk's own file of the same
// number and date opens from the register, not as this desk's order.
TEST_F(OfficeWindowTest, ARowOfAnotherOrganisationNeverOpensThisDesksFileOfTheSameName) {
    fs::create_directory("po");
    OrderRecord mine = Numbered("5");
    mine.orgNameLine1 = "Alpha";
    ASSERT_FALSE(WriteOrderFile("po/5.zet", mine));
    OrderRecord theirs = Numbered("5");
    theirs.orgNameLine1 = "Beta";
    RecordedOrder recorded;
    const OfficeResult result = other_.Run([&](OfficeConnection& connection) {
        return RecordOrder(connection, theirs, fs::absolute("po/5.zet").string(), recorded);
    });
    ASSERT_TRUE(result.Ok()) << OfficeMessage(result);
    Start(database_.Connection(), Numbered("1"));

    test::ModalSteps steps;
    steps.Then([](QWidget* modal) { dynamic_cast<JournalDialog*>(modal)->OpenRow(0); });
    window_->RunCommand(kJournalCommand);
    EXPECT_EQ(window_->Record().orgNameLine1.View(), "Beta");
    EXPECT_TRUE(window_->OrderFiles().LastFile().isEmpty()) << "from the register, no file";
}

// With the server away the cashier is told, with the server's reason, and goes on: the number
// comes from the order on the screen and "Сохранить" writes the file.
TEST_F(OfficeWindowTest, AServerAwayIsToldAndTheOrderIsStillNumberedAndSaved) {
    Start("host=/nonexistent-pko-sockets dbname=x user=postgres", Numbered("7"));
    test::ModalSteps steps;
    QString told;
    steps.Then([&told](QWidget* modal) {
        told = MessageText(modal);
        qobject_cast<QMessageBox*>(modal)->accept();
    });
    window_->RunCommand(kNewOrderCommand);
    EXPECT_TRUE(told.contains(QStringLiteral("Номер нового ордера не взят с сервера")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("/nonexistent-pko-sockets"))) << told.toStdString();
    EXPECT_EQ(Number(), QStringLiteral("8"));

    SaveInto("po/8.zet");
    steps.Then([&told](QWidget* modal) {
        told = MessageText(modal);
        qobject_cast<QMessageBox*>(modal)->accept();
    });
    window_->RunCommand(kSaveCommand);
    EXPECT_TRUE(told.contains(QStringLiteral("Ордер не записан на сервер"))) << told.toStdString();
    EXPECT_TRUE(fs::exists("po/8.zet"));
    EXPECT_EQ(Number(), QStringLiteral("8"));
}

}  // namespace
}  // namespace pko
