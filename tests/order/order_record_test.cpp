#include "order/order_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pko {
namespace {

// The order file format, row by row, with a setter that reaches each member by its own name,
// so a member declared out of place or with the wrong capacity shows up in the image.
struct FieldRow {
    std::string_view name;
    std::size_t offset;
    std::size_t capacity;
    void (*assign)(OrderRecord&, std::string_view);
};

#define ROW(field, offset, capacity)                                                       \
    {                                                                                      \
#field, offset, capacity, [](OrderRecord & r, std::string_view v) { r.field = v; } \
    }

const std::vector<FieldRow> kFormat = {
    ROW(orgNameLine1, 0, 36),
    ROW(orgNameLine2, 37, 42),
    ROW(receiptOrgName, 80, 34),
    ROW(subdivision, 115, 55),
    ROW(okpoCode, 171, 15),
    ROW(subdivisionCode, 187, 15),
    ROW(docNumber, 203, 15),
    ROW(receiptDocNumber, 219, 15),
    ROW(docDate, 235, 15),
    ROW(receiptDay, 251, 2),
    ROW(receiptMonthYear, 254, 20),
    ROW(debitLine1, 275, 6),
    ROW(debitLine2, 282, 6),
    ROW(unitCodeLine1, 289, 10),
    ROW(unitCodeLine2, 300, 10),
    ROW(corrAccountLine1, 311, 9),
    ROW(corrAccountLine2, 321, 9),
    ROW(analyticCodeLine1, 331, 8),
    ROW(analyticCodeLine2, 340, 8),
    ROW(amountText, 349, 15),
    ROW(purposeCodeLine1, 365, 10),
    ROW(purposeCodeLine2, 376, 10),
    ROW(creditBlankLine1, 387, 3),
    ROW(creditBlankLine2, 391, 3),
    ROW(lastColumnLine1, 395, 2),
    ROW(lastColumnLine2, 398, 2),
    ROW(payerName, 401, 42),
    ROW(receiptPayerLine1, 444, 24),
    ROW(receiptPayerLine2, 469, 34),
    ROW(basisLine1, 504, 45),
    ROW(basisLine2, 550, 52),
    ROW(receiptBasisLine1, 603, 25),
    ROW(receiptBasisLine2, 629, 34),
    ROW(receiptBasisLine3, 664, 34),
    ROW(receiptBasisLine4, 699, 34),
    ROW(amountWordsLine1, 734, 52),
    ROW(amountWordsLine2, 787, 45),
    ROW(receiptWordsLine1, 833, 30),
    ROW(receiptWordsLine2, 864, 30),
    ROW(receiptWordsLine3, 895, 13),
    ROW(receiptRubles, 909, 14),
    ROW(kopecks, 924, 2),
    ROW(receiptKopecks, 927, 2),
    ROW(receiptWordsKopecks, 930, 2),
    ROW(including, 933, 57),
    ROW(receiptIncluding, 991, 22),
    ROW(attachment, 1014, 58),
    ROW(chiefAccountantName, 1073, 19),
    ROW(cashierName, 1093, 19),
    ROW(headerSpare1, 1113, 19),
    ROW(headerSpare2, 1133, 30),
    ROW(stampDay, 1164, 2),
    ROW(stampMonthYear, 1167, 20),
    ROW(receiptChiefLine, 1188, 23),
    ROW(receiptChiefAccountant, 1212, 17),
    ROW(receiptCashier, 1230, 17),
};

#undef ROW

TEST(OrderRecordTest, EveryFieldLiesAtItsOffsetWithItsCapacity) {
    ASSERT_EQ(kFormat.size(), kOrderFieldCount);
    for (std::size_t i = 0; i < kFormat.size(); ++i) {
        const FieldRow& row = kFormat[i];
        SCOPED_TRACE(std::string(row.name));
        const char marker = static_cast<char>(0x80 + i);
        OrderRecord record{};
        row.assign(record, std::string(255, marker));
        const OrderImage image = record.ToImage();

        // The value is cut to the capacity, and nothing spills into a neighbour.
        std::string expected(OrderRecord::kImageSize, '\0');
        expected[row.offset] = static_cast<char>(row.capacity);
        expected.replace(row.offset + 1, row.capacity, row.capacity, marker);
        EXPECT_EQ(std::string(image.begin(), image.end()), expected);

        EXPECT_EQ(kOrderFieldLayout[i].name, row.name);
        EXPECT_EQ(kOrderFieldLayout[i].offset, row.offset);
        EXPECT_EQ(kOrderFieldLayout[i].capacity, row.capacity);
    }
    EXPECT_EQ(kFormat.back().offset + kFormat.back().capacity + 1, OrderRecord::kImageSize);
}

// Every field filled with a text of its own, as long as it may be, with high bytes and NULs.
OrderRecord FilledRecord(char seed) {
    OrderRecord record{};
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) {
        std::string text(kOrderFieldLayout[i].capacity, '\0');
        for (std::size_t k = 0; k < text.size(); ++k) {
            text[k] = static_cast<char>(seed + static_cast<char>(i * 7 + k));
        }
        record.AssignField(i, text);
    }
    return record;
}

