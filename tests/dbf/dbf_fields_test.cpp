/*
 * Checks how field values are cut, padded and read back for the types C, N, D, L and M. SetField
 * changes the current record in memory, GetField and FieldView read it from there, and StoredField
 * writes it out to look at the bytes on disk.
 */
#include <gtest/gtest.h>

#include <string>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "tests/dbf/dbf_fixtures.h"

namespace pko {
namespace {

using test::ReadFileBytes;

// One field of each type, length 5, in a table of one record.
class FieldsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::WriteFileBytes("types.ini",
                             "CHAR        ,005,000,C,___\r\n"
                             "NUM         ,005,002,N,___\r\n"
                             "DATE        ,005,000,D,___\r\n"
                             "BOOL        ,005,000,L,___\r\n"
                             "MEMO        ,005,000,M,___\r\n");
        ASSERT_EQ(table_.CreateTable("types.dbf", "types.ini", 0), std::nullopt);
    }
    // The stored bytes of field i (1..5) after writing the current record as record 0.
    std::string StoredField(int i) {
        EXPECT_EQ(table_.WriteRecord(0, 0), std::nullopt);
        // Record 0 is appended by the first call and overwritten by later ones, so the count stays
        // 1.
        table_.SetRecordCount(0, 1);
        EXPECT_EQ(table_.UpdateHeader(0), std::nullopt);
        // Header and five descriptors take 32 * 6 bytes, then come 2 closing bytes and the flag.
        // Field 1 starts at 195 and field 3 at 205.
        return ReadFileBytes("types.dbf")
            .substr(32 * 6 + 2 + 1 + 5 * static_cast<std::size_t>(i - 1), 5);
    }
    DbfTable table_;
};

TEST_F(FieldsTest, StoresEachTypeAsItsFieldHoldsIt) {
    struct Case {
        int field;
        std::string value;
        std::string stored;
        std::string read;
    };
    // Character fields are padded with NULs on the right, numbers are set flush right with blanks,
    // the other types get blanks on the right. A number ends at its first blank, so "12 34" keeps
    // 12 and " 12" keeps nothing. A memo field is stored but reads as empty.
    const Case cases[] = {
        {1, "ab", std::string("ab\0\0\0", 5), "ab"},
        {1, "abcdefg", "abcde", "abcde"},  // cut, no NUL: all five come back
        {1, "", std::string(5, '\0'), ""},
        {2, "12 34", "   12", "12"},
        {2, " 12", "     ", ""},
        {2, "1234567", "12345", "12345"},
        {2, "7", "    7", "7"},
        {3, "0324", "0324 ", "0324 "},
        {4, "T", "T    ", "T"},
        {5, "abc", "abc  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        table_.SetField(0, c.field, c.value);
        EXPECT_EQ(table_.GetField(0, c.field), c.read);
        EXPECT_EQ(table_.FieldView(0, c.field), c.read);
        EXPECT_EQ(StoredField(c.field), c.stored);
    }
}

TEST(NumberFieldTest, ReturnsOnlyDigitsAndPoints) {
    test::TableImage image;
    image.fields = {{"NUM", 'N', 7}};
    // One flag byte and a 7-byte number; the blank and the minus sign are dropped on reading.
    image.records = {" " + std::string(" -12.50")};
    test::WriteFileBytes("number.dbf", image.Bytes());
    DbfTable table;
    ASSERT_EQ(table.OpenTable("number.dbf", 0), std::nullopt);
    ASSERT_EQ(table.ReadRecord(0, 0), std::nullopt);
    EXPECT_EQ(table.GetField(0, 1), "12.50");
    EXPECT_EQ(table.FieldView(0, 1), "12.50");
}

// The table has five fields. Numbers from 6 to 128 are tolerated, while 0, 129 and the table slots
// -1 and 2 throw.
TEST_F(FieldsTest, FieldNumbersPastTheTableReadEmptyAndAreNotWritten) {
    EXPECT_EQ(table_.GetField(0, 6), "");
    table_.SetField(0, 128, "x");
    EXPECT_EQ(table_.GetField(0, 128), "");
    EXPECT_THROW(table_.GetField(0, 0), std::out_of_range);
    EXPECT_THROW(table_.SetField(0, 129, "x"), std::out_of_range);
    EXPECT_THROW(table_.GetField(2, 1), std::out_of_range);
    EXPECT_THROW((void)table_.ReadRecord(-1, 0), std::out_of_range);
}

}  // namespace
}  // namespace pko
