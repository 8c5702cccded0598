#include "payers/payer_table.h"

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "io/failing_files.h"
#include "payer_fixture.h"
#include "payers/records_to_clean.h"
#include "text/code_pages.h"

namespace pko {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;
namespace fs = std::filesystem;

class PreparePayerTableTest : public test::PayerDirectoryTest {};

std::string Oem(std::string_view utf8) { return AnsiToOemText(test::Ansi(utf8)).text; }

TEST_F(PreparePayerTableTest, FirstRunCreatesDirectoryStructureFileAndEmptyTable) {
    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    EXPECT_TRUE(table.IsOpen(0));
    EXPECT_FALSE(table.IsOpen(1));
    EXPECT_EQ(table.Info(0).recordCount, 0u);
    EXPECT_TRUE(HasPayerStructure(table, 0));
    table.CloseTable(0);

    EXPECT_TRUE(fs::is_directory("attr"));
    EXPECT_FALSE(fs::exists(kPayerBackupName));
    EXPECT_EQ(fs::file_size(kPayerTableName), 355u);
    const std::string expected =
        Oem("Покупатель  ,065,000,C,___\r\n"
            "Адрес       ,065,000,C,___\r\n"
            "Телефон     ,016,000,C,___\r\n"
            "Расчет_счет ,021,000,C,___\r\n"
            "Банк        ,050,000,C,___\r\n"
            "Банк        ,102,000,C,___\r\n"
            "Банк        ,096,000,C,___\r\n"
            "ИНН_покуп.  ,062,000,C,___\r\n"
            "Код_ОКОНХ   ,065,000,C,___\r\n"
            "Код_ОКПО    ,065,000,C,___\r\n");
    EXPECT_EQ(ReadFileBytes(kPayerStructureFile), expected);
}

TEST_F(PreparePayerTableTest, BacksUpTheTableAsItWasThenCleansEveryRecord) {
    test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета")});
    // As another program leaves it: record 0 marked deleted, its name padded with blanks
    // and old bytes after a NUL in its address; an hour-old time stamp.
    std::string bytes = ReadFileBytes(kPayerTableName);
    const std::size_t record0 = 354;
    bytes[record0] = '*';
    const std::string name = Oem("Альфа");
    std::fill(bytes.begin() + record0 + 1 + name.size(), bytes.begin() + record0 + 1 + 65, ' ');
    const std::size_t address = record0 + 1 + 65;
    bytes[address + 3] = '\0';
    WriteFileBytes(kPayerTableName, bytes);
    const auto stamp = fs::last_write_time(kPayerTableName) - std::chrono::hours(1);
    fs::last_write_time(kPayerTableName, stamp);

    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    table.CloseTable(0);

    EXPECT_EQ(ReadFileBytes(kPayerBackupName), bytes);
    EXPECT_EQ(fs::last_write_time(kPayerBackupName), stamp);
    const std::string rebuilt = ReadFileBytes(kPayerTableName);
    ASSERT_EQ(rebuilt.size(), bytes.size());
    EXPECT_EQ(rebuilt[record0], ' ');
    // Field 1 has no NUL, so all 65 bytes are its text; the address ends at its NUL.
    EXPECT_EQ(rebuilt.substr(record0 + 1, 65), bytes.substr(record0 + 1, 65));
    EXPECT_EQ(rebuilt.substr(address, 65), bytes.substr(address, 3) + std::string(62, '\0'));
    EXPECT_EQ(rebuilt.substr(record0 + 608), bytes.substr(record0 + 608));

    // A second opening backs up the table as the first one left it.
    ASSERT_FALSE(PreparePayerTable(table));
    table.CloseTable(0);
    EXPECT_EQ(ReadFileBytes(kPayerBackupName), rebuilt);
}

// Bytes after the counted records are what an unfinished change left: the opening cuts them
// and keeps the backup of the last whole table; the next opening cleans as usual.
TEST_F(PreparePayerTableTest, TrailingBytesAreCutAndTheBackupKeptThenRecordsCleaned) {
    test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета"),
                        test::SamplePayer("Гамма"), test::SamplePayer("Дельта")});
    const std::string clean = ReadFileBytes(kPayerTableName);
    std::string dirty = clean;
    const auto record = [](std::size_t n) { return 354 + n * 608; };
    dirty[record(2)] = '*';
    dirty[record(3) + 607] = 'x';  // after the NUL that ends the last field's text
    WriteFileBytes(kPayerBackupName, "the last whole table");
    WriteFileBytes(kPayerTableName, dirty.substr(0, dirty.size() - 1) + "junk after the records");

    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    table.CloseTable(0);
    EXPECT_EQ(ReadFileBytes(kPayerTableName), dirty);
    EXPECT_EQ(ReadFileBytes(kPayerBackupName), "the last whole table");

    ASSERT_FALSE(PreparePayerTable(table));
    table.CloseTable(0);
    EXPECT_EQ(ReadFileBytes(kPayerTableName), clean);
    EXPECT_EQ(ReadFileBytes(kPayerBackupName), dirty);
}

