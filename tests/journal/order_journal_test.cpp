/*
 * Checks how a folder of order files becomes a journal: which files are listed, in what order, how
 * they are totalled and how they are written as CSV. Most tests use a fixture that fills the
 * folder "po" with good, odd and broken files before the test body runs, then pass it to
 * ReadOrderJournal. A fault of one file is kept in its own entry, while a fault of the folder
 * comes back through the `problem` argument. The expected sums and CSV lines are worked out from
 * the values in SetUp, so changing an order there changes several tests.
 */
#include "journal/order_journal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "io/file_error.h"
#include "order/order_files.h"
#include "text/code_pages.h"
#include "text/utf8.h"

namespace pko {
namespace {

// Source literals are UTF-8 and order texts are CP1251, so payers, numbers and basis lines pass
// through here; only the converted text of the result is used.
std::string Cp1251(std::string_view utf8) { return Utf8ToCp1251(utf8).text; }

// The date and amount are stored byte for byte, without conversion. "не дата" therefore goes in as
// UTF-8, which does no harm because it only has to fail as a date.
void WriteOrder(const std::filesystem::path& file, std::string_view number, std::string_view date,
                std::string_view payer, std::string_view amount) {
    OrderRecord order;
    order.docNumber = Cp1251(number);
    order.docDate = date;
    order.payerName = Cp1251(payer);
    order.amountText = amount;
    order.basisLine1 = Cp1251("Возврат");
    order.basisLine2 = Cp1251("подотчёта");
    // WriteOrderFile returns something that tests false on success. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    ASSERT_FALSE(WriteOrderFile(file, order));
}

class OrderJournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directory(folder_);
        // File names run against the expected order. "b.zet" and "a.ZET" share a date and hold 10
        // and 9, so comparing numbers as text would put 10 first. The capital extension must be
        // accepted too.
        WriteOrder(folder_ / "b.zet", "10", "02.03.2026", "ООО \"Ромашка\", Москва", "1 000,50");
        WriteOrder(folder_ / "a.ZET", "9", "02.03.2026", "ИП Петров", "99,5");
        WriteOrder(folder_ / "c.zet", "1", "01.03.2026", "АО Вектор", "abc");
        WriteOrder(folder_ / "d.zet", "3", "не дата", "Иванов", "5");
        test::WriteFileBytes(folder_ / "short.zet", "too short");
        test::WriteFileBytes(folder_ / "notes.txt", "not an order");
    }

    std::filesystem::path folder_ = "po";
};

TEST_F(OrderJournalTest, ListsEveryOrderFileByDateAndNumberWithTheUnreadableOnes) {
    std::string problem;
    const OrderJournal entries = ReadOrderJournal(folder_, problem);
    EXPECT_EQ(problem, "");
    std::vector<std::string> files;
    for (const JournalEntry& entry : entries) files.push_back(entry.file.filename().string());
    // Dates come first, then numbers by value: 1 of 1 March, then 9 and 10 of 2 March. The order
    // without a readable date follows, then the unreadable file; notes.txt is not listed at all.
    EXPECT_EQ(files, (std::vector<std::string>{"c.zet", "a.ZET", "b.zet", "d.zet", "short.zet"}));
    // The amount "abc" gives no kopecks, yet the order stays in the journal without a sum.
    EXPECT_FALSE(entries[0].kopecks.has_value());
    EXPECT_EQ(entries[1].kopecks, 9950);
    EXPECT_EQ(entries[2].payer, Cp1251("ООО \"Ромашка\", Москва"));
    EXPECT_EQ(entries[2].basis, Cp1251("Возврат подотчёта"));
    ASSERT_TRUE(entries[4].problem.has_value());
    EXPECT_FALSE(entries[4].problem->empty());

    // 99,50 + 1 000,50 + 5,00 = 1105,00. "abc" adds nothing, and the undated order does count
    // here.
    EXPECT_EQ(FormatKopecks(JournalTotal(entries)), "1105,00");
    const std::vector<DayTotal> days = JournalDayTotals(entries);
    // The undated 5,00 belongs to no day, so the days add up to less than the total: 0 for 1 March
    // and 9950 + 100050 = 110000 kopecks for 2 March.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0].date, (CalendarDate{2026, 3, 1}));
    EXPECT_EQ(days[0].kopecks, 0);
    EXPECT_EQ(days[1].kopecks, 110000);
    EXPECT_EQ(days[1].orders, 2u);
}

