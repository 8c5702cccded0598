/*
 * Checks how a table is created from a text structure, either a list of lines or an .ini file,
 * down to the bytes on disk. A structure line gives name, length, decimals and type; the result is
 * a header, one 32-byte descriptor per field and an empty record area. Further tests append a
 * first record and feed in structures that must be refused without touching an existing table.
 */
#include <gtest/gtest.h>

#include <string>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "tests/dbf/dbf_fixtures.h"

namespace pko {
namespace {

using test::Cp866;
using test::ReadFileBytes;

// Reads a little-endian number, starting from its highest byte. The bytes 62 01 (hex) give 0x0162,
// or 354. The cast to an unsigned byte keeps values from 0x80 up from being sign-extended.
std::uint32_t Number(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t k = size; k-- > 0;)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + k]);
    return value;
}

class CreateTest : public ::testing::Test {
  protected:
    // The clock is pinned to a fixed date, since the header stores the date and the byte
    // comparison would otherwise change daily.
    CreateTest() : table_(PosixFiles(), [] { return test::kFixedDate; }) {
        table_.SetStructureFile("cli.ini");
    }
    void CreatePayerTable() {
        ASSERT_EQ(table_.CreateTableFromList("yb_clt.dbf", test::PayerStructureLines()),
                  std::nullopt);
    }
    DbfTable table_;
};

TEST_F(CreateTest, PayerTableIsByteExact) {
    CreatePayerTable();
    EXPECT_FALSE(table_.IsOpen(0));
    const std::string bytes = ReadFileBytes("yb_clt.dbf");
    // 32 for the header, 10 * 32 for the descriptors, 2 closing bytes and 1 byte after them make
    // 355.
    ASSERT_EQ(bytes.size(), 355u);
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes.substr(1, 3), std::string({24, 3, 9}));
    EXPECT_EQ(Number(bytes, 4, 4), 0u);
    EXPECT_EQ(Number(bytes, 8, 2), 354u);
    // The record length is the flag byte plus the field lengths: 1 + 607 = 608.
    EXPECT_EQ(Number(bytes, 10, 2), 608u);
    EXPECT_EQ(bytes.substr(12, 20), std::string(20, '\0'));
    // The length is passed explicitly because the text holds a NUL. The last byte, at 354, is
    // where the flag of the first record goes later.
    EXPECT_EQ(bytes.substr(352), std::string("\x0D\x00\x20", 3));

    const std::string expectedNames[] = {"Покупатель", "Адрес",   "Телефон", "Расчет_счет",
                                         "Банк",       "Банк",    "Банк",    "ИНН_покуп.",
                                         "Код_ОКОНХ",  "Код_ОКПО"};
    const int lengths[] = {65, 65, 16, 21, 50, 102, 96, 62, 65, 65};
    for (std::size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i + 1);
        // Descriptor i starts at 32 + 32 * i, so the fourth one (i = 3) starts at 128.
        const std::string descriptor = bytes.substr(32 + 32 * i, 32);
        std::string name = Cp866(expectedNames[i]);
        name.resize(11, '\0');  // "Расчет_счет" fills all 11 bytes with no terminator
        EXPECT_EQ(descriptor.substr(0, 11), name);
        EXPECT_EQ(descriptor[11], 'C');
        EXPECT_EQ(descriptor.substr(12, 4), std::string(4, '\0'));
        EXPECT_EQ(Number(descriptor, 16, 1), static_cast<std::uint32_t>(lengths[i]));
        EXPECT_EQ(descriptor[17], '\0');
        EXPECT_EQ(descriptor.substr(18), std::string(14, '\0'));
    }
    EXPECT_EQ(ReadFileBytes("cli.ini").size(), 10u * 28u);
    // A line is 26 characters plus CR LF, which gives the 28 bytes counted above.
    EXPECT_EQ(ReadFileBytes("cli.ini").substr(0, 28), test::PayerStructureLines()[0] + "\r\n");
}

