#include "payers/payer_choice.h"

#include <gtest/gtest.h>

#include "payer_fixture.h"

namespace pko {
namespace {

struct ChoiceCase {
    const char* name;
    const char* payerName;
    const char* line1;
    const char* line2;
    std::size_t nameLength;  // what the order was given, blanks at the end not counted
};

TEST(PutPayerIntoOrderTest, FillsTheNameAndBothReceiptLines) {
    const ChoiceCase cases[] = {
        // Spaces at positions 7 and 12 of 20 characters: the head ends with the second.
        {"split at the last blank", "Фирма1 ООО2 Ромашка1", "Фирма1 ООО2 ", "Ромашка1", 20},
        // 19 characters fit the line of 20 whole.
        {"fits whole", "Фирма1 ООО2 Ромашка", "Фирма1 ООО2 Ромашка", "", 19},
        {"longer than 42", "Общество с ограниченной ответственностью Ромашка и партнёры",
         "Общество с ", "ограниченной ответственностью ", 59},
        {"no blank: cut hard", "ОченьДлинноеНазваниеБезПробелов", "ОченьДлинноеНазвани",
         "еБезПробелов", 31},
        {"padded with blanks by another program", "ООО Альфа     ", "ООО Альфа     ", "", 9},
        {"empty", "", "", "", 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrderRecord order;
        order.basisLine1 = "keep";
        EXPECT_EQ(PutPayerIntoOrder(order, test::Ansi(c.payerName)), c.nameLength);
        EXPECT_EQ(order.payerName.View(), test::Ansi(c.payerName).substr(0, 42));
        EXPECT_EQ(order.receiptPayerLine1.View(), test::Ansi(c.line1));
        EXPECT_EQ(order.receiptPayerLine2.View(), test::Ansi(c.line2));
        EXPECT_EQ(order.basisLine1.View(), "keep");
    }
}

class TakePayerTest : public test::PayerDirectoryTest {};

TEST_F(TakePayerTest, TakesTheRecordAtTheIndexAndRefusesOthers) {
    test::AppendPayers({test::SamplePayer("ООО Альфа"), test::SamplePayer("ЗАО Бета")});
    DbfTable table;
    OrderRecord order;
    std::size_t nameLength = 0;
    ASSERT_FALSE(TakePayer(table, 1, order, nameLength));
    EXPECT_EQ(order.payerName.View(), test::Ansi("ЗАО Бета"));
    EXPECT_EQ(nameLength, 8u);
    EXPECT_FALSE(table.IsOpen(0));

    for (const std::int32_t index : {-1, 2}) {
        OrderRecord untouched;
        EXPECT_TRUE(TakePayer(table, index, untouched, nameLength)) << index;
        EXPECT_TRUE(untouched.payerName.Empty());
        EXPECT_TRUE(untouched.receiptPayerLine1.Empty());
    }
}

}  // namespace
}  // namespace pko
