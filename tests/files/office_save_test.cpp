// "Сохранить" over the office's register on the build's private server: two
// desks on one database of the test's own, each saving into a folder of its own.
#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "files/office_link.h"
#include "files/office_order_register.h"
#include "files/order_file_commands.h"
#include "office/office_register.h"
#include "office_test_server.h"
#include "order/order_files.h"
#include "sample_order.h"
#include "text/code_pages.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

QString Absolute(const char* file) { return QDir::current().absoluteFilePath(file); }

OrderRecord Order(const char* number, const char* amount = "100") {
    OrderRecord order = test::SampleOrder();
    order.docNumber = number;
    order.receiptDocNumber = number;
    order.docDate = "24.12.2026";
    order.amountText = amount;
    return order;
}

// One desk: its link to the server, its register and its commands, with scripted prompts.
struct Desk {
    Desk(const std::string& connection, const char* name) : link({connection, "test"}) {
        link.SetDesk(name);
        commands.UseRegister(numbers);
    }

    OrderFilePrompts Prompts() {
        return {[this](QWidget*, OrderFileDialog, const QString& start) {
                    proposed.push_back(start);
                    const QString answer = answers.empty() ? QString() : answers.front();
                    if (!answers.empty()) answers.erase(answers.begin());
                    return answer;
                },
                [this](QWidget*, const QString&, const QString& message) {
                    failures.push_back(message);
                },
                [this](QWidget*, const QString&, const QString& question) {
                    questions.push_back(question);
                    return yes;
                }};
    }

    OfficeLink link;
    OfficeOrderRegister numbers{link};
    std::vector<QString> answers;
    std::vector<QString> proposed;
    std::vector<QString> failures;
    std::vector<QString> questions;
    bool yes = false;
    OrderFileCommands commands{Prompts()};
};

class OfficeSaveTest : public testing::Test {
  protected:
    void SetUp() override {
        fs::remove_all("po");
        fs::remove_all("a");
        fs::create_directory("a");
    }

    // The register's orders as the journal lists them: "number/amount/file name/desk;" each.
    std::string Register() {
        std::vector<OfficeJournalRow> rows;
        const OfficeResult read = here_.link.Run(
            [&](OfficeConnection& connection) { return ReadOfficeJournal(connection, rows); });
        EXPECT_TRUE(read.Ok()) << OfficeMessage(read);
        std::string listed;
        for (const OfficeJournalRow& row : rows) {
            listed += row.number + "/" + row.amount + "/" + fs::path(row.file).filename().string() +
                      "/" + row.savedBy + ";";
        }
        return listed;
    }

    test::OfficeTestDatabase database_;
    Desk here_{database_.Connection(), "касса 1"};
    Desk there_{database_.Connection(), "касса 2"};
};

// A number the other desk recorded meanwhile is refused by the server; "Да" takes the next
// free one, for the order and for the proposed file name, "Нет" saves nothing.
TEST_F(OfficeSaveTest, ANumberTakenElsewhereIsRefusedAndTheNextFreeOneOffered) {
    there_.answers = {Absolute("a/ПКО-5 от 24.12.2026.zet")};
    ASSERT_TRUE(there_.commands.Save(nullptr, Order("5")));
    ASSERT_TRUE(there_.failures.empty()) << there_.failures.front().toStdString();

    here_.answers = {Absolute("po/ПКО-5 от 24.12.2026.zet")};
    here_.yes = false;
    EXPECT_FALSE(here_.commands.Save(nullptr, Order("5")));
    EXPECT_FALSE(fs::exists("po/ПКО-5 от 24.12.2026.zet"));
    ASSERT_EQ(here_.questions.size(), 1U);
    EXPECT_TRUE(here_.questions[0].contains(QStringLiteral("Сохранить ордер под № 6?")))
        << here_.questions[0].toStdString();
    EXPECT_EQ(Register(), "5/100/ПКО-5 от 24.12.2026.zet/касса 2;");

    here_.answers = {Absolute("po/ПКО-5 от 24.12.2026.zet")};
    here_.yes = true;
    ASSERT_TRUE(here_.commands.Save(nullptr, Order("5")));
    EXPECT_FALSE(fs::exists("po/ПКО-5 от 24.12.2026.zet"));
    OrderRecord written;
    ASSERT_FALSE(ReadOrderFile("po/ПКО-6 от 24.12.2026.zet", written));
    EXPECT_EQ(written.docNumber.Str(), "6");
    EXPECT_EQ(written.receiptDocNumber.Str(), "6");
    const std::optional<OrderRecord> renumbered = here_.commands.TakeRenumbered();
    ASSERT_TRUE(renumbered);
    EXPECT_EQ(renumbered->ToImage(), written.ToImage());
    EXPECT_EQ(Register(),
              "5/100/ПКО-5 от 24.12.2026.zet/касса 2;6/100/ПКО-6 от 24.12.2026.zet/касса 1;");
    EXPECT_TRUE(here_.failures.empty());
}

