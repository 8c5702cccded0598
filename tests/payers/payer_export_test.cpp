/*
 * Checks the CSV that the payer table is exported to, byte for byte, in a UTF-8 dialect separated
 * by commas and a CP1251 one separated by semicolons. The tests put records straight into the
 * table, run the export in the current directory and compare the file with text built separately.
 * One test calls the CSV writer directly on a damaged table, and the last sends an export back
 * through the import.
 */
#include "payers/payer_export.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "file_bytes.h"
#include "payer_fixture.h"
#include "payers/payer_csv.h"
#include "payers/payer_table.h"
#include "payers/payers_batch.h"
#include "text/code_pages.h"
#include "text/csv_values.h"

namespace pko {
namespace {

using test::ReadFileBytes;
using Fields = std::array<std::string, kPayerFieldCount>;  // CP866 bytes as the table holds them

class PayerExportTest : public test::PayerDirectoryTest {};

// A payer table holding `records` byte for byte, including what the dialogs never write.
void WriteRawTable(const std::vector<Fields>& records) {
    // Appending no payers is enough to leave a table that can be opened below. A failed ASSERT
    // here ends only this helper, and the calling test runs on.
    test::AppendPayers({});
    DbfTable table;
    ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));
    for (std::uint32_t n = 0; n < records.size(); ++n) {
        for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
            // Field numbers start at 1 while the array starts at 0; record numbers start at 0.
            table.SetField(0, static_cast<int>(k + 1), records[n][k]);
        }
        ASSERT_FALSE(table.WriteRecord(0, static_cast<std::int32_t>(n)));
        table.SetRecordCount(0, n + 1);
    }
    ASSERT_FALSE(table.UpdateHeader(0));
}

std::string Exported(PayerCsvDialect dialect) {
    std::ostringstream err;
    // EXPECT rather than ASSERT, because GoogleTest's fatal checks need a function that returns
    // void.
    EXPECT_EQ(RunPayersExport("out.csv", err, dialect), 0) << err.str();
    return ReadFileBytes("out.csv");
}

std::string Oem(std::string_view utf8) { return AnsiToOemText(test::Ansi(utf8)).text; }

struct ValueCase {
    const char* name;
    std::string cp866;        // the first field's bytes
    std::string utf8;         // what the UTF-8 export writes for it
    std::string spreadsheet;  // what the spreadsheet export writes for it (CP1251)
};

TEST_F(PayerExportTest, EachValueIsCutTrimmedQuotedAndEncodedForItsDialect) {
    // Separators matter per dialect: a comma forces quotes only in UTF-8, a semicolon only in the
    // spreadsheet. The value with a NUL passes its length 5, since a plain literal would already
    // stop at "ab".
    const ValueCase cases[] = {
        {"Cyrillic with a comma", Oem("Тверь, ул."), "\"Тверь, ул.\"", test::Ansi("Тверь, ул.")},
        {"semicolon", "a;b", "a;b", "\"a;b\""},
        {"quotes doubled", "say \"hi\"", "\"say \"\"hi\"\"\"", "\"say \"\"hi\"\"\""},
        {"line breaks", "a\rb\nc", "\"a\rb\nc\"", "\"a\rb\nc\""},
        {"ends at its first NUL", std::string("ab\0cd", 5), "ab", "ab"},
        {"trailing blanks dropped, leading kept", "  x  ", "  x", "  x"},
        {"only blanks", "    ", "", ""},
        {"box drawing has no CP1251 letter", "\xB0\xC4", "??", "??"},
        {"numero sign", "\xFC", "\xE2\x84\x96", "\xB9"},
        {"the whole field, no NUL", std::string(65, '\xEF'),
         [] {
             std::string utf8;
             for (int i = 0; i < 65; ++i) utf8 += "я";
             return utf8;
         }(),
         std::string(65, '\xFF')},
    };
    std::vector<Fields> records;
    // Only the first field is filled; the other nine stay empty and give the nine bare separators
    // expected after each value.
    for (const ValueCase& c : cases) records.push_back(Fields{c.cp866});
    WriteRawTable(records);

    std::string utf8 = PayerCsvHeader();
    // Spelled out here, so a changed column title or order fails the test.
    std::string spreadsheet =
        test::Ansi("Предприятие;Адрес;Телефон;Р/Счет;Банк;Банк 2;Банк 3;ИНН;БИК;К/Счет\r\n");
    for (const ValueCase& c : cases) {
        utf8 += c.utf8 + ",,,,,,,,,\r\n";
        spreadsheet += c.spreadsheet + ";;;;;;;;;\r\n";
    }
    EXPECT_EQ(Exported(PayerCsvDialect::kUtf8), utf8);
    EXPECT_EQ(Exported(PayerCsvDialect::kSpreadsheet), spreadsheet);
}

