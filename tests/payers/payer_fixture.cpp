/*
 * Gives payer tests a scratch directory and ways to fill a payer table there and read it back.
 * SetUp makes the directory current, so the relative table names in the helpers resolve inside it.
 * Setup failures detected by the helpers are thrown, which ends the test at once.
 */
#include "payer_fixture.h"

#include <stdexcept>

#include "file_bytes.h"

#include "dbf/dbf_table.h"
#include "payers/payer_operations.h"
#include "payers/payer_table.h"
#include "text/code_pages.h"

namespace pko::test {

void PayerDirectoryTest::SetUp() {
    previous_ = std::filesystem::current_path();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    directory_ = previous_ / (std::string(info->test_suite_name()) + "." + info->name());
    // Files left by an earlier run go first, because TearDown only restores the current directory
    // and deletes nothing.
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    std::filesystem::current_path(directory_);
}

void PayerDirectoryTest::TearDown() { std::filesystem::current_path(previous_); }

std::string Ansi(std::string_view utf8) {
    CodePageResult result = Utf8ToCp1251(utf8);
    if (!result.Ok()) throw std::invalid_argument("test text outside CP1251");
    return result.text;
}

PayerRecord SamplePayer(std::string_view name) {
    // Only field 0 depends on the name, so two samples of one name compare equal; fields 5 and 6
    // are not set.
    PayerRecord payer;
    payer.fields[0] = Ansi(name);
    payer.fields[1] = Ansi("г. Тверь, ул. Советская, 1");
    payer.fields[2] = "8-4822-123456";
    payer.fields[3] = "40702810563000001234";
    payer.fields[4] = Ansi("ПАО Сбербанк");
    payer.fields[7] = "7707083893";
    payer.fields[8] = "042809679";
    payer.fields[9] = "30101810700000000679";
    return payer;
}

void AppendPayers(const std::vector<PayerRecord>& payers) {
    DbfTable table;
    if (auto error = PreparePayerTable(table)) throw std::runtime_error(*error);
    if (auto error = pko::AppendPayers(table, payers)) throw std::runtime_error(*error);
}

std::string NewTableHeader(std::string_view structure) {
    std::filesystem::create_directories(kPayerDirectory);
    WriteFileBytes("fields.ini", structure);
    DbfTable table;
    if (table.CreateTable(kPayerTableName, "fields.ini", 0)) {
        throw std::runtime_error("cannot create a fixture table");
    }
    table.CloseTable(0);
    std::string bytes = ReadFileBytes(kPayerTableName);
    // Drops the end marker after the header, so that callers can append records and their own
    // 0x1A.
    bytes.pop_back();
    return bytes;
}

void WriteTableOfAnotherStructure() {
    std::string bytes = NewTableHeader("NAME        ,010,000,C,___\r\n");
    // Low byte of the record count in a DBF header.
    bytes[4] = 1;
    // The length is explicit because the literal holds NULs: 1 flag + 6 letters + 4 NULs + 1 end
    // marker = 12.
    WriteFileBytes(kPayerTableName, bytes + std::string(" Ivanov\0\0\0\0\x1A", 12));
}

std::vector<PayerRecord> ReadPayers() {
    DbfTable table;
    if (table.OpenTable(kPayerTableName, 0)) throw std::runtime_error("no payer table");
    std::vector<PayerRecord> payers;
    for (std::uint32_t n = 0; n < table.Info(0).recordCount; ++n) {
        if (table.ReadRecord(0, static_cast<std::int32_t>(n))) {
            throw std::runtime_error("cannot read a payer");
        }
        PayerRecord& payer = payers.emplace_back();
        for (std::size_t k = 0; k < kPayerFieldCount; ++k) {
            // Records count from 0 but the engine's fields from 1, hence k + 1.
            payer.fields[k] = OemToAnsiText(table.GetField(0, static_cast<int>(k + 1)));
        }
    }
    return payers;
}

}  // namespace pko::test