TEST(OrderRecordTest, ImageRoundTripsEveryField) {
    const OrderRecord original = FilledRecord('\xC0');
    OrderRecord copy = FilledRecord('a');
    copy.okpoCode = "1";
    copy.FromImage(original.ToImage());
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) {
        EXPECT_EQ(copy.FieldText(i), original.FieldText(i)) << kOrderFieldLayout[i].name;
    }
    EXPECT_EQ(copy.ToImage(), original.ToImage());
}

TEST(OrderRecordTest, ShorterValuesLeaveZerosInTheImage) {
    OrderRecord record = FilledRecord('x');
    record.orgNameLine1 = "AB";
    record.okpoCode = std::string(40, '7');
    const OrderImage image = record.ToImage();
    EXPECT_EQ(std::string(image.data(), 4), std::string("\x02"
                                                        "AB\0",
                                                        4));
    EXPECT_EQ(std::string(image.data() + 4, 33), std::string(33, '\0'));
    EXPECT_EQ(record.okpoCode, std::string(15, '7'));
}

TEST(OrderRecordTest, ClearEmptiesEveryField) {
    OrderRecord record = FilledRecord('q');
    record.Clear();
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) {
        EXPECT_EQ(record.FieldText(i), "") << kOrderFieldLayout[i].name;
    }
    EXPECT_EQ(record.ToImage(), OrderImage{});
    record.payerName = "new";
    EXPECT_EQ(record.payerName, "new");
}

TEST(OrderRecordTest, LengthByteAboveCapacityReadsOnlyTheFieldsOwnBytes) {
    struct Case {
        std::string_view field;
        unsigned char lengthByte;
        std::size_t expectedLength;
    };
    const Case cases[] = {
        {"orgNameLine1", 255, 36},  // would otherwise run into orgNameLine2
        {"orgNameLine1", 37, 36},    {"orgNameLine1", 36, 36}, {"receiptDay", 3, 2},
        {"receiptCashier", 255, 17},  // the last field: would run past the image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.lengthByte));
        const std::size_t index = OrderFieldIndex(c.field);
        const OrderFieldLayout& layout = kOrderFieldLayout[index];
        OrderImage image;
        image.fill('z');
        image[layout.offset] = static_cast<char>(c.lengthByte);
        OrderRecord record{};
        record.FromImage(image);
        EXPECT_EQ(record.FieldText(index), std::string(c.expectedLength, 'z'));
    }
}

TEST(OrderRecordTest, IndexOutsideTheFieldsReadsEmptyAndAssignsNothing) {
    OrderRecord record = FilledRecord('k');
    const OrderImage before = record.ToImage();
    record.AssignField(kOrderFieldCount, "text");
    EXPECT_EQ(record.FieldText(kOrderFieldCount), "");
    EXPECT_EQ(record.ToImage(), before);
}

}  // namespace
}  // namespace pko
