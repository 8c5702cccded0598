#include "office/office_register.h"

#include <gtest/gtest.h>

#include "office/office_import.h"
#include "office_fixture.h"
#include "office_test_server.h"

namespace pko {
namespace {

const std::string kAlpha = "\xCE\xCE\xCE \xC0\xEB\xFC\xF4\xE0";  // "ООО Альфа"

class OfficeRegister : public ::testing::Test {
  protected:
    test::OfficeTestDatabase database_;
    std::unique_ptr<OfficeConnection> office_ = test::OpenOffice(database_);
    std::unique_ptr<OfficeConnection> otherDesk_ = [this] {
        auto desk = test::OpenOffice(database_);
        if (desk) desk->SetDesk("kassa2@desk2");
        return desk;
    }();
};

TEST_F(OfficeRegister, TheOrganisationIsItsNameLinesWithBlanksMadeOne) {
    OrderRecord order;
    order.orgNameLine1 = "  \xCE\xCE\xCE   ";
    order.orgNameLine2 = "\t\xC0\xEB\xFC\xF4\xE0 ";
    EXPECT_EQ(OrderOrganisation(order), kAlpha);
    EXPECT_EQ(OrderOrganisation(OrderRecord{}), "");
}

TEST_F(OfficeRegister, ANumberTakenByAnotherDeskIsRefusedWithTheNextFree) {
    ASSERT_TRUE(office_ && otherDesk_);
    std::optional<OrderNumber> highest = OrderNumber{};
    ASSERT_TRUE(HighestOfficeNumber(*office_, kAlpha, 2026, highest).Ok());
    EXPECT_FALSE(highest);

    RecordedOrder recorded;
    ASSERT_TRUE(RecordOrder(*office_, test::NumberedOrder("0099"), "po/99.zet", recorded).Ok());
    ASSERT_TRUE(
        RecordOrder(*office_, test::NumberedOrder("7", "03.01.2026"), "po/7.zet", recorded).Ok());
    // Another year and another organisation number on their own.
    ASSERT_TRUE(
        RecordOrder(*otherDesk_, test::NumberedOrder("0099", "31.12.2025"), "a.zet", recorded)
            .Ok());
    OrderRecord beta = test::NumberedOrder("500");
    beta.orgNameLine1 = "Beta";
    ASSERT_TRUE(RecordOrder(*otherDesk_, beta, "b.zet", recorded).Ok());
    ASSERT_TRUE(HighestOfficeNumber(*office_, kAlpha, 2026, highest).Ok());
    ASSERT_TRUE(highest);
    EXPECT_EQ(highest->value, 99u);
    EXPECT_EQ(highest->width, 4u);

    const OfficeResult taken =
        RecordOrder(*otherDesk_, test::NumberedOrder("99"), "mine.zet", recorded);
    EXPECT_EQ(FaultOf(taken), OfficeFault::kNumberTaken);
    ASSERT_TRUE(recorded.nextFree);
    EXPECT_EQ(FormatOrderNumber(*recorded.nextFree), "0100");
    EXPECT_NE(recorded.holder.find("po/99.zet"), std::string::npos) << recorded.holder;
    EXPECT_NE(OfficeMessage(taken).find("Следующий свободный номер — 0100"), std::string::npos)
        << OfficeMessage(taken);

    std::vector<OfficeJournalRow> journal;
    ASSERT_TRUE(ReadOfficeJournal(*office_, journal).Ok());
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(OfficeRegister, SavingTheSameFileAgainReplacesItsOrder) {
    ASSERT_TRUE(office_ && otherDesk_);
    RecordedOrder first;
    ASSERT_TRUE(RecordOrder(*office_, test::NumberedOrder("5"), "po/5.zet", first).Ok());
    OrderRecord changed = test::NumberedOrder("6");
    changed.amountText = "300";
    RecordedOrder again;
    ASSERT_TRUE(RecordOrder(*office_, changed, "po/5.zet", again).Ok());
    EXPECT_TRUE(again.replaced);
    EXPECT_EQ(again.id, first.id);
    // The same file name on another desk is another order.
    RecordedOrder other;
    ASSERT_TRUE(RecordOrder(*otherDesk_, test::NumberedOrder("5"), "po/5.zet", other).Ok());
    EXPECT_FALSE(other.replaced);

    OrderRecord read;
    ASSERT_TRUE(ReadRecordedOrder(*office_, first.id, read).Ok());
    EXPECT_EQ(read.ToImage(), changed.ToImage());
    std::vector<OfficeJournalRow> journal;
    ASSERT_TRUE(ReadOfficeJournal(*office_, journal).Ok());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].number, "5");
    EXPECT_EQ(journal[1].kopecks, 30000);
}

TEST_F(OfficeRegister, TheJournalListsEveryDesksOrdersSortedAsTheFoldersJournal) {
    ASSERT_TRUE(office_ && otherDesk_);
    OrderRecord image = test::NumberedOrder("10", "02.01.2026");
    image.attachment = std::string("\x01\x00\xFF\x98", 4);
    const struct {
        OfficeConnection* desk;
        OrderRecord order;
        const char* file;
    } saves[] = {
        {office_.get(), image, "c.zet"},
        {otherDesk_.get(), test::NumberedOrder("9", "02.01.2026"), "b.zet"},
        {office_.get(), test::NumberedOrder("41/\xEA", "01.01.2026"), "d.zet"},  // "41/к"
        {otherDesk_.get(), test::NumberedOrder("41/\xEA", "01.01.2026"), "e.zet"},
        {office_.get(), test::NumberedOrder("1", "\xE2\xF7\xE5\xF0\xE0"), "a.zet"},  // "вчера"
    };
    for (const auto& save : saves) {
        RecordedOrder recorded;
        ASSERT_TRUE(RecordOrder(*save.desk, save.order, save.file, recorded).Ok()) << save.file;
    }
    std::vector<OfficeJournalRow> journal;
    ASSERT_TRUE(ReadOfficeJournal(*office_, journal).Ok());
    std::vector<std::string> files;
    for (const OfficeJournalRow& row : journal) files.push_back(row.file);
    EXPECT_EQ(files, (std::vector<std::string>{"d.zet", "e.zet", "b.zet", "c.zet", "a.zet"}));
    const OfficeJournalRow& row = journal[3];
    EXPECT_EQ(row.organisation, kAlpha);
    EXPECT_EQ(row.number, "10");
    EXPECT_EQ(row.date, "02.01.2026");
    EXPECT_EQ(row.payer, "\xC8\xE2\xE0\xED\xEE\xE2");
    EXPECT_EQ(row.amount, "12,5");
    EXPECT_EQ(row.kopecks, 1250);
    EXPECT_EQ(row.basis, "\xEE\xEF\xEB\xE0\xF2\xE0 \xF1\xF7\xE5\xF2\xE0 7");
    EXPECT_EQ(row.parsedDate, (CalendarDate{2026, 1, 2}));
    EXPECT_EQ(row.savedBy, office_->Desk());
    EXPECT_EQ(journal[2].savedBy, "kassa2@desk2");
    EXPECT_EQ(row.savedAt.size(), std::string("24.12.2026 23:59:59").size()) << row.savedAt;
    OrderRecord read;
    ASSERT_TRUE(ReadRecordedOrder(*office_, row.id, read).Ok());
    EXPECT_EQ(read.ToImage(), image.ToImage());
}

TEST_F(OfficeRegister, MovingAFolderInSkipsNumbersHeldAndNamesThem) {
    ASSERT_TRUE(office_ && otherDesk_);
    RecordedOrder recorded;
    ASSERT_TRUE(RecordOrder(*otherDesk_, test::NumberedOrder("2"), "kept.zet", recorded).Ok());
    OfficePayer held;
    ASSERT_TRUE(InsertPayer(*office_, test::NumberedPayer(1), held).Ok());
    const std::vector<OfficePayerFields> payers = {test::NumberedPayer(1), test::NumberedPayer(2),
                                                   test::NumberedPayer(2)};
    const std::vector<FolderOrder> orders = {
        {"1.zet", test::NumberedOrder("1")},
        {"2.zet", test::NumberedOrder("2")},         // held by the other desk
        {"1-copy.zet", test::NumberedOrder("001")},  // the same number as 1.zet
        {"x.zet", test::NumberedOrder("")},          // numbers nothing
    };
    OfficeImportReport report;
    ASSERT_TRUE(ImportFolder(*office_, payers, orders, report).Ok());
    EXPECT_EQ(report.payersAdded, 2u);
    EXPECT_EQ(report.payersSkipped, 1u);
    EXPECT_EQ(report.ordersAdded, 2u);
    ASSERT_EQ(report.skipped.size(), 2u);
    EXPECT_NE(report.skipped[0].find("«2.zet»"), std::string::npos) << report.skipped[0];
    EXPECT_NE(report.skipped[0].find("kept.zet"), std::string::npos) << report.skipped[0];
    EXPECT_NE(report.skipped[1].find("«1-copy.zet»"), std::string::npos) << report.skipped[1];
    EXPECT_NE(report.skipped[1].find("«1.zet»"), std::string::npos) << report.skipped[1];

    // Moving the same folder in again adds no order; the payers are held whole now.
    ASSERT_TRUE(ImportFolder(*office_, payers, orders, report).Ok());
    EXPECT_EQ(report.payersAdded, 0u);
    EXPECT_EQ(report.ordersAdded, 0u);
    EXPECT_EQ(report.skipped.size(), orders.size());
    std::vector<OfficeJournalRow> journal;
    ASSERT_TRUE(ReadOfficeJournal(*office_, journal).Ok());
    EXPECT_EQ(journal.size(), 3u);
}

// A database whose administrator set the older escape output of binary data still gives the
// order back as it was saved, not as a damaged one.
TEST_F(OfficeRegister, AnOrderReadsBackWhateverTheDatabasesBinaryOutput) {
    database_.Execute("ALTER DATABASE \"" + database_.Name() + "\" SET bytea_output = escape");
    const std::unique_ptr<OfficeConnection> desk = test::OpenOffice(database_);
    ASSERT_TRUE(desk);
    OrderRecord saved = test::NumberedOrder("12");
    saved.amountText = "1\\5";  // a backslash, which the escape form doubles
    RecordedOrder recorded;
    ASSERT_TRUE(RecordOrder(*desk, saved, "po/12.zet", recorded).Ok());
    OrderRecord read;
    const OfficeResult result = ReadRecordedOrder(*desk, recorded.id, read);
    ASSERT_TRUE(result.Ok()) << OfficeMessage(result);
    EXPECT_EQ(read.amountText.View(), saved.amountText.View());
    EXPECT_EQ(read.docNumber.View(), "12");
}

}  // namespace
}  // namespace pko
