#include "order/order_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "file_size_limit.h"
#include "io/failing_files.h"
#include "io/file_error.h"

namespace pko {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

const std::string kShortFileReason = "файл короче 1248 байт";

OrderRecord SampleRecord() {
    OrderRecord record{};
    record.orgNameLine1 = "\xCE\xCE\xCE \"\xD0\xEE\xEC\xE0\xF8\xEA\xE0\"";  // ООО "Ромашка"
    record.docNumber = "17";
    record.amountText = "1234.50";
    record.amountWordsLine1 = "\xCE\xE4\xED\xE0 \xF2\xFB\xF1\xFF\xF7\xE0";  // Одна тысяча
    record.receiptCashier = std::string(17, '\xC8');
    return record;
}

std::string ImageBytes(const OrderRecord& record) {
    const OrderImage image = record.ToImage();
    return {image.begin(), image.end()};
}

// Each test works in an empty directory of its own, as the program works in the current one.
class OrderFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        outer_ = fs::current_path();
        const fs::path own =
            outer_ / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directory(own);
        fs::current_path(own);
    }
    void TearDown() override { fs::current_path(outer_); }

  private:
    fs::path outer_;
};

std::vector<std::string> DirectoryEntries(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST_F(OrderFilesTest, WrittenFileIsTheImageAndReadsBack) {
    const OrderRecord record = SampleRecord();
    ASSERT_FALSE(WriteOrderFile("order.zet", record));
    EXPECT_EQ(ReadFileBytes("order.zet"), ImageBytes(record));

    OrderRecord loaded{};
    loaded.payerName = "left over";
    ASSERT_FALSE(ReadOrderFile("order.zet", loaded));
    EXPECT_EQ(loaded.ToImage(), record.ToImage());
    EXPECT_EQ(DirectoryEntries("."), std::vector<std::string>{"order.zet"});
}

TEST_F(OrderFilesTest, ReplacingAFileKeepsItsPermissions) {
    WriteFileBytes("order.zet", "old");
    fs::permissions("order.zet",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_FALSE(WriteOrderFile("order.zet", SampleRecord()));
    EXPECT_EQ(ReadFileBytes("order.zet"), ImageBytes(SampleRecord()));
    EXPECT_EQ(fs::status("order.zet").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(OrderFilesTest, ShortFileIsRefusedAndTheRecordKept) {
    const std::string image = ImageBytes(SampleRecord());
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{1247}}) {
        SCOPED_TRACE(size);
        WriteFileBytes("short.zet", image.substr(0, size));
        OrderRecord record{};
        record.payerName = "kept";
        const Result error = ReadOrderFile("short.zet", record);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, 0);
        EXPECT_EQ(error->reason, kShortFileReason);
        EXPECT_EQ(record.payerName, "kept");
        EXPECT_EQ(record.orgNameLine1, "");
    }
}

TEST_F(OrderFilesTest, LongerFileGivesItsFirstImage) {
    WriteFileBytes("long.zet", ImageBytes(SampleRecord()) + std::string(500, '\x05'));
    OrderRecord record{};
    ASSERT_FALSE(ReadOrderFile("long.zet", record));
    EXPECT_EQ(record.ToImage(), SampleRecord().ToImage());
}

// A file of gigabytes is no order file: refused with its reason, without being read, at
// "Открыть" and at the start alike (a sparse file stands for a large one).
TEST_F(OrderFilesTest, AFileFarLongerThanAnOrderIsRefused) {
    WriteFileBytes("huge.zet", ImageBytes(SampleRecord()));
    fs::resize_file("huge.zet", std::uint64_t{3} << 30);
    OrderRecord record{};
    const auto error = ReadOrderFile("huge.zet", record);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, FileErrorText(kFileTooLarge));
    EXPECT_EQ(record.ToImage(), OrderRecord{}.ToImage());
    LoadLastOrder(record, "huge.zet");
    EXPECT_EQ(record.ToImage(), OrderRecord{}.ToImage());
}

// A FIFO would block an open for reading until someone writes into it: it is refused at
// once, as a directory is.
TEST_F(OrderFilesTest, UnreadableFileGivesTheReason) {
    fs::create_directory("folder.zet");
    ASSERT_EQ(::mkfifo("pipe.zet", 0600), 0);
    struct Case {
        const char* file;
        int errorNumber;
    };
    for (const Case& c : {Case{"missing.zet", ENOENT}, Case{"folder.zet", EISDIR},
                          Case{"pipe.zet", kNotRegularFile}}) {
        SCOPED_TRACE(c.file);
        OrderRecord record = SampleRecord();
        const Result error = ReadOrderFile(c.file, record);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.errorNumber);
        EXPECT_EQ(error->reason, FileErrorText(c.errorNumber));
        EXPECT_EQ(error->file, c.file);
        EXPECT_EQ(record.ToImage(), SampleRecord().ToImage());

        OrderRecord started = SampleRecord();
        LoadLastOrder(started, c.file);
        EXPECT_EQ(started.ToImage(), SampleRecord().ToImage());
    }
}

