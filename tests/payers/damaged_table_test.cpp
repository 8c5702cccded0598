// Tables whose header and file disagree: nothing in them is ever cut without a whole copy
// first, and a table refused is left exactly as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "payer_fixture.h"
#include "payers/payer_csv.h"
#include "payers/payer_table.h"
#include "payers/payers_batch.h"
#include "payers/rescue_copy.h"

namespace pko {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

class DamagedTableTest : public test::PayerDirectoryTest {};

constexpr std::size_t kFirstRecord = 354;
constexpr std::size_t kRecordLength = 608;

void PutCount(std::string& table, std::uint32_t count) {
    for (int k = 0; k < 4; ++k) table[4 + k] = static_cast<char>(count >> (8 * k) & 0xFF);
}

// The clock the rescue names are made from, as a test fixes it.
std::tm TwentyFourthOfDecemberAt1530() {
    std::tm now{};
    now.tm_year = 126;
    now.tm_mon = 11;
    now.tm_mday = 24;
    now.tm_hour = 15;
    now.tm_min = 30;
    return now;
}

void PutHeaderLength(std::string& table, std::uint16_t length) {
    table[8] = static_cast<char>(length & 0xFF);
    table[9] = static_cast<char>(length >> 8);
}

std::vector<fs::path> RescueFiles() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(kPayerDirectory)) {
        if (entry.path().filename().string().starts_with("~yb_clt-")) found.push_back(entry.path());
    }
    return found;
}

TEST(RescueFileNameTest, NamesTheDateAndTheMinuteBesideTheTable) {
    const std::tm now = TwentyFourthOfDecemberAt1530();
    EXPECT_EQ(RescueFileName(kPayerTableName, now), fs::path("attr/~yb_clt-2026-12-24-1530.dbf"));
    EXPECT_EQ(RescueFileName("shared/payers.dbf", now, 1),
              fs::path("shared/~payers-2026-12-24-1530-2.dbf"));
}

// Each damaged table goes through an import of a CSV file without payers, which opens the
// table as the list does: a table cut is copied whole first and the message says so on
// stderr; a table refused stays byte for byte, and the backup of the last opening stays.
TEST_F(DamagedTableTest, TablesCutOnlyAfterAWholeCopyAndRefusedOnesUntouched) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        bool refused;
        std::vector<std::string> said;  // in the message
    };
    const std::vector<Case> cases = {
        {"count below the records",
         [](std::string& t) { PutCount(t, 1); },
         false,
         {"считает записей: 1", "ещё 3 записи.", "в таблице записей: 1."}},
        {"count of zero",
         [](std::string& t) { PutCount(t, 0); },
         false,
         {"ещё 4 записи.", "в таблице записей: 0."}},
        {"a partial record after the last",
         [](std::string& t) { t += std::string(100, 'p'); },
         false,
         {"ещё 0 записей и часть записи."}},
        {"whole records and a partial one past the count",
         [](std::string& t) {
             PutCount(t, 2);
             t.pop_back();
             t += "tail";
         },
         false,
         {"ещё 2 записи и часть записи."}},
        {"count above the records", [](std::string& t) { PutCount(t, 6); }, true, {}},
        {"header length 33",
         [](std::string& t) { PutHeaderLength(t, 33); },
         true,
         {"другой структуры"}},
        {"header length 322",
         [](std::string& t) { PutHeaderLength(t, 322); },
         true,
         {"другой структуры"}},
        {"header length past the file",
         [](std::string& t) { PutHeaderLength(t, 65000); },
         true,
         {}},
    };
    WriteFileBytes("empty.csv", PayerCsvHeader());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(kPayerDirectory);
        test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета"),
                            test::SamplePayer("Гамма"), test::SamplePayer("Дельта")});
        std::string damaged = ReadFileBytes(kPayerTableName);
        ASSERT_EQ(damaged.size(), kFirstRecord + 4 * kRecordLength + 1);
        c.damage(damaged);
        WriteFileBytes(kPayerTableName, damaged);
        WriteFileBytes(kPayerBackupName, "the backup of the last opening");

        std::ostringstream err;
        const int code = RunPayersImport("empty.csv", err);
        const std::string message = err.str();
        for (const std::string& words : c.said) {
            EXPECT_NE(message.find(words), std::string::npos) << message;
        }
        EXPECT_EQ(ReadFileBytes(kPayerBackupName), "the backup of the last opening");
        const std::vector<fs::path> rescues = RescueFiles();
        if (c.refused) {
            EXPECT_EQ(code, 1);
            EXPECT_EQ(ReadFileBytes(kPayerTableName), damaged);
            EXPECT_TRUE(rescues.empty());
            continue;
        }
        EXPECT_EQ(code, 0) << message;
        ASSERT_EQ(rescues.size(), 1u);
        EXPECT_EQ(ReadFileBytes(rescues[0]), damaged);
        EXPECT_NE(message.find(rescues[0].generic_string()), std::string::npos) << message;
        DbfTable table;
        ASSERT_EQ(table.OpenTableForReading(kPayerTableName, 0), std::nullopt);
        EXPECT_TRUE(table.SizeMatchesHeader(0));
    }
}

