#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "io/failing_files.h"
#include "tests/dbf/dbf_fixtures.h"

namespace pko {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

bool NoTemporaryFiles() {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        if (entry.path().extension() == ".tmp") return false;
    }
    return true;
}

TEST(FailingFilesTest, CreatingLeavesTheOldFilesWholeWhenAWriteFails) {
    constexpr std::uint64_t kStructureBytes = 10 * 28;
    constexpr std::uint64_t kTableBytes = 355;
    for (const std::uint64_t budget :
         {std::uint64_t{0}, std::uint64_t{1}, kStructureBytes - 1, kStructureBytes,
          kStructureBytes + 100, kStructureBytes + kTableBytes - 1}) {
        SCOPED_TRACE(budget);
        WriteFileBytes("yb_clt.dbf", "old table");
        WriteFileBytes("cli.ini", "old structure");
        FailingFiles files(budget);
        DbfTable table(files);
        table.SetStructureFile("cli.ini");
        const Result result = table.CreateTableFromList("yb_clt.dbf", test::PayerStructureLines());
        ASSERT_TRUE(result);
        EXPECT_EQ(TableFaultOf(*result), TableFault::kSystem);
        EXPECT_EQ(result->code, EIO);
        EXPECT_TRUE(files.Failed());
        EXPECT_EQ(ReadFileBytes("yb_clt.dbf"), "old table");
        if (budget < kStructureBytes) {
            EXPECT_EQ(ReadFileBytes("cli.ini"), "old structure");
        }
        EXPECT_TRUE(NoTemporaryFiles());
        EXPECT_FALSE(table.IsOpen(0));
    }
    FailingFiles enough(kStructureBytes + kTableBytes);
    DbfTable table(enough);
    table.SetStructureFile("cli.ini");
    EXPECT_EQ(table.CreateTableFromList("yb_clt.dbf", test::PayerStructureLines()), std::nullopt);
    EXPECT_EQ(ReadFileBytes("yb_clt.dbf").size(), kTableBytes);
}

TEST(FailingFilesTest, CopyLeavesTheOldBackupWhole) {
    const std::string source = test::ThousandByteRecords(700);
    WriteFileBytes("yb_clt.dbf", source);
    for (const std::uint64_t budget : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{262144},
                                       std::uint64_t{source.size() - 1}}) {
        SCOPED_TRACE(budget);
        WriteFileBytes("~yb_clt.dbf", "old backup");
        FailingFiles files(budget);
        DbfTable table(files);
        EXPECT_NE(table.CopyTableFile("yb_clt.dbf", "~yb_clt.dbf"), 0);
        ASSERT_TRUE(table.LastTableFailure());
        EXPECT_EQ(table.LastTableFailure()->file, "~yb_clt.dbf");
        EXPECT_EQ(ReadFileBytes("~yb_clt.dbf"), "old backup");
        EXPECT_TRUE(NoTemporaryFiles());
    }
}

// The copy swaps names with the old backup in one step; where the file system cannot swap, the
// old backup is moved aside while the copy takes its name. Whichever step fails, the old
// backup is in place.
TEST(FailingFilesTest, CopyWhoseRenameFailsPutsTheOldBackupBack) {
    WriteFileBytes("yb_clt.dbf", test::ThousandByteRecords(70));
    const struct {
        bool canExchange;
        int successes;
    } cases[] = {{true, 0}, {false, 0}, {false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canExchange << " " << c.successes);
        WriteFileBytes("~yb_clt.dbf", "old backup");
        FailingFiles files;
        if (!c.canExchange) files.CannotExchange();
        files.FailOneRenameAfter(c.successes, EIO);
        DbfTable table(files);
        EXPECT_NE(table.CopyTableFile("yb_clt.dbf", "~yb_clt.dbf"), 0);
        EXPECT_EQ(ReadFileBytes("~yb_clt.dbf"), "old backup");
        EXPECT_TRUE(NoTemporaryFiles());
    }
    DbfTable table;
    EXPECT_EQ(table.CopyTableFile("yb_clt.dbf", "~yb_clt.dbf"), 0);
    EXPECT_EQ(ReadFileBytes("~yb_clt.dbf"), ReadFileBytes("yb_clt.dbf"));
    EXPECT_TRUE(NoTemporaryFiles());
}