TEST_F(OrderJournalTest, CsvQuotesWhatNeedsItAndNamesTheProblems) {
    std::string problem;
    const std::string csv = JournalCsv(ReadOrderJournal(folder_, problem));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "Номер,Дата,Плательщик,Сумма,Основание,Файл,Ошибка");
    // A comma or a quote makes a field quoted, with inner quotes doubled. The amount is quoted
    // because of its decimal comma, and the comma after b.zet leaves the problem column empty.
    EXPECT_NE(csv.find("10,02.03.2026,\"ООО \"\"Ромашка\"\", Москва\",\"1 000,50\",Возврат "
                       "подотчёта,b.zet,\r\n"),
              std::string::npos);
    // An unreadable file has five empty order fields, then its name, then the problem.
    EXPECT_NE(csv.find(",,,,,short.zet,"), std::string::npos);
}

// A file name in another encoding (a CP1251 "Иван.zet" from an old disk) is written escaped,
// so both CSV files stay valid text and the name can still be told.
TEST_F(OrderJournalTest, CsvEscapesFileNamesThatAreNotUtf8) {
    WriteOrder(folder_ / (Cp1251("Иван") + ".zet"), "11", "03.03.2026", "Иванов", "1");
    std::string problem;
    const OrderJournal journal = ReadOrderJournal(folder_, problem);
    for (const JournalCsvDialect dialect :
         {JournalCsvDialect::kUtf8, JournalCsvDialect::kSpreadsheet}) {
        const std::string csv = JournalCsv(journal, dialect);
        // Each byte that is not UTF-8 is written as \x and two hex digits: "Иван" in CP1251 is C8
        // E2 E0 ED.
        EXPECT_NE(csv.find("\\xC8\\xE2\\xE0\\xED.zet"), std::string::npos) << csv;
    }
    EXPECT_TRUE(IsUtf8(JournalCsv(journal, JournalCsvDialect::kUtf8)));
}

// The kind of each file comes from the folder's listing: what is not a regular file is named
// as such and never opened for waiting, a link is followed.
TEST(OrderJournalKindsTest, OnlyRegularFilesAreReadAndLinksAreFollowed) {
    const std::filesystem::path folder = "kinds";
    std::filesystem::create_directories(folder / "folder.zet");
    WriteOrder(folder / "order.zet", "1", "02.03.2026", "ИП Петров", "5");
    test::WriteFileBytes(folder / "short.zet", "too short");
    // Opening a pipe for reading waits for a writer, and none ever comes here, so a reader that
    // opened it would hang the test.
    ASSERT_EQ(::mkfifo((folder / "pipe.zet").c_str(), 0600), 0);
    // A relative link target is resolved from the link's own folder, hence "order.zet" without
    // "kinds/".
    std::filesystem::create_symlink("order.zet", folder / "link.zet");
    std::filesystem::create_symlink("missing.zet", folder / "dangling.zet");
    std::string problem;
    const OrderJournal journal = ReadOrderJournal(folder, problem);
    std::map<std::string, std::string> problems;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        // No problem becomes an empty text, and the map sorts by name, so the comparison does not
        // depend on the journal's order.
        problems[std::string(journal.FileName(i))] = journal.Problem(i).value_or("");
    }
    EXPECT_EQ(problems, (std::map<std::string, std::string>{
                            {"dangling.zet", FileErrorText(ENOENT)},
                            {"folder.zet", FileErrorText(EISDIR)},
                            {"link.zet", ""},
                            {"order.zet", ""},
                            {"pipe.zet", FileErrorText(kNotRegularFile)},
                            {"short.zet", "файл короче 1248 байт"},
                        }));
}

TEST_F(OrderJournalTest, ProgressCanStopTheReadingAndAMissingFolderIsNamed) {
    std::string problem;
    std::vector<std::size_t> seen;
    const auto entries =
        ReadOrderJournal(folder_, problem, [&](std::size_t done, std::size_t total) {
            // The total is 5 because notes.txt is not counted. The answer after the first file is
            // 1 < 2, go on; after the second it is 2 < 2, stop, and the two entries already read
            // are kept.
            seen.push_back(done);
            EXPECT_EQ(total, 5u);
            return done < 2;
        });
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));

    EXPECT_TRUE(ReadOrderJournal("missing", problem).empty());
    EXPECT_NE(problem.find("missing"), std::string::npos);
}

}  // namespace
}  // namespace pko