TEST_F(OrderFilesTest, TextInFieldsNoCommandSetsIsLoaded) {
    std::string image(OrderRecord::kImageSize, '\0');
    image.replace(1113, 6,
                  "\x05"
                  "spare");  // headerSpare1
    image.replace(387, 4,
                  "\x03"
                  "abc");  // creditBlankLine1
    WriteFileBytes("spare.zet", image);
    WriteFileBytes("zet_p.dat", image);

    OrderRecord opened{};
    ASSERT_FALSE(ReadOrderFile("spare.zet", opened));
    OrderRecord started{};
    LoadLastOrder(started);
    for (const OrderRecord* record : {&opened, &started}) {
        EXPECT_EQ(record->headerSpare1, "spare");
        EXPECT_EQ(record->creditBlankLine1, "abc");
    }
}

TEST_F(OrderFilesTest, FailedWriteLeavesNoTraceAndReportsTheReason) {
    fs::create_directory("taken");
    WriteFileBytes("taken/inside", "x");
    struct Case {
        const char* file;
        int errorNumber;
    };
    for (const Case& c : {Case{"taken", EISDIR}, Case{"no/such/dir/order.zet", ENOENT}}) {
        SCOPED_TRACE(c.file);
        const Result error = WriteOrderFile(c.file, SampleRecord());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.errorNumber);
        EXPECT_FALSE(error->reason.empty());
    }
    EXPECT_EQ(DirectoryEntries("."), std::vector<std::string>{"taken"});
    EXPECT_EQ(ReadFileBytes("taken/inside"), "x");
}

TEST_F(OrderFilesTest, EveryWriteFlushCloseOrRenameFailureKeepsTheOldFile) {
    OrderRecord old{};
    old.docNumber = "old";
    ASSERT_FALSE(WriteOrderFile("order.zet", old));
    struct Case {
        const char* name;
        void (*fail)(FailingFiles&);
        int errorNumber;
    };
    const Case cases[] = {
        {"disk full", [](FailingFiles& f) { f.SetBudget(700); }, EIO},
        {"flush", [](FailingFiles& f) { f.FailSync(EIO); }, EIO},
        {"close", [](FailingFiles& f) { f.FailClose(EDQUOT); }, EDQUOT},
        {"rename", [](FailingFiles& f) { f.FailRename(EBUSY); }, EBUSY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FailingFiles files;
        c.fail(files);
        const Result error = WriteOrderFile(files, "order.zet", SampleRecord());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.errorNumber);
        EXPECT_EQ(error->reason, FileErrorText(c.errorNumber));
        EXPECT_EQ(ReadFileBytes("order.zet"), ImageBytes(old));
        EXPECT_EQ(DirectoryEntries("."), std::vector<std::string>{"order.zet"});
    }
}

// A write cut short by the disk (here a file size limit) must not damage the order on disk.
TEST_F(OrderFilesTest, WriteFailingHalfwayKeepsTheOldFile) {
    OrderRecord old{};
    old.docNumber = "old";
    ASSERT_FALSE(WriteOrderFile("order.zet", old));

    Result error;
    ASSERT_TRUE(test::RunWithFileSizeLimit(
        1000, [&] { error = WriteOrderFile("order.zet", SampleRecord()); }));

    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, EFBIG);
    EXPECT_EQ(ReadFileBytes("order.zet"), ImageBytes(old));
    EXPECT_EQ(DirectoryEntries("."), std::vector<std::string>{"order.zet"});
}

TEST_F(OrderFilesTest, LastOrderRoundTripsThroughTheCurrentDirectory) {
    SaveLastOrder(SampleRecord());
    EXPECT_EQ(ReadFileBytes("zet_p.dat"), ImageBytes(SampleRecord()));
    OrderRecord record{};
    LoadLastOrder(record);
    EXPECT_EQ(record.ToImage(), SampleRecord().ToImage());
}

TEST_F(OrderFilesTest, MissingLastOrderLeavesTheRecordAndSavingSilentlyFails) {
    OrderRecord record = SampleRecord();
    LoadLastOrder(record);
    EXPECT_EQ(record.ToImage(), SampleRecord().ToImage());

    fs::create_directory(kLastOrderFileName);
    SaveLastOrder(record);
    EXPECT_TRUE(fs::is_directory(kLastOrderFileName));
}

TEST_F(OrderFilesTest, ShortLastOrderReplacesOnlyTheBytesItHolds) {
    OrderRecord saved{};
    saved.orgNameLine1 = "first";
    saved.orgNameLine2 = "second";
    saved.receiptOrgName = "third, cut";
    // Ends inside receiptOrgName (offset 80): its length byte and three characters survive.
    WriteFileBytes("zet_p.dat", ImageBytes(saved).substr(0, 84));

    OrderRecord record{};
    record.orgNameLine1 = "will be replaced";
    record.payerName = "kept";
    LoadLastOrder(record);
    EXPECT_EQ(record.orgNameLine1, "first");
    EXPECT_EQ(record.orgNameLine2, "second");
    EXPECT_EQ(record.receiptOrgName, std::string("thi\0\0\0\0\0\0\0", 10));
    EXPECT_EQ(record.payerName, "kept");
}

}  // namespace
}  // namespace pko
