#include "app/start_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <string_view>
#include <vector>

#include "file_bytes.h"
#include "order/order_files.h"
#include "sample_order.h"
#include "words/amount_entry.h"

namespace pko {
namespace {

using test::SampleOrder;
using test::WriteFileBytes;

// The names of the fields whose texts differ, so a failure says which.
std::vector<std::string_view> FieldsThatDiffer(const OrderRecord& a, const OrderRecord& b) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) {
        if (a.FieldText(i) != b.FieldText(i)) names.push_back(kOrderFieldLayout[i].name);
    }
    return names;
}

// The sample order with its words and digits spoiled, so a test sees whether they were
// recomputed from the amount text.
OrderRecord SpoiledSample() {
    OrderRecord record = SampleOrder();
    record.amountWordsLine1 = "stale words";
    record.receiptRubles = "999";
    record.kopecks = "99";
    return record;
}

// No amount, so no kopecks either: every field is empty.
TEST(StartOrder, WithoutLastOrderTheAmountFieldsHoldTheEmptyAmount) {
    const StartOrder start = LoadStartOrder(std::nullopt);
    ASSERT_TRUE(start.error.isEmpty());
    OrderRecord expected;
    expected.Clear();
    EXPECT_THAT(FieldsThatDiffer(start.record, expected), testing::IsEmpty());
}

TEST(StartOrder, LastOrderComesBackWithItsAmountFieldsRecomputed) {
    ASSERT_FALSE(WriteOrderFile(kLastOrderFileName, SpoiledSample()));
    const StartOrder start = LoadStartOrder(std::nullopt);
    ASSERT_TRUE(start.error.isEmpty());

    OrderRecord expected = SpoiledSample();
    ApplyAmountText(expected, expected.amountText.Str());
    EXPECT_THAT(FieldsThatDiffer(start.record, expected), testing::IsEmpty());
    EXPECT_EQ(start.record.payerName, SampleOrder().payerName.View());
    EXPECT_NE(start.record.amountWordsLine1.View(), "stale words");
}

// A FIFO in place of the last order must not hold the start: the window opens empty.
TEST(StartOrder, LastOrderThatIsAFifoGivesAnEmptyOrder) {
    std::filesystem::remove(kLastOrderFileName);
    ASSERT_EQ(::mkfifo(kLastOrderFileName, 0600), 0);
    const StartOrder start = LoadStartOrder(std::nullopt);
    std::filesystem::remove(kLastOrderFileName);
    EXPECT_TRUE(start.error.isEmpty());
    OrderRecord empty;
    empty.Clear();
    ApplyAmountText(empty, "");
    EXPECT_THAT(FieldsThatDiffer(start.record, empty), testing::IsEmpty());
}

TEST(StartOrder, GivenOrderFileIsTakenAsStoredWithoutTheLastOrder) {
    ASSERT_FALSE(WriteOrderFile(kLastOrderFileName, OrderRecord{}));
    ASSERT_FALSE(WriteOrderFile("given.zet", SpoiledSample()));
    const StartOrder start = LoadStartOrder("given.zet");
    ASSERT_TRUE(start.error.isEmpty());
    EXPECT_THAT(FieldsThatDiffer(start.record, SpoiledSample()), testing::IsEmpty());
}

TEST(StartOrder, UnreadableGivenOrderFileNamesTheFileAndTheReason) {
    WriteFileBytes("short.zet", std::string(1247, '\0'));
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"missing.zet", "файл не найден"}, Case{"short.zet", "короче"}}) {
        const QString error = LoadStartOrder(c.file).error;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

}  // namespace
}  // namespace pko