// Another program's records may be longer than their fields; what it left in the gap after
// the last field is zeroed, even in a record whose fields are clean.
TEST_F(PreparePayerTableTest, CleaningClosesTheGapAfterTheFields) {
    std::string bytes = test::NewTableHeader("NAME        ,010,000,C,___\r\n");
    bytes[4] = 2;    // two records
    bytes[10] = 14;  // of 14 bytes: the flag, the 10 of the field and a gap of 3
    const std::string clean = std::string(" Ivan\0\0\0\0\0\0", 11) + std::string(3, '\0');
    const std::string gap = std::string(" Petr\0\0\0\0\0\0", 11) + "xyz";
    WriteFileBytes(kPayerTableName, bytes + clean + gap + "\x1A");

    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    table.CloseTable(0);
    EXPECT_EQ(ReadFileBytes(kPayerTableName),
              bytes + clean + gap.substr(0, 11) + std::string(3, '\0') + "\x1A");
}

// The disk fills up right after the backup: the backup was flushed to the disk before the
// rewrite began, the rewrite reports the payer it stopped at and points to the backup, which
// holds the table as it was; the table still opens.
TEST_F(PreparePayerTableTest, FailedRewriteNamesThePayerAndKeepsTheBackup) {
    test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета"),
                        test::SamplePayer("Гамма"), test::SamplePayer("Дельта")});
    std::string dirty = ReadFileBytes(kPayerTableName);
    dirty[354 + 2 * 608] = '*';
    WriteFileBytes(kPayerTableName, dirty);

    FailingFiles files(dirty.size());
    DbfTable failing(files);
    const PayerResult result = PreparePayerTable(failing);
    ASSERT_TRUE(result);
    EXPECT_TRUE(files.Failed());
    EXPECT_EQ(files.Syncs(), 1);
    EXPECT_NE(result->find("~yb_clt.dbf"), std::string::npos) << *result;
    EXPECT_NE(result->find("№ 3."), std::string::npos) << *result;
    EXPECT_FALSE(failing.IsOpen(0));
    EXPECT_EQ(ReadFileBytes(kPayerBackupName), dirty);

    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    EXPECT_EQ(table.Info(0).recordCount, 4u);
}

TEST_F(PreparePayerTableTest, FailuresNameTheFileAndTouchNoTable) {
    // "attr" is a file: the directory cannot be made and the table cannot be created.
    WriteFileBytes("attr", "not a directory");
    DbfTable table;
    const PayerResult noDirectory = PreparePayerTable(table);
    ASSERT_TRUE(noDirectory);
    EXPECT_NE(noDirectory->find("attr"), std::string::npos) << *noDirectory;
    EXPECT_FALSE(table.IsOpen(0));
    EXPECT_EQ(ReadFileBytes("attr"), "not a directory");

    // The backup cannot be written (a directory stands in its way): the table is not
    // rewritten from anything.
    fs::remove("attr");
    test::AppendPayers({test::SamplePayer("Альфа")});
    std::string bytes = ReadFileBytes(kPayerTableName);
    bytes[354] = '*';
    WriteFileBytes(kPayerTableName, bytes);
    fs::create_directory(kPayerBackupName);
    const PayerResult noBackup = PreparePayerTable(table);
    ASSERT_TRUE(noBackup);
    EXPECT_NE(noBackup->find("~yb_clt.dbf"), std::string::npos) << *noBackup;
    EXPECT_FALSE(table.IsOpen(0));
    EXPECT_EQ(ReadFileBytes(kPayerTableName), bytes);
}

