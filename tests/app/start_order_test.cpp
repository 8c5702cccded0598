#include "app/start_order.h"

#include <gtest/gtest.h>

#include <string>

#include "file_bytes.h"
#include "order/order_files.h"
#include "sample_order.h"
#include "words/amount_entry.h"

namespace pko {
namespace {

using test::SampleOrder;
using test::WriteFileBytes;

std::string ImageOf(const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    return {image.begin(), image.end()};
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

TEST(StartOrder, WithoutLastOrderTheAmountFieldsHoldTheEmptyAmount) {
    const StartOrder start = LoadStartOrder(std::nullopt);
    ASSERT_TRUE(start.error.isEmpty());
    OrderRecord expected;
    expected.Clear();
    expected.kopecks = "00";
    expected.receiptKopecks = "00";
    expected.receiptWordsKopecks = "00";
    EXPECT_EQ(ImageOf(start.record), ImageOf(expected));
}

TEST(StartOrder, LastOrderComesBackWithItsAmountFieldsRecomputed) {
    ASSERT_FALSE(WriteOrderFile(kLastOrderFile, SpoiledSample()));
    const StartOrder start = LoadStartOrder(std::nullopt);
    ASSERT_TRUE(start.error.isEmpty());

    OrderRecord expected = SpoiledSample();
    ApplyAmountText(expected, expected.amountText.Str());
    EXPECT_EQ(ImageOf(start.record), ImageOf(expected));
    EXPECT_EQ(start.record.payerName, SampleOrder().payerName.View());
    EXPECT_NE(start.record.amountWordsLine1, "stale words");
}

TEST(StartOrder, GivenOrderFileIsTakenAsStoredWithoutTheLastOrder) {
    ASSERT_FALSE(WriteOrderFile(kLastOrderFile, OrderRecord{}));
    ASSERT_FALSE(WriteOrderFile("given.zet", SpoiledSample()));
    const StartOrder start = LoadStartOrder("given.zet");
    ASSERT_TRUE(start.error.isEmpty());
    EXPECT_EQ(ImageOf(start.record), ImageOf(SpoiledSample()));
}

TEST(StartOrder, UnreadableGivenOrderFileNamesTheFileAndTheReason) {
    WriteFileBytes("short.zet", std::string(1247, '\0'));
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"missing.zet", "No such file"}, Case{"short.zet", "короче"}}) {
        const QString error = LoadStartOrder(c.file).error;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.file))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
    }
}

}  // namespace
}  // namespace pko