TEST_F(CreateTest, FirstAppendMakesNineHundredSixtyThreeBytes) {
    CreatePayerTable();
    ASSERT_EQ(table_.OpenTable("yb_clt.dbf", 0), std::nullopt);
    EXPECT_EQ(table_.Info(0).fieldCount, 10);
    EXPECT_EQ(table_.Fields(0)[3].Name(), Cp866("Расчет_счет"));
    table_.SetField(0, 1, Cp866("ООО Ромашка"));
    ASSERT_EQ(table_.WriteRecord(0, 0), std::nullopt);
    // WriteRecord stores the bytes of the record but leaves the count alone. The count is raised
    // in memory here, and UpdateHeader then puts it on disk.
    table_.SetRecordCount(0, 1);
    ASSERT_EQ(table_.UpdateHeader(0), std::nullopt);
    table_.CloseTable(0);

    const std::string bytes = ReadFileBytes("yb_clt.dbf");
    // Header 354, one record of 608 and the end byte make 963.
    ASSERT_EQ(bytes.size(), 963u);
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(bytes.back(), '\x1A');
    // Flag, then the NUL-padded name, then the other fields empty.
    const std::string name = Cp866("ООО Ромашка");
    EXPECT_EQ(bytes.substr(354, 1 + 65), " " + name + std::string(65 - name.size(), '\0'));
    EXPECT_EQ(bytes.substr(354 + 66, 607 - 65), std::string(607 - 65, '\0'));
}

TEST_F(CreateTest, SkipsBlankLinesAndReadsTypesAndDecimals) {
    test::WriteFileBytes("other.ini",
                         "SUM         ,010,002,N,___\r\n"
                         "\r\n"
                         " comment line\r\n"
                         "PAID        ,001,000,L,___\n"
                         "WHEN        ,008,000,D,___\r\n");
    ASSERT_EQ(table_.CreateTable("other.dbf", "other.ini", 1), std::nullopt);
    EXPECT_TRUE(table_.IsOpen(1));
    // The blank line and the line that starts with a space add no field, and a line ending in a
    // bare LF is read like the others.
    ASSERT_EQ(table_.Info(1).fieldCount, 3);
    EXPECT_EQ(table_.Info(1).recordLength, 1 + 10 + 1 + 8);
    EXPECT_EQ(table_.Info(1).headerLength, 32 + 3 * 32 + 2);
    const auto fields = table_.Fields(1);
    EXPECT_EQ(fields[0].Name(), "SUM");
    EXPECT_EQ(fields[0].type, 'N');
    EXPECT_EQ(fields[0].decimalCount, 2);
    EXPECT_EQ(fields[1].type, 'L');
    EXPECT_EQ(fields[2].type, 'D');
    EXPECT_EQ(ReadFileBytes("other.dbf").size(), 32u + 3 * 32 + 3);
}

TEST_F(CreateTest, RefusesStructuresItCannotBuild) {
    struct Case {
        const char* what;
        std::string text;
        TableFault fault;
    };
    std::string tooMany;
    // Each field is valid by itself and the record stays at 130 bytes, so the number of fields is
    // the sole reason to refuse.
    for (int i = 0; i < 129; ++i) tooMany += "F           ,001,000,C,___\r\n";
    std::string tooLong;
    // Five lengths of 250, each allowed alone, add up to 1251 bytes with the flag.
    for (int i = 0; i < 5; ++i) tooLong += "F           ,250,000,C,___\r\n";
    const Case cases[] = {
        {"short line", "NAME        ,010,000\r\n", TableFault::kBadStructure},
        {"length not digits", "NAME       ,1x0,000,C,___\r\n", TableFault::kBadStructure},
        {"length over 255", "NAME        ,256,000,C,___\r\n", TableFault::kBadStructure},
        {"129 fields", tooMany, TableFault::kTooManyFields},
        {"record over 1001 bytes", tooLong, TableFault::kRecordTooLong},
    };
    test::WriteFileBytes("old.dbf", "old table");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteFileBytes("bad.ini", c.text);
        const Result result = table_.CreateTable("old.dbf", "bad.ini", 0);
        // A Result that holds a value is a failure; success is an empty one.
        ASSERT_TRUE(result);
        EXPECT_EQ(TableFaultOf(*result), c.fault);
        EXPECT_FALSE(result->reason.empty());
        EXPECT_EQ(ReadFileBytes("old.dbf"), "old table");
        EXPECT_FALSE(table_.IsOpen(0));
    }
    const Result missing = table_.CreateTable("old.dbf", "missing.ini", 0);
    ASSERT_TRUE(missing);
    // DOS code 2 is "file not found", and the failure names the structure file rather than the
    // table.
    EXPECT_EQ(DosCodeOf(*missing), 2);
    EXPECT_EQ(missing->file, "missing.ini");
}

}  // namespace
}  // namespace pko
