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
    const char* put = nullptr;  // payerName, when not the name's first 42 characters
    std::size_t shortLength = 0;  // 0: nameLength
};

TEST(PutPayerIntoOrderTest, FillsTheNameAndBothReceiptLines) {
    const ChoiceCase cases[] = {
        // Spaces at positions 7 and 12 of 20 characters: the head ends with the second.
        {"split at the last blank", "Фирма1 ООО2 Ромашка1", "Фирма1 ООО2 ", "Ромашка1", 20},
        // 19 characters fit the line of 20 whole.
        {"fits whole", "Фирма1 ООО2 Ромашка", "Фирма1 ООО2 Ромашка", "", 19},
        // The legal form written short makes it fit.
        {"longer than 42", "Общество с ограниченной ответственностью Ромашка и партнёры",
         "ООО Ромашка и ", "партнёры", 59, "ООО Ромашка и партнёры", 22},
        {"short form, still cut",
         "Индивидуальный предприниматель Константинопольский Александр Вячеславович",
         "ИП ", "Константинопольский Александр ", 73,
         "ИП Константинопольский Александр Вячеславо", 45},
        {"any case, whole words only",
         "ПУБЛИЧНОЕ АКЦИОНЕРНОЕ ОБЩЕСТВО Акционерное общество2 Банк Тверь-Москва",
         "ПАО Акционерное ", "общество2 Банк Тверь-Москв", 70,
         "ПАО Акционерное общество2 Банк Тверь-Москв", 43},
        // Only a name that does not fit is touched.
        {"fits with its long form", "Акционерное общество Альфа", "Акционерное ",
         "общество Альфа", 26},
        {"no blank: cut hard", "ОченьДлинноеНазваниеБезПробелов", "ОченьДлинноеНазвани",
         "еБезПробелов", 31},
        {"padded with blanks by another program", "ООО Альфа     ", "ООО Альфа     ", "", 9},
        // Stored on several lines: the words stay apart on the order's one line.
        {"on two lines", "ООО Ромашка\r\nфилиал", "ООО Ромашка филиал", "", 18,
         "ООО Ромашка филиал"},
        {"lines ended by LF, by CR and empty", "ООО\nРомашка\r\r\nфилиал", "ООО Ромашка филиал", "",
         18, "ООО Ромашка филиал"},
        {"empty", "", "", "", 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        OrderRecord order;
        order.basisLine1 = "keep";
        const PutPayerName put = PutPayerIntoOrder(order, test::Ansi(c.payerName));
        EXPECT_EQ(put.nameLength, c.nameLength);
        EXPECT_EQ(put.shortLength, c.shortLength ? c.shortLength : c.nameLength);
        EXPECT_EQ(order.payerName.View(), c.put ? test::Ansi(c.put)
                                                : test::Ansi(c.payerName).substr(0, 42));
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
    PutPayerName nameLength;
    ASSERT_FALSE(TakePayer(table, 1, order, nameLength));
    EXPECT_EQ(order.payerName.View(), test::Ansi("ЗАО Бета"));
    EXPECT_EQ(nameLength.nameLength, 8u);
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