// A table of three records of one C field of 4 bytes.
std::string ThreeRecords() {
    test::TableImage image;
    image.fields = {{"NAME", 'C', 4}};
    image.records = {" AAAA", "*BBBB", " CCCC"};
    return image.Bytes();
}

TEST(FailingFilesTest, FailedWritesInsideATableAreReported) {
    WriteFileBytes("t.dbf", ThreeRecords());
    FailingFiles files(0);
    DbfTable table(files);
    ASSERT_EQ(table.OpenTable("t.dbf", 0), std::nullopt);
    ASSERT_EQ(table.ReadRecord(0, 1), std::nullopt);

    const Result write = table.WriteRecord(0, 3);
    ASSERT_TRUE(write);
    EXPECT_EQ(write->code, EIO);
    // The flag of a record that was not stored is kept for the next try; an appended record
    // takes the end byte with it.
    files.SetBudget(6);
    ASSERT_EQ(table.WriteRecord(0, 3), std::nullopt);

    files.SetBudget(0);
    table.SetRecordCount(0, 4);
    EXPECT_TRUE(table.UpdateHeader(0));

    files.SetBudget(0);
    const Result deleted = table.DeleteRecords(0, 0, 1);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(table.Info(0).recordCount, 4u);
    table.CloseTable(0);

    // The table on disk still holds together: its old count and its records.
    DbfTable reader;
    ASSERT_EQ(reader.OpenTable("t.dbf", 0), std::nullopt);
    EXPECT_EQ(reader.Info(0).recordCount, 3u);
    ASSERT_EQ(reader.ReadRecord(0, 0), std::nullopt);
    EXPECT_EQ(reader.GetField(0, 1), "AAAA");
    const std::string bytes = ReadFileBytes("t.dbf");
    EXPECT_EQ(bytes.substr(bytes.size() - 6), "*BBBB\x1A");
}

// A disk that fills up while collected records are written: the failure is reported, names
// a record at or before the first one that did not reach the file, every record before it is
// written, and the table still opens with its old header.
TEST(FailingFilesTest, FailedCollectedWritesNameTheirFirstRecord) {
    constexpr std::int32_t kCount = 2500;
    constexpr std::uint64_t kRecordLength = 1000;
    for (const std::uint64_t budget :
         {std::uint64_t{0}, 1500 * kRecordLength + 10, (kCount - 1) * kRecordLength}) {
        SCOPED_TRACE(budget);
        const std::string original = test::ThousandByteRecords(kCount);
        WriteFileBytes("t.dbf", original);
        FailingFiles files(budget);
        DbfTable table(files);
        ASSERT_EQ(table.OpenTable("t.dbf", 0), std::nullopt);
        table.CollectWrites(0);
        Result failed;
        for (std::int32_t k = 0; k < kCount && !failed; ++k) {
            table.SetField(0, 1, "new " + std::to_string(k));
            failed = table.WriteRecord(0, k);
        }
        if (!failed) failed = table.WriteCollected(0);
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->code, EIO);
        EXPECT_EQ(failed->file, "t.dbf");
        ASSERT_TRUE(failed->record.has_value());
        const std::uint32_t first = *failed->record;
        EXPECT_LE(first, budget / kRecordLength);
        table.CloseTable(0);

        DbfTable reader;
        ASSERT_EQ(reader.OpenTable("t.dbf", 0), std::nullopt);
        EXPECT_EQ(reader.Info(0).recordCount, static_cast<std::uint32_t>(kCount));
        for (std::uint32_t k = 0; k < first; ++k) {
            ASSERT_EQ(reader.ReadRecord(0, static_cast<std::int32_t>(k)), std::nullopt);
            ASSERT_EQ(reader.GetField(0, 1), "new " + std::to_string(k));
        }
        EXPECT_EQ(ReadFileBytes("t.dbf").size(), original.size());
    }
}

}  // namespace
}  // namespace pko