TEST_F(PreparePayerTableTest, TableWithNumericFieldIsBackedUpButNotRewritten) {
    // One C field and one N field holding a negative number, flag "*".
    std::string bytes =
        test::NewTableHeader("NAME        ,010,000,C,___\r\nSUM         ,006,002,N,___\r\n");
    bytes += std::string("*Ivan\0\0\0\0\0\0 -1.50\x1A", 18);
    bytes[4] = 1;
    WriteFileBytes(kPayerTableName, bytes);

    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    EXPECT_FALSE(HasPayerStructure(table, 0));
    EXPECT_TRUE(CanListPayers(table, 0));
    table.CloseTable(0);
    EXPECT_EQ(ReadFileBytes(kPayerTableName), bytes);
    EXPECT_EQ(ReadFileBytes(kPayerBackupName), bytes);
}

TEST_F(PreparePayerTableTest, EditBuffersCutFullFieldsAndStoreWithNulAfterTheText) {
    test::AppendPayers({test::SamplePayer("Альфа")});
    std::string bytes = ReadFileBytes(kPayerTableName);
    std::fill_n(bytes.begin() + 355 + 65 + 65, 16, '7');  // a full telephone field
    WriteFileBytes(kPayerTableName, bytes);

    DbfTable table;
    ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));
    ASSERT_FALSE(table.ReadRecord(0, 0));
    PayerRecord buffers = RecordToPayerBuffers(table);
    EXPECT_EQ(buffers.fields[0], test::Ansi("Альфа"));
    EXPECT_EQ(buffers.fields[2], std::string(15, '7'));

    buffers.fields[1] = "x";
    ASSERT_FALSE(PayerBuffersToRecord(table, buffers));
    ASSERT_FALSE(table.WriteRecord(0, 0));
    table.CloseTable(0);
    const std::string stored = ReadFileBytes(kPayerTableName);
    EXPECT_EQ(stored.substr(355 + 65, 65), "x" + std::string(64, '\0'));
    EXPECT_EQ(stored.substr(355 + 130, 16), std::string(15, '7') + '\0');

    // A character CP866 lacks (the long dash) stores nothing.
    ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));
    ASSERT_FALSE(table.ReadRecord(0, 0));
    buffers.fields[0] = "a";
    buffers.fields[4] = test::Ansi("Банк — Тверь");
    const PayerResult refused = PayerBuffersToRecord(table, buffers);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("—"), std::string::npos) << *refused;
    EXPECT_EQ(CurrentPayerName(table, 0), test::Ansi("Альфа"));
}

