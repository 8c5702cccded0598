#include "payers/payer_operations.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "dbf/dbf_table.h"
#include "file_bytes.h"
#include "io/failing_files.h"
#include "payer_fixture.h"
#include "payers/payer_records.h"

namespace pko {
namespace {

using test::ReadFileBytes;
using test::SamplePayer;
namespace fs = std::filesystem;

class PayerOperationsTest : public test::PayerDirectoryTest {};

TEST_F(PayerOperationsTest, WriteAppendAndDeleteChangeOnlyTheirPayer) {
    test::AppendPayers({SamplePayer("Альфа"), SamplePayer("Бета"), SamplePayer("Гамма")});
    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    PayerRecord shorter = SamplePayer("Бета-2");
    shorter.fields[1] = "x";
    ASSERT_FALSE(WritePayer(table, 1, shorter));
    ASSERT_FALSE(AppendPayer(table, SamplePayer("Дельта")));
    ASSERT_FALSE(DeletePayer(table, 0));
    EXPECT_EQ(table.Info(0).recordCount, 3u);

    PayerRecord read;
    ASSERT_FALSE(ReadPayer(table, 2, read));
    EXPECT_EQ(read, SamplePayer("Дельта"));
    // Outside the table nothing is done.
    EXPECT_TRUE(DeletePayer(table, 3));
    EXPECT_TRUE(DeletePayer(table, -1));
    EXPECT_TRUE(WritePayer(table, 4, shorter));
    table.CloseTable(0);

    EXPECT_EQ(test::ReadPayers(),
              (std::vector<PayerRecord>{shorter, SamplePayer("Гамма"), SamplePayer("Дельта")}));
    EXPECT_EQ(fs::file_size(kPayerTableName), 354u + 3u * 608u + 1u);
}

// The disk fills up while payers are appended: in the middle of the first record, between
// records, or once the records are written but the header is not. The table keeps its
// former payers, and the message names it.
TEST_F(PayerOperationsTest, AppendThatFailsLeavesTheFormerPayers) {
    const std::vector<PayerRecord> former = {SamplePayer("Альфа"), SamplePayer("Бета")};
    test::AppendPayers(former);
    const std::vector<PayerRecord> added = {SamplePayer("Гамма"), SamplePayer("Дельта")};
    for (const std::uint64_t budget : {0u, 300u, 608u, 2u * 608u}) {
        SCOPED_TRACE(budget);
        FailingFiles files(budget);
        DbfTable table(files);
        ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));
        const PayerResult result = AppendPayers(table, added);
        ASSERT_TRUE(result);
        EXPECT_TRUE(files.Failed());
        EXPECT_NE(result->find("«attr/yb_clt.dbf»"), std::string::npos) << *result;
        table.CloseTable(0);
        EXPECT_EQ(test::ReadPayers(), former);
    }

    // A text the table cannot hold stores nothing, not even the payers before it.
    DbfTable table;
    ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));
    PayerRecord dash = SamplePayer("Банк — Тверь");
    const PayerResult refused = AppendPayers(table, std::vector{added[0], dash});
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("«—»"), std::string::npos) << *refused;
    table.CloseTable(0);
    EXPECT_EQ(test::ReadPayers(), former);
}

// The records an import gathers, block after block, are the bytes the table's own writer
// makes of the same payers, and a record refused halfway leaves nothing of itself in the next.
TEST_F(PayerOperationsTest, GatheredRecordsAreTheBytesTheTableWriterMakes) {
    PayerRecord full;
    for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
        full.fields[k] = std::string(kPayerFields[k].length - 1u, '\xC6');  // Ж
    }
    PayerRecord refused = full;
    refused.fields.back() += "\x97";  // a dash CP866 lacks, past every other text
    std::vector<PayerRecord> payers;
    PayerRecordBlocks records;
    for (int n = 0; n < 7000; ++n) {
        if (n % 100 == 0) {
            ASSERT_TRUE(records.Append(refused));
        }
        PayerRecord payer = n % 2 == 0 ? SamplePayer("Бета " + std::to_string(n)) : full;
        ASSERT_FALSE(records.Append(payer));
        payers.push_back(std::move(payer));
    }
    std::string gathered;
    for (const std::span<const char> block : records.Blocks()) {
        gathered.append(block.begin(), block.end());
    }
    EXPECT_GT(records.Blocks().size(), 1u);
    EXPECT_EQ(records.Count(), payers.size());

    DbfTable table;
    ASSERT_FALSE(PreparePayerTable(table));
    for (const PayerRecord& payer : payers) ASSERT_FALSE(AppendPayer(table, payer));
    table.CloseTable(0);
    const std::string written = ReadFileBytes(kPayerTableName);
    ASSERT_EQ(written.size(), 354u + payers.size() * 608u + 1u);
    EXPECT_TRUE(written.substr(354, gathered.size()) == gathered);
}

TEST_F(PayerOperationsTest, FailuresOfWriteAndDeleteNameTheTable) {
    test::AppendPayers({SamplePayer("Альфа"), SamplePayer("Бета")});
    FailingFiles files(10);
    DbfTable table(files);
    ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));
    const PayerResult written = WritePayer(table, 1, SamplePayer("Бета-2"));
    ASSERT_TRUE(written);
    EXPECT_NE(written->find("Плательщик не сохранён. «attr/yb_clt.dbf»"), std::string::npos)
        << *written;
    const PayerResult deleted = DeletePayer(table, 0);
    ASSERT_TRUE(deleted);
    EXPECT_NE(deleted->find("не удалён"), std::string::npos) << *deleted;
    EXPECT_NE(deleted->find("«attr/yb_clt.dbf»"), std::string::npos) << *deleted;
}

TEST_F(PayerOperationsTest, TableOfAnotherStructureIsNotWritten) {
    test::WriteTableOfAnotherStructure();
    const std::string before = ReadFileBytes(kPayerTableName);
    DbfTable table;
    ASSERT_FALSE(table.OpenTable(kPayerTableName, 0));

    const PayerResult results[] = {WritePayer(table, 0, SamplePayer("Альфа")),
                                   AppendPayer(table, SamplePayer("Альфа"))};
    for (const PayerResult& result : results) {
        ASSERT_TRUE(result);
        EXPECT_NE(result->find("другой структуры"), std::string::npos) << *result;
    }
    table.CloseTable(0);
    EXPECT_EQ(ReadFileBytes(kPayerTableName), before);
}

}  // namespace
}  // namespace pko