// Saving the order again from its file replaces its record and asks nothing; a second file
// of the same number on the same desk is another order, and is refused.
TEST_F(OfficeSaveTest, SavingAgainFromItsFileReplacesTheRecord) {
    here_.answers = {Absolute("po/ПКО-7 от 24.12.2026.zet"), Absolute("po/ПКО-7 от 24.12.2026.zet"),
                     Absolute("po/copy.zet")};
    ASSERT_TRUE(here_.commands.Save(nullptr, Order("7", "100")));
    ASSERT_TRUE(here_.commands.Save(nullptr, Order("7", "250,50")));
    EXPECT_TRUE(here_.questions.empty());
    EXPECT_EQ(Register(), "7/250,50/ПКО-7 от 24.12.2026.zet/касса 1;");

    EXPECT_FALSE(here_.commands.Save(nullptr, Order("7", "300")));
    ASSERT_EQ(here_.questions.size(), 1U);
    EXPECT_FALSE(fs::exists("po/copy.zet"));
}

// With the server away the file is written all the same and the message says how the order
// reaches the server; opening the file and saving it again once it is back records it.
TEST_F(OfficeSaveTest, AServerAwayLeavesTheFileAndSavingAgainLaterRecordsIt) {
    Desk away("host=/nonexistent-pko-sockets dbname=x user=postgres", "касса 1");
    away.answers = {Absolute("po/ПКО-8 от 24.12.2026.zet")};
    ASSERT_TRUE(away.commands.Save(nullptr, Order("8")));
    ASSERT_EQ(away.failures.size(), 1U);
    const std::string told = away.failures[0].toStdString();
    EXPECT_NE(told.find("Ордер не записан на сервер"), std::string::npos) << told;
    EXPECT_NE(told.find("/nonexistent-pko-sockets"), std::string::npos) << told;
    EXPECT_NE(told.find("«ПКО-8 от 24.12.2026.zet»"), std::string::npos) << told;
    EXPECT_NE(told.find("сохраните его снова"), std::string::npos) << told;
    EXPECT_TRUE(fs::exists("po/ПКО-8 от 24.12.2026.zet"));
    EXPECT_EQ(Register(), "");

    here_.answers = {Absolute("po/ПКО-8 от 24.12.2026.zet")};
    const std::optional<OrderRecord> opened =
        here_.commands.OpenFile(nullptr, Absolute("po/ПКО-8 от 24.12.2026.zet"));
    ASSERT_TRUE(opened);
    ASSERT_TRUE(here_.commands.Save(nullptr, *opened));
    EXPECT_EQ(Register(), "8/100/ПКО-8 от 24.12.2026.zet/касса 1;");
    EXPECT_TRUE(here_.failures.empty());
}

// "Новый ордер" numbers from every desk's orders of the organisation, not this folder's.
TEST_F(OfficeSaveTest, TheHighestNumberIsTheRegistersOfTheOrganisation) {
    EXPECT_FALSE(here_.numbers.HighestNumberOfYear(Order("1"), 2026).number);
    there_.answers = {Absolute("a/12.zet")};
    ASSERT_TRUE(there_.commands.Save(nullptr, Order("0012")));
    OrderRecord otherFirm = Order("40");
    otherFirm.orgNameLine1 = "Другая фирма";
    there_.answers = {Absolute("a/40.zet")};
    ASSERT_TRUE(there_.commands.Save(nullptr, otherFirm));

    const HighestNumber highest = here_.numbers.HighestNumberOfYear(Order("1"), 2026);
    ASSERT_FALSE(highest.failure);
    ASSERT_TRUE(highest.number);
    EXPECT_EQ(highest.number->value, 12U);
    EXPECT_EQ(highest.number->width, 4U);
    EXPECT_FALSE(here_.numbers.HighestNumberOfYear(Order("1"), 2025).number);

    Desk away("host=/nonexistent-pko-sockets dbname=x user=postgres", "касса 1");
    const HighestNumber unknown = away.numbers.HighestNumberOfYear(Order("1"), 2026);
    ASSERT_TRUE(unknown.failure);
    EXPECT_NE(unknown.failure->find("Номер нового ордера не взят с сервера"), std::string::npos);
}

}  // namespace
}  // namespace pko
