/*
 * Damages a small valid table in one place at a time and checks that opening it is refused with
 * the expected fault, leaves the slot closed and leaves the file untouched. The other tests cover
 * the nearest shapes that must still open, and names the system cannot open as a table. Offsets
 * are counted by hand from the layout: a prefix of 32 bytes, 32 bytes for each field descriptor,
 * one end byte, then the records.
 */
#include <gtest/gtest.h>

#include <string>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "tests/dbf/dbf_fixtures.h"

namespace pko {
namespace {

using test::PutNumber;
using test::ReadFileBytes;
using test::WriteFileBytes;

// A sound table of two records, NAME C 6 and CODE C 2; each case breaks one thing.
std::string SoundTable() {
    test::TableImage image;
    image.fields = {{"NAME", 'C', 6}, {"CODE", 'C', 2}};
    // The first byte of a record is its deletion mark, so a record takes 1 + 6 + 2 = 9 bytes. The
    // header takes 97, so the second record starts at byte 106.
    image.records = {" ABCDEF12", "*GHIJKL34"};
    return image.Bytes();
}

std::string ManyFields(std::size_t count) {
    test::TableImage image;
    // The fields all share one name, which does not stop a table from opening: the case with 128
    // of them is accepted below.
    image.fields.assign(count, {"F", 'C', 1});
    return image.Bytes();
}

struct RefusalCase {
    const char* what;
    std::string bytes;
    TableFault fault;
};

// Offsets used below: 4 is the record count, 8 the header length and 10 the record length.
std::string With(std::size_t at, std::uint32_t value, std::size_t size) {
    std::string bytes = SoundTable();
    PutNumber(bytes, at, value, size);
    return bytes;
}

// The header end replaced by a descriptor's first byte, the header length set to `length`.
std::string Unterminated(std::uint32_t length) {
    std::string bytes = With(8, length, 2);
    // Byte 96 is the one after the two descriptors. Without an end byte there, the list reads on
    // as a third descriptor.
    bytes[32 + 64] = 'X';
    return bytes;
}

TEST(RefusalTest, RefusesTablesThatDoNotHoldTogether) {
    const std::size_t headerLength = 32 + 2 * 32 + 1;
    // Neighbouring cases separate similar faults. A cut at 72 bytes leaves 8 bytes of the second
    // descriptor, while a cut at 96 keeps both descriptors and loses only the end byte. A record
    // length of 8 is one less than the fields need, and the last cut leaves 3 bytes of the second
    // record.
    const RefusalCase cases[] = {
        {"empty file", "", TableFault::kFileTooShort},
        {"31 bytes", SoundTable().substr(0, 31), TableFault::kFileTooShort},
        {"header length 31", With(8, 31, 2), TableFault::kHeaderTooShort},
        {"header length 0", With(8, 0, 2), TableFault::kHeaderTooShort},
        {"record length 0", With(10, 0, 2), TableFault::kRecordLengthZero},
        {"record length 1002", With(10, 1002, 2), TableFault::kRecordTooLong},
        {"65,536 records", With(4, 65536, 4), TableFault::kTooManyRecords},
        {"count 0xFFFFFFFF", With(4, 0xFFFFFFFFu, 4), TableFault::kTooManyRecords},
        {"129 fields", ManyFields(129), TableFault::kTooManyFields},
        {"descriptors cut off", SoundTable().substr(0, 32 + 40), TableFault::kDescriptorsPastEnd},
        {"header length past the file", With(8, 0xFFFF, 2), TableFault::kHeaderPastEnd},
        {"descriptors past the file", Unterminated(0xFFFF), TableFault::kDescriptorsPastEnd},
        {"header end missing, file ends", SoundTable().substr(0, 32 + 64),
         TableFault::kHeaderPastEnd},
        {"fields longer than the record", With(10, 8, 2), TableFault::kFieldsPastRecord},
        {"one record more than the file", With(4, 3, 4), TableFault::kRecordsPastEnd},
        {"records cut off", SoundTable().substr(0, headerLength + 12), TableFault::kRecordsPastEnd},
    };
    // One table and slot 0 serve all cases, so a refusal must also leave the slot fit for the next
    // open.
    DbfTable table;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("bad.dbf", c.bytes);
        const Result result = table.OpenTable("bad.dbf", 0);
        // A result holding a value is an error; success is std::nullopt.
        ASSERT_TRUE(result);
        EXPECT_EQ(TableFaultOf(*result), c.fault);
        // The DOS code is the same for all these cases, so only the fault tells them apart.
        EXPECT_EQ(DosCodeOf(*result), 11);
        EXPECT_EQ(result->file, "bad.dbf");
        EXPECT_FALSE(result->reason.empty());
        EXPECT_EQ(table.LastTableError(), 11);
        EXPECT_FALSE(table.IsOpen(0));

        // Nothing reads or writes through a refused slot.
        EXPECT_EQ(table.Info(0).fieldCount, 0);
        EXPECT_EQ(TableFaultOf(*table.ReadRecord(0, 0)), TableFault::kNotOpen);
        EXPECT_EQ(TableFaultOf(*table.UpdateHeader(0)), TableFault::kNotOpen);
        EXPECT_EQ(ReadFileBytes("bad.dbf"), c.bytes);
    }
}

TEST(RefusalTest, AcceptsTheLimitsThemselves) {
    DbfTable table;
    WriteFileBytes("wide.dbf", ManyFields(128));
    ASSERT_EQ(table.OpenTable("wide.dbf", 0), std::nullopt);
    EXPECT_EQ(table.Info(0).fieldCount, 128);

    // No header end, as some programs write it; the header length alone bounds the list.
    std::string bytes = SoundTable();
    // The records now start at byte 96, so the header length has to drop from 97 to 96 with the
    // erased byte.
    bytes.erase(32 + 64, 1);
    PutNumber(bytes, 8, 32 + 64, 2);
    WriteFileBytes("plain.dbf", bytes);
    ASSERT_EQ(table.OpenTable("plain.dbf", 1), std::nullopt);
    EXPECT_EQ(table.Info(1).fieldCount, 2);
    // Records count from 0 and fields from 1. This record carries the deletion mark and is read
    // all the same.
    ASSERT_EQ(table.ReadRecord(1, 1), std::nullopt);
    EXPECT_EQ(table.GetField(1, 1), "GHIJKL");
}

TEST(RefusalTest, DescriptorListEndsAtTheHeaderEnd) {
    // A longer header (room for a backlink, as newer programs write) holds bytes after 0x0D
    // that are not descriptors.
    std::string bytes = SoundTable();
    const std::size_t headerEnd = 32 + 64;
    // 263 bytes would make eight more descriptors, so a list bounded by the header length alone
    // would not stop at two fields. The records move to byte 360.
    bytes.insert(headerEnd + 1, std::string(263, 'Z'));
    PutNumber(bytes, 8, headerEnd + 1 + 263, 2);
    WriteFileBytes("long_header.dbf", bytes);
    DbfTable table;
    ASSERT_EQ(table.OpenTable("long_header.dbf", 0), std::nullopt);
    EXPECT_EQ(table.Info(0).fieldCount, 2);
    ASSERT_EQ(table.ReadRecord(0, 0), std::nullopt);
    EXPECT_EQ(table.GetField(0, 2), "12");
}

TEST(RefusalTest, MissingFilesSetTheDosCode) {
    DbfTable table;
    // A plain file used as a folder and a folder used as a table give codes 3 and 5.
    WriteFileBytes("plain", "");
    std::filesystem::create_directory("dir.dbf");
    const struct {
        const char* name;
        std::uint8_t code;
    } cases[] = {{"missing.dbf", 2}, {"no_dir/t.dbf", 2}, {"plain/t.dbf", 3}, {"dir.dbf", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = table.OpenTable(c.name, 1);
        ASSERT_TRUE(result);
        EXPECT_EQ(TableFaultOf(*result), TableFault::kSystem);
        EXPECT_EQ(table.LastTableError(), c.code);
        EXPECT_FALSE(table.IsOpen(1));
    }
    WriteFileBytes("good.dbf", SoundTable());
    // A successful open in the same slot clears the last error.
    ASSERT_EQ(table.OpenTable("good.dbf", 1), std::nullopt);
    EXPECT_EQ(table.LastTableError(), 0);
}

}  // namespace
}  // namespace pko