// The names gathered on the way of the backup copy are those the prepared table holds, in
// order, whatever the cleaning changed around them; where no copy is made none are gathered.
TEST_F(PreparePayerTableTest, GathersTheNamesThePreparedTableHolds) {
    std::optional<TextBlock> names;
    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table, &names));  // a new table
    ASSERT_TRUE(names);
    EXPECT_EQ(names->Size(), 0u);
    table.CloseTable(0);

    test::AppendPayers(
        {test::SamplePayer("Альфа"), test::SamplePayer("Бета"), test::SamplePayer("Гамма")});
    std::string bytes = ReadFileBytes(kPayerTableName);
    const auto record = [](std::size_t n) { return 354 + n * 608; };
    bytes[record(0)] = '*';
    std::fill_n(bytes.begin() + record(1) + 1 + Oem("Бета").size(), 65 - Oem("Бета").size(), ' ');
    bytes[record(2) + 1 + Oem("Гамма").size() + 2] = 'x';  // left after the name's NUL
    WriteFileBytes(kPayerTableName, bytes);

    ASSERT_FALSE(PreparePayerTable(table, &names));
    ASSERT_TRUE(names);
    TextBlock read;
    ASSERT_EQ(ReadPayerNames(table, read), std::nullopt);
    table.CloseTable(0);
    ASSERT_NE(ReadFileBytes(kPayerTableName), bytes);  // cleaned
    const std::vector<std::string> expected = {Oem("Альфа"), Oem("Бета") + std::string(61, ' '),
                                               Oem("Гамма")};
    ASSERT_EQ(names->Size(), expected.size());
    ASSERT_EQ(read.Size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ((*names)[n], expected[n]) << n;
        EXPECT_EQ(read[n], expected[n]) << n;
    }

    // A table cut back is not copied, and a failure gathers nothing.
    WriteFileBytes(kPayerTableName, ReadFileBytes(kPayerTableName) + "junk");
    ASSERT_FALSE(PreparePayerTable(table, &names));
    EXPECT_FALSE(names);
    table.CloseTable(0);
    fs::remove(kPayerBackupName);
    fs::create_directory(kPayerBackupName);
    ASSERT_TRUE(PreparePayerTable(table, &names));
    EXPECT_FALSE(names);
}

// What a rewrite of the field texts would change, on a record of a C field, an N field, a
// short C field and two bytes after the fields: long enough to be looked at sixteen bytes at
// a time, with a rest looked at byte by byte.
TEST(RecordsToCleanTest, FindsTheRecordsARewriteWouldChange) {
    TableInfo info;
    info.recordLength = 1 + 20 + 5 + 3 + 2;
    const std::vector<FieldDescriptor> fields = {
        {.type = 'C', .length = 20}, {.type = 'N', .length = 5}, {.type = 'C', .length = 3}};
    const auto record = [](char flag, std::string a, std::string b, std::string c,
                           std::string gap = std::string(2, '\0')) {
        a.resize(20, '\0');
        c.resize(3, '\0');
        return flag + a + b + c + gap;
    };
    const struct {
        const char* what;
        std::string record;
        bool dirty;
    } cases[] = {
        {"clean", record(' ', "Ivan", "  1.5", "ab"), false},
        {"deleted", record('*', "Ivan", "  1.5", "ab"), true},
        {"texts that fill their fields", record(' ', std::string(20, 'z'), "12345", "abc"), false},
        {"fields that begin after a NUL", record(' ', "", std::string(5, '\0'), "abc"), false},
        {"all NUL", record(' ', "", std::string(5, '\0'), ""), false},
        {"a byte after a NUL", record(' ', std::string("Iv\0n", 4), "  1.5", "ab"), true},
        {"the last byte of a field", record(' ', std::string(19, '\0') + "n", "  1.5", ""), true},
        {"a number is not a text",
         record(' ', "Ivan",
                std::string("\0\0"
                            "1.5",
                            5),
                ""),
         false},
        {"a byte after a NUL in the rest", record(' ', "Ivan", "  1.5", std::string("a\0b", 3)),
         true},
        {"a byte after the fields", record(' ', "Ivan", "  1.5", "ab", std::string("\0x", 2)),
         true},
    };
    std::string all;
    for (const auto& one : cases) {
        ASSERT_EQ(one.record.size(), info.recordLength) << one.what;
        RecordsToClean check(info, fields);
        check.Look(7, one.record);
        EXPECT_EQ(check.Found(),
                  one.dirty ? std::vector<std::uint32_t>{7} : std::vector<std::uint32_t>{})
            << one.what;
        all += one.record;
    }
    RecordsToClean check(info, fields);
    check.Look(100, std::span(all).first(all.size() / 2));
    check.Look(100 + std::size(cases) / 2, std::span(all).subspan(all.size() / 2));
    EXPECT_EQ(check.Found(), (std::vector<std::uint32_t>{101, 105, 106, 108, 109}));
}

}  // namespace
}  // namespace pko