// Two rescues within a minute keep both copies; the list's opening reports through its notice.
TEST_F(DamagedTableTest, ASecondRescueInTheSameMinuteTakesANameOfItsOwn) {
    test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета")});
    std::string damaged = ReadFileBytes(kPayerTableName);
    PutCount(damaged, 0);
    const std::tm now = TwentyFourthOfDecemberAt1530();
    for (int round = 0; round < 2; ++round) {
        WriteFileBytes(kPayerTableName, damaged);
        DbfTable table;
        std::string notice;
        PrepareOptions options;
        options.notice = &notice;
        options.now = [&] { return now; };
        ASSERT_FALSE(PreparePayerTable(table, options));
        EXPECT_EQ(table.Info(0).recordCount, 0u);
        const fs::path rescue = RescueFileName(kPayerTableName, now, round);
        EXPECT_NE(notice.find(rescue.generic_string()), std::string::npos) << notice;
        EXPECT_EQ(ReadFileBytes(rescue), damaged);
    }
}

// A table lacking only its end byte loses nothing: it gets the byte, and no copy is made.
TEST_F(DamagedTableTest, AMissingEndByteIsAddedWithoutACopy) {
    test::AppendPayers({test::SamplePayer("Альфа")});
    const std::string whole = ReadFileBytes(kPayerTableName);
    WriteFileBytes(kPayerTableName, whole.substr(0, whole.size() - 1));
    DbfTable table;
    std::string notice;
    PrepareOptions options;
    options.notice = &notice;
    ASSERT_FALSE(PreparePayerTable(table, options));
    table.CloseTable(0);
    EXPECT_EQ(ReadFileBytes(kPayerTableName), whole);
    EXPECT_TRUE(notice.empty()) << notice;
    EXPECT_TRUE(RescueFiles().empty());
}

}  // namespace
}  // namespace pko

namespace pko {
namespace {

class LinkedTableTest : public test::PayerDirectoryTest {};

// A table kept elsewhere on purpose, reached through a link: every change is made in that
// file, which is replaced in its own folder, and the link stays; the backup and the rescue
// copy lie beside it.
TEST_F(LinkedTableTest, ChangesGoThroughTheLinkIntoTheTableItPointsTo) {
    test::AppendPayers({test::SamplePayer("Альфа"), test::SamplePayer("Бета")});
    fs::create_directory("shared");
    fs::rename(kPayerTableName, "shared/payers.dbf");
    fs::create_symlink("../shared/payers.dbf", kPayerTableName);

    WriteFileBytes("one.csv", PayerCsvHeader() + "Гамма\r\n");
    std::ostringstream err;
    ASSERT_EQ(RunPayersImport("one.csv", err), 0) << err.str();
    EXPECT_TRUE(fs::is_symlink(kPayerTableName));
    EXPECT_EQ(fs::read_symlink(kPayerTableName), "../shared/payers.dbf");
    EXPECT_TRUE(fs::exists("shared/~payers.dbf"));
    EXPECT_FALSE(fs::exists(kPayerBackupName));
    {
        DbfTable table;
        ASSERT_EQ(table.OpenTableForReading("shared/payers.dbf", 0), std::nullopt);
        EXPECT_EQ(table.Info(0).recordCount, 3u);
    }

    // A count the records belie: the whole file is rescued beside the table it is.
    std::string damaged = ReadFileBytes("shared/payers.dbf");
    PutCount(damaged, 1);
    WriteFileBytes("shared/payers.dbf", damaged);
    WriteFileBytes("empty.csv", PayerCsvHeader());
    ASSERT_EQ(RunPayersImport("empty.csv", err), 0) << err.str();
    EXPECT_TRUE(fs::is_symlink(kPayerTableName));
    std::vector<fs::path> rescues;
    for (const auto& entry : fs::directory_iterator("shared")) {
        if (entry.path().filename().string().starts_with("~payers-")) rescues.push_back(entry);
    }
    ASSERT_EQ(rescues.size(), 1u);
    EXPECT_EQ(ReadFileBytes(rescues[0]), damaged);
    EXPECT_TRUE(RescueFiles().empty());
}

// A link that leads round in a circle is named as such, and nothing is made in its place.
TEST_F(LinkedTableTest, ALinkLoopIsRefusedWithItsOwnReason) {
    fs::create_directory(kPayerDirectory);
    fs::create_symlink("yb_clt.dbf", kPayerTableName);
    DbfTable table;
    const PayerResult result = PreparePayerTable(table);
    ASSERT_TRUE(result);
    EXPECT_NE(result->find("замкнуты в круг"), std::string::npos) << *result;
    EXPECT_TRUE(fs::is_symlink(kPayerTableName));
}

}  // namespace
}  // namespace pko
