/*
 * Checks reading, writing, deleting and copying of records, mostly by comparing the file with an
 * image built from the expected records. DbfTable holds one current record per slot: ReadRecord
 * fills it, SetField changes it and WriteRecord stores it at a given number. Read-ahead, collected
 * writes and uncommitted changes sit between that record and the disk, and the tests check that
 * they do not alter what a reader sees. The record count is kept apart and reaches the file
 * through UpdateHeader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "tests/dbf/dbf_fixtures.h"

namespace pko {
namespace {

using test::Cp866;
using test::ReadFileBytes;
using test::WriteFileBytes;

// A record of the two-field table below: flag, NAME (C, 6), CODE (C, 2).
std::string Record(char flag, std::string name, std::string code) {
    // Pads with NULs, or cuts a longer text, so that the record is always 1 + 6 + 2 = 9 bytes.
    name.resize(6, '\0');
    code.resize(2, '\0');
    return flag + name + code;
}

test::TableImage TwoFields(std::vector<std::string> records) {
    test::TableImage image;
    image.fields = {{"NAME", 'C', 6}, {"CODE", 'C', 2}};
    image.records = std::move(records);
    return image;
}

// Follows the count held in memory, which may be ahead of the file, and leaves the last record it
// read as the current one.
std::vector<std::string> ListField1(DbfTable& table) {
    std::vector<std::string> names;
    for (std::uint32_t k = 0; k < table.Info(0).recordCount; ++k) {
        EXPECT_EQ(table.ReadRecord(0, static_cast<std::int32_t>(k)), std::nullopt);
        names.push_back(table.GetField(0, 1));
    }
    return names;
}

class RecordsTest : public ::testing::Test {
  protected:
    // Replaces the file and opens it in slot 0, also when the slot still has the previous table
    // open, as happens in loops over cases.
    void Open(const test::TableImage& image) {
        WriteFileBytes("t.dbf", image.Bytes());
        ASSERT_EQ(table_.OpenTable("t.dbf", 0), std::nullopt);
        ASSERT_EQ(table_.LastTableError(), 0);
    }
    DbfTable table_;
};

TEST_F(RecordsTest, EmptyTableReadsAsSpaces) {
    Open(TwoFields({}));
    // Record 0 of an empty table is a special case: the read succeeds and gives blanks across the
    // full field widths, where other numbers outside a table are refused.
    ASSERT_EQ(table_.ReadRecord(0, 0), std::nullopt);
    EXPECT_EQ(table_.GetField(0, 1), "      ");
    EXPECT_EQ(table_.GetField(0, 2), "  ");
}

TEST_F(RecordsTest, ListsBlankPaddedAndDeletedRecordsLikeAnyOther) {
    // Another program pads character fields with blanks and marks deleted records "*".
    const std::string ivanov = Cp866("Иванов");
    Open(TwoFields({" " + ivanov + "01", "*" + Cp866("Пётр") + "  02", " ABC   03"}));
    EXPECT_EQ(ListField1(table_), (std::vector<std::string>{ivanov, Cp866("Пётр  "), "ABC   "}));

    // A record read and written back keeps its flag; one written without a read gets a space.
    ASSERT_EQ(table_.ReadRecord(0, 1), std::nullopt);
    // Writes the record just read back to its place, with the "*" it came with. Storing it uses
    // that flag up, so the next write of the same contents, to record 2, gets a space.
    ASSERT_EQ(table_.WriteRecord(0, 1), std::nullopt);
    ASSERT_EQ(table_.WriteRecord(0, 2), std::nullopt);
    const std::string bytes = ReadFileBytes("t.dbf");
    // The header length depends on the fields alone, so an image without records gives it: 97.
    // Record 1 then starts at 97 + 9 and record 2 at 97 + 18.
    const std::size_t first = TwoFields({}).HeaderLength();
    EXPECT_EQ(bytes[first + 9], '*');
    EXPECT_EQ(bytes.substr(first + 18, 9), " " + Cp866("Пётр") + "  02");
}

TEST_F(RecordsTest, RefusesRecordsOutsideTheTableAndKeepsTheCurrentOne) {
    Open(TwoFields({Record(' ', "A", "1"), Record(' ', "B", "2")}));
    ASSERT_EQ(table_.ReadRecord(0, 1), std::nullopt);
    // One below the range, the first number past it, and a far one. A refused read must leave
    // record 1 current, so field 1 still reads "B".
    for (const std::int32_t n : {-1, 2, 65535}) {
        SCOPED_TRACE(n);
        const Result read = table_.ReadRecord(0, n);
        ASSERT_TRUE(read);
        EXPECT_EQ(TableFaultOf(*read), TableFault::kNoSuchRecord);
        EXPECT_EQ(table_.GetField(0, 1), "B");
    }
    // With two records, number 2 would be an append; number 3 would leave a hole before it and is
    // refused.
    const Result gap = table_.WriteRecord(0, 3);
    ASSERT_TRUE(gap);
    EXPECT_EQ(TableFaultOf(*gap), TableFault::kNoSuchRecord);
    EXPECT_EQ(ReadFileBytes("t.dbf"),
              TwoFields({Record(' ', "A", "1"), Record(' ', "B", "2")}).Bytes());

    table_.CloseTable(0);
    // Reading needs an open slot, while Info still answers from what was known at closing.
    EXPECT_EQ(TableFaultOf(*table_.ReadRecord(0, 0)), TableFault::kNotOpen);
    EXPECT_EQ(table_.Info(0).recordCount, 2u);  // kept after closing
}

TEST_F(RecordsTest, AppendStopsAtTheRecordLimit) {
    test::TableImage image;  // no fields: every record is its flag alone
    // With one byte per record, a table at the record limit stays small.
    image.records.assign(kMaxRecords, " ");
    Open(image);
    const Result append = table_.WriteRecord(0, static_cast<std::int32_t>(kMaxRecords));
    ASSERT_TRUE(append);
    EXPECT_EQ(TableFaultOf(*append), TableFault::kNoSuchRecord);
    // The count is accepted in memory without a check. UpdateHeader is what refuses it, before the
    // file is changed.
    table_.SetRecordCount(0, kMaxRecords + 1);
    EXPECT_EQ(TableFaultOf(*table_.UpdateHeader(0)), TableFault::kTooManyRecords);
    EXPECT_EQ(ReadFileBytes("t.dbf"), image.Bytes());
}

TEST_F(RecordsTest, UpdateHeaderCutsTrailingBytesAndRefusesCountsTheFileLacks) {
    const test::TableImage image = TwoFields({Record('*', "A", "1")});
    WriteFileBytes("t.dbf", image.Bytes() + "garbage after the end");
    ASSERT_EQ(table_.OpenTable("t.dbf", 0), std::nullopt);
    // The file is cut back to the counted records and the end byte, so the stray text disappears.
    ASSERT_EQ(table_.UpdateHeader(0), std::nullopt);
    EXPECT_EQ(ReadFileBytes("t.dbf"), image.Bytes());

    // The file holds one record, so a header saying 2 would promise a record that is not there.
    table_.SetRecordCount(0, 2);
    const Result result = table_.UpdateHeader(0);
    ASSERT_TRUE(result);
    EXPECT_EQ(TableFaultOf(*result), TableFault::kRecordsPastEnd);
    EXPECT_EQ(ReadFileBytes("t.dbf"), image.Bytes());
}

TEST_F(RecordsTest, DeleteRecordsMovesTheTailWithItsFlags) {
    struct Case {
        std::int32_t first;
        std::uint16_t count;
        std::vector<std::string> left;
    };
    const std::vector<std::string> all = {Record(' ', "A", "1"), Record('*', "B", "2"),
                                          Record(' ', "C", "3"), Record('*', "D", "4"),
                                          Record(' ', "E", "5")};
    // Deleting 2 records from number 1 removes B and C, and D moves from place 3 to place 1 with
    // its "*". A range that runs past the end is ignored as a whole, not shortened: 3 + 3 is more
    // than 5.
    const Case cases[] = {
        {0, 1, {all[1], all[2], all[3], all[4]}},
        {1, 2, {all[0], all[3], all[4]}},
        {4, 1, {all[0], all[1], all[2], all[3]}},
        {0, 5, {}},
        // Nothing changes for these.
        {0, 0, all},
        {-1, 1, all},
        {3, 3, all},
        {5, 1, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.count);
        Open(TwoFields(all));
        ASSERT_EQ(table_.DeleteRecords(0, c.first, c.count), std::nullopt);
        EXPECT_EQ(table_.Info(0).recordCount, c.left.size());
        // Equality with a fresh image covers the count in the header, the shortened length and the
        // end byte together.
        EXPECT_EQ(ReadFileBytes("t.dbf"), TwoFields(c.left).Bytes());
        // The read-ahead must not serve the records as they were before the move.
        if (!c.left.empty()) {
            ASSERT_EQ(table_.ReadRecord(0, 0), std::nullopt);
            EXPECT_EQ(table_.GetField(0, 1), c.left[0].substr(1, 1));
        }
    }
}

TEST_F(RecordsTest, ReadAheadFollowsWrites) {
    std::vector<std::string> records;
    for (int k = 0; k < 1000; ++k) records.push_back(Record(' ', std::to_string(k), ""));
    Open(TwoFields(records));
    ASSERT_EQ(table_.ReadRecord(0, 0), std::nullopt);  // fills the read-ahead
    table_.SetField(0, 1, "new");
    // Record 500 may already be in memory from the read above, so the write has to replace or drop
    // that older copy.
    ASSERT_EQ(table_.WriteRecord(0, 500), std::nullopt);
    ASSERT_EQ(table_.ReadRecord(0, 500), std::nullopt);
    EXPECT_EQ(table_.GetField(0, 1), "new");
    // A neighbour further on still reads correctly after the write.
    ASSERT_EQ(table_.ReadRecord(0, 999), std::nullopt);
    EXPECT_EQ(table_.GetField(0, 1), "999");
}

// Rewrites most of a table of several megabytes: a long run of records over the write
// blocks, reads of records still collected, a gap, records read before they are written, an
// append.
void RewriteMostRecords(DbfTable& table, bool collect) {
    ASSERT_EQ(table.OpenTable("t.dbf", 0), std::nullopt);
    if (collect) table.CollectWrites(0);
    // These records are written without being read first, so their old flags and other fields are
    // replaced by those of the current record.
    for (std::int32_t k = 0; k < 2000; ++k) {
        table.SetField(0, 1, "new " + std::to_string(k));
        ASSERT_EQ(table.WriteRecord(0, k), std::nullopt);
    }
    // When writes are collected this record may not be on disk yet, and the read must still return
    // the new text.
    ASSERT_EQ(table.ReadRecord(0, 1999), std::nullopt);
    EXPECT_EQ(table.GetField(0, 1), "new 1999");
    // Skipping 2000 to 2199 breaks the run of consecutive records. Each record here is read first,
    // so it keeps its old field 1 and changes in field 2.
    for (std::int32_t k = 2200; k < 2500; ++k) {
        ASSERT_EQ(table.ReadRecord(0, k), std::nullopt);
        table.SetField(0, 2, "more " + std::to_string(k));
        ASSERT_EQ(table.WriteRecord(0, k), std::nullopt);
    }
    // The current record is still the one of number 2499, so the appended one takes over its other
    // fields.
    table.SetField(0, 1, "appended");
    ASSERT_EQ(table.WriteRecord(0, 2500), std::nullopt);
    table.SetRecordCount(0, 2501);
    // Called before WriteCollected, so the new count has to be accepted while the appended record
    // may still be in memory.
    ASSERT_EQ(table.UpdateHeader(0), std::nullopt);
    if (collect) {
        ASSERT_EQ(table.WriteCollected(0), std::nullopt);
    }
    table.CloseTable(0);
}

TEST(CollectWritesTest, LeavesTheSameFileAsWritingEachRecord) {
    const std::string original = test::ThousandByteRecords(2500);
    WriteFileBytes("t.dbf", original);
    // The plain, record by record run provides the expected bytes; both runs start from the same
    // original file.
    DbfTable single;
    RewriteMostRecords(single, false);
    const std::string expected = ReadFileBytes("t.dbf");

    WriteFileBytes("t.dbf", original);
    DbfTable collecting;
    RewriteMostRecords(collecting, true);
    const std::string bytes = ReadFileBytes("t.dbf");
    ASSERT_EQ(bytes.size(), expected.size());
    // Compared as a plain condition, so that a mismatch does not print two texts of about 2.5
    // megabytes.
    EXPECT_TRUE(bytes == expected);

    ASSERT_EQ(collecting.OpenTable("t.dbf", 0), std::nullopt);
    const std::vector<std::string> names = ListField1(collecting);
    ASSERT_EQ(names.size(), 2501u);
    // One probe for each kind of record: 1048 was rewritten, 2100 lies in the gap, 2401 had only
    // field 2 changed, and 2500 is the append.
    EXPECT_EQ(names[1048], "new 1048");
    EXPECT_EQ(names[2100], "old 2100");
    EXPECT_EQ(names[2401], "old 2401");
    EXPECT_EQ(names[2500], "appended");
}

// Collected records are written when the slot is closed without WriteCollected, so nothing
// accepted is lost.
TEST(CollectWritesTest, ClosingWritesWhatIsCollected) {
    WriteFileBytes("t.dbf", test::ThousandByteRecords(3));
    {
        // Nothing calls CloseTable; the end of the block destroys the table, and that must write
        // the collected record.
        DbfTable table;
        ASSERT_EQ(table.OpenTable("t.dbf", 0), std::nullopt);
        table.CollectWrites(0);
        table.SetField(0, 1, "kept");
        ASSERT_EQ(table.WriteRecord(0, 2), std::nullopt);
    }
    DbfTable reader;
    ASSERT_EQ(reader.OpenTable("t.dbf", 0), std::nullopt);
    EXPECT_EQ(ListField1(reader), (std::vector<std::string>{"old 0", "old 1", "kept"}));
}

// A change is written into a new file beside the table: until it is committed the table, as
// any other reader opens it, is the old one; a change abandoned leaves it so.
TEST(ChangeTest, TableChangesOnlyWhenTheChangeIsCommitted) {
    test::TableImage image;
    image.fields = {{"NAME", 'C', 6}};
    image.records = {" old 0 ", " old 1 "};
    const std::string old = image.Bytes();
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        WriteFileBytes("t.dbf", old);
        DbfTable table;
        ASSERT_EQ(table.OpenTable("t.dbf", 0), std::nullopt);
        ASSERT_EQ(table.BeginChange(0), std::nullopt);
        // Appends records 2 and 3 inside the change. The count is raised after each write, because
        // the next append is accepted only at the number equal to the count.
        for (std::int32_t n = 2; n < 4; ++n) {
            table.SetField(0, 1, "new " + std::to_string(n));
            ASSERT_EQ(table.WriteRecord(0, n), std::nullopt);
            table.SetRecordCount(0, static_cast<std::uint32_t>(n + 1));
        }
        ASSERT_EQ(table.DeleteRecords(0, 0, 1), std::nullopt);
        // The table already shows its own pending change, while the file under its name still
        // holds the old bytes.
        EXPECT_EQ(ListField1(table), (std::vector<std::string>{"old 1 ", "new 2", "new 3"}));
        EXPECT_EQ(ReadFileBytes("t.dbf"), old);
        if (commit) {
            ASSERT_EQ(table.CommitChange(0), std::nullopt);
        }
        // Closing without a commit drops the change, which is the path taken when commit is false.
        table.CloseTable(0);
        DbfTable reader;
        ASSERT_EQ(reader.OpenTable("t.dbf", 0), std::nullopt);
        EXPECT_TRUE(reader.SizeMatchesHeader(0));
        const std::vector<std::string> committed{"old 1 ", "new 2", "new 3"};
        const std::vector<std::string> untouched{"old 0 ", "old 1 "};
        EXPECT_EQ(ListField1(reader), commit ? committed : untouched);
        // Neither outcome may leave the temporary file behind.
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
}

// The copy is the table the header describes: bytes an unfinished write left after the
// counted records are not carried into it.
TEST(CopyTableFileTest, CopiesTheCountedTableAndTimeStampAndReportsMissingFiles) {
    test::TableImage image;
    image.fields = {{"NAME", 'C', 200}};
    for (int k = 0; k < 2000; ++k)
        image.records.push_back(" " + std::string(200, static_cast<char>('a' + k % 26)));
    const std::string table = image.Bytes();
    // The end byte is replaced by stray bytes. The copy is expected to equal the full image, so it
    // has to get an end byte of its own.
    WriteFileBytes("source.dbf", table.substr(0, table.size() - 1) + "stray bytes");
    WriteFileBytes("copy.dbf", std::string(400000, 'y'));
    // Moves the source 30 hours back; otherwise equal times could simply mean that both files were
    // written at the same moment.
    std::filesystem::last_write_time(
        "source.dbf", std::filesystem::last_write_time("source.dbf") - std::chrono::hours(30));
    DbfTable engine;
    EXPECT_EQ(engine.CopyTableFile("source.dbf", "copy.dbf"), 0);
    EXPECT_EQ(ReadFileBytes("copy.dbf"), table);
    EXPECT_EQ(std::filesystem::last_write_time("copy.dbf"),
              std::filesystem::last_write_time("source.dbf"));
    EXPECT_EQ(engine.LastTableError(), 0);

    // The return value is a DOS code and LastTableError repeats it. Code 2 covers a missing source
    // and a missing folder on either side.
    EXPECT_EQ(engine.CopyTableFile("missing.dbf", "copy.dbf"), 2);
    EXPECT_EQ(engine.LastTableError(), 2);
    EXPECT_EQ(engine.CopyTableFile("source.dbf", "no/such/dir/copy.dbf"), 2);
    EXPECT_EQ(engine.CopyTableFile("no_dir/source.dbf", "copy.dbf"), 2);
    WriteFileBytes("plain", "");
    // Here a plain file stands where a folder is needed, which gives 3, "path not found", instead
    // of 2.
    EXPECT_EQ(engine.CopyTableFile("plain/x", "copy.dbf"), 3);
    // A source shorter than its header says is no table to back up.
    WriteFileBytes("torn.dbf", table.substr(0, table.size() - 300));
    EXPECT_EQ(engine.CopyTableFile("torn.dbf", "copy.dbf"), 11);
    // The copy is still the first, good one after the failed attempts above.
    EXPECT_EQ(ReadFileBytes("copy.dbf"), table);
}

// The records in bulk, as the backup copy and the payer list take them: every record once, in
// order, in whole records, over several blocks; each field's text as FieldView gives it.
TEST(RecordBlocksTest, ReadingAndCopyingHandEveryRecordOnceInOrder) {
    test::TableImage image;
    image.fields = {{"NAME", 'C', 200}, {"SUM", 'N', 6}};
    for (int k = 0; k < 2000; ++k) {
        std::string record = (k % 5 == 0 ? "*name " : " name ") + std::to_string(k);
        // Flag and name take 201 bytes and the sum 6, hence the record length of 207 used below.
        // For k = 7 the sum is "7.5" behind three blanks.
        record.resize(201, '\0');
        const std::string sum = std::to_string(k % 100) + ".5";
        image.records.push_back(record + std::string(6 - sum.size(), ' ') + sum);
    }
    const std::string table = image.Bytes();
    WriteFileBytes("t.dbf", table);
    std::string all;
    for (const std::string& record : image.records) all += record;

    DbfTable engine;
    ASSERT_EQ(engine.OpenTable("t.dbf", 0), std::nullopt);
    // Makes record 7 current, to show later that reading in bulk does not disturb it.
    ASSERT_EQ(engine.ReadRecord(0, 7), std::nullopt);
    struct Seen {
        std::string bytes;
        int blocks = 0;
        std::vector<std::string> names;
        std::vector<std::string> sums;
    };
    // The returned callback refers to both the engine and the given Seen, so they must outlive the
    // call it is passed to.
    const auto lookInto = [&engine](Seen& seen) {
        return [&engine, &seen](std::uint32_t first, std::span<const char> records) {
            // The number of the first record in a block must match the bytes gathered so far; a
            // skipped or repeated record would break this.
            EXPECT_EQ(first * 207u, seen.bytes.size());
            EXPECT_EQ(records.size() % 207u, 0u);
            seen.bytes.append(records.data(), records.size());
            ++seen.blocks;
            for (std::size_t at = 0; at < records.size(); at += 207) {
                // RecordField takes the field layout from slot 0, so the table has to be open
                // there, also while CopyTableFile runs the callback.
                seen.names.emplace_back(engine.RecordField(0, 1, records.subspan(at, 207)));
                seen.sums.emplace_back(engine.RecordField(0, 2, records.subspan(at, 207)));
            }
        };
    };
    Seen read;
    ASSERT_EQ(engine.ReadRecords(0, lookInto(read)), std::nullopt);
    EXPECT_EQ(read.bytes, all);
    EXPECT_GT(read.blocks, 1);
    EXPECT_EQ(engine.GetField(0, 1), "name 7");  // the current record stays
    for (std::int32_t k : {0, 1, 1265, 1266, 1999}) {
        ASSERT_EQ(engine.ReadRecord(0, k), std::nullopt);
        EXPECT_EQ(read.names[static_cast<std::size_t>(k)], engine.GetField(0, 1));
        EXPECT_EQ(read.sums[static_cast<std::size_t>(k)], engine.GetField(0, 2));
    }
    // A record one byte short, and a field number beyond the two fields, both give an empty text.
    EXPECT_EQ(engine.RecordField(0, 1, std::span(all).first(206)), "");
    EXPECT_EQ(engine.RecordField(0, 3, std::span(all).first(207)), "");

    Seen copied;
    // The copy hands over the same records while it writes, so a caller can look at them without a
    // second pass over the file.
    EXPECT_EQ(engine.CopyTableFile("t.dbf", "copy.dbf", lookInto(copied)), 0);
    EXPECT_EQ(ReadFileBytes("copy.dbf"), table);
    EXPECT_EQ(copied.bytes, all);

    // The file loses its last records under the open table: the reading stops with whole
    // records handed.
    std::filesystem::resize_file("t.dbf", table.size() - 207 * 10);
    Seen cut;
    const Result failed = engine.ReadRecords(0, lookInto(cut));
    ASSERT_TRUE(failed);
    EXPECT_EQ(TableFaultOf(*failed), TableFault::kRecordsPastEnd);
    // What was handed over before the failure is a true beginning of the table, and the callback
    // has checked that it came in whole records.
    EXPECT_EQ(cut.bytes, all.substr(0, cut.bytes.size()));
    EXPECT_LT(cut.bytes.size(), all.size());
}

}  // namespace
}  // namespace pko