// Every field of many records of random bytes, against the general conversions the dialogs use.
TEST_F(PayerExportTest, RandomTableExportsAsTheGeneralConversionsWriteIt) {
    std::mt19937 random(12);
    const std::string special = std::string("\0 \",;\r\n", 7);
    std::vector<Fields> records(700);
    for (Fields& fields : records) {
        for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
            // The upper bound is inclusive, so some values fill their field and have no NUL to end
            // them.
            const std::size_t length =
                std::uniform_int_distribution<std::size_t>(0, kPayerFields[k].length)(random);
            for (std::size_t i = 0; i < length; ++i) {
                const unsigned pick = std::uniform_int_distribution<unsigned>(0, 299)(random);
                // Picks 0 to 255 are the byte itself; the other 44 of 300 go to the seven special
                // characters, so 256 gives index 4, the semicolon.
                fields[k] += pick < 256 ? static_cast<char>(pick) : special[pick % special.size()];
            }
        }
    }
    WriteRawTable(records);

    std::string expected = PayerCsvHeader();
    for (const Fields& fields : records) {
        std::array<std::string, kPayerFieldCount> values;
        for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
            std::string_view value = fields[k];
            // Without a NUL, find returns npos and the field length wins. The cut comes before the
            // trimming, so "ab \0cd" becomes "ab " and then "ab".
            value =
                value.substr(0, std::min(value.find('\0'), std::size_t{kPayerFields[k].length}));
            while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
            // Going through CP1251 matters: box drawing turns into question marks there, though
            // UTF-8 could hold it.
            values[k] = Cp1251ToUtf8(OemToAnsiText(value));
        }
        AppendCsvRow(expected, values);
    }
    EXPECT_EQ(Exported(PayerCsvDialect::kUtf8), expected);
}

TEST_F(PayerExportTest, ATableCutShortAfterOpeningFailsAndLeavesNoFile) {
    WriteRawTable(std::vector<Fields>(3000, Fields{"x"}));
    DbfTable table;
    ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));
    // The header still promises 3000 records, but fewer than 2000 whole ones remain, as the header
    // takes part of these bytes. Cutting after the opening leaves the shortage for the export's
    // reading to find.
    std::filesystem::resize_file(kPayerTableName, 2000 * table.Info(0).recordLength);
    std::unique_ptr<TableFile> csv;
    ASSERT_EQ(PosixFiles().CreateNew("cut.csv", 0644, csv).Code(), 0);
    const Result failed =
        WritePayerCsv(table, 0, kPayerTableName, *csv, "cut.csv", PayerCsvDialect::kUtf8);
    // A Result that holds a value is a failure, so this must pass before it is dereferenced.
    ASSERT_TRUE(failed);
    EXPECT_EQ(TableFaultOf(*failed), TableFault::kRecordsPastEnd);
    // The error names the table that ran short, not the CSV being written.
    EXPECT_EQ(failed->file, kPayerTableName);
}

// The import tells the spreadsheet's files apart by their header row.
TEST_F(PayerExportTest, SpreadsheetExportReadsBackThroughTheImport) {
    PayerRecord quoted = test::SamplePayer("ООО \"Ромашка\"; филиал");
    // The line break inside the address makes one record span two lines of the file.
    quoted.fields[1] = test::Ansi("Тверь,\nдом 2");
    const std::vector<PayerRecord> payers = {test::SamplePayer("Альфа"), quoted};
    test::AppendPayers(payers);
    std::ostringstream err;
    ASSERT_EQ(RunPayersExport("excel.csv", err, PayerCsvDialect::kSpreadsheet), 0) << err.str();
    // The table's path is relative, so a new directory starts with no payers. In the old one the
    // import would append to the two already there.
    std::filesystem::create_directory("other");
    std::filesystem::current_path("other");
    ASSERT_EQ(RunPayersImport("../excel.csv", err), 0) << err.str();
    EXPECT_EQ(test::ReadPayers(), payers);
}

}  // namespace
}  // namespace pko
