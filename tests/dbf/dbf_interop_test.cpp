/*
 * Writes a table with DbfTable and has the separate dbfread reader list it, to show that other
 * programs understand the file. The expected listing grows along with the table: a count, the
 * field names, then one line with the name of each record.
 */
#include <gtest/gtest.h>

#include <string>

#include "dbf/dbf_table.h"
#include "dbfread.h"
#include "tests/dbf/dbf_fixtures.h"

namespace pko {
namespace {

using test::Cp866;

TEST(InteropTest, DebianReaderReadsOurTable) {
    DbfTable table;
    table.SetStructureFile("cli.ini");
    ASSERT_EQ(table.CreateTableFromList("yb_clt.dbf", test::PayerStructureLines()), std::nullopt);
    ASSERT_EQ(table.OpenTable("yb_clt.dbf", 0), std::nullopt);
    const char* const names[] = {"ООО \"Ромашка\"", "Иванов Пётр Сидорович", "", "АО ЭЁЯ №1",
                                 "ИП Щукин Ъ. Ь."};
    std::string expected =
        "5\nПокупатель|Адрес|Телефон|Расчет_счет|Банк|Банк|Банк|ИНН_покуп."
        "|Код_ОКОНХ|Код_ОКПО";
    for (std::int32_t k = 0; k < 5; ++k) {
        const std::string name = names[k];
        table.SetField(0, 1, Cp866(name));
        table.SetField(0, 2, Cp866("г. Москва"));
        ASSERT_EQ(table.WriteRecord(0, k), std::nullopt);
        table.SetRecordCount(0, static_cast<std::uint32_t>(k + 1));
        ASSERT_EQ(table.UpdateHeader(0), std::nullopt);
        expected += "\n" + name;
    }
    // Removes record 2, the one with the empty name, so the records after it move up.
    ASSERT_EQ(table.DeleteRecords(0, 2, 1), std::nullopt);
    table.CloseTable(0);
    expected = "4" + expected.substr(1);
    // The empty name shows as two line breaks in a row; dropping one of them removes its line.
    expected.erase(expected.find("\n\nАО"), 1);  // the empty name went with record 2

    int status = 0;
    const std::string output = test::ReadWithDbfread("yb_clt.dbf", status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_EQ(output, expected);
}

}  // namespace
}  // namespace pko
