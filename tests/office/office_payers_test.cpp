/*
 * Checks the shared payer table: storing and listing, changes guarded by a version, search, and
 * import. Each test gets a database of its own with an empty table, so ids and counts depend only
 * on what the test inserts. Every payer carries a version that a change raises, and a change or
 * deletion must name the version it was based on. When that version is out of date nothing is
 * written, and the caller receives the payer as it is now stored.
 */
#include "office/office_payers.h"

#include <gtest/gtest.h>

#include "office_fixture.h"
#include "office_test_server.h"

namespace pko {
namespace {

class OfficePayers : public ::testing::Test {
  protected:
    test::OfficeTestDatabase database_;
    // Declared after the database, so it is opened once that exists and closed before it is
    // destroyed.
    std::unique_ptr<OfficeConnection> office_ = test::OpenOffice(database_);
};

TEST_F(OfficePayers, EveryCp1251TextComesBackAsItWentInIdOrder) {
    // OpenOffice reports a failure without stopping the test, so the connection is checked before
    // it is dereferenced.
    ASSERT_TRUE(office_);
    OfficePayerFields every = test::NumberedPayer(0);
    every[1].clear();
    // Every byte but zero, which a PostgreSQL text cannot hold. Among them is 0x98, which CP1251
    // assigns to no character and which must still come back unchanged.
    for (int byte = 1; byte < 256; ++byte) every[1] += static_cast<char>(byte);
    // Quotes, backslashes, braces and commas have a meaning in PostgreSQL array literals, and
    // apostrophes in SQL strings; here they must pass as plain text.
    every[2] = "\"quoted\" \\ {braces}, 'apostrophes'";
    OfficePayer first;
    OfficePayer second;
    ASSERT_TRUE(InsertPayer(*office_, every, first).Ok());
    ASSERT_TRUE(InsertPayer(*office_, test::NumberedPayer(2), second).Ok());
    EXPECT_LT(first.id, second.id);

    std::vector<OfficePayer> payers;
    ASSERT_TRUE(ListPayers(*office_, payers).Ok());
    ASSERT_EQ(payers.size(), 2u);
    EXPECT_EQ(payers[0].fields, every);
    EXPECT_EQ(payers[1].fields, test::NumberedPayer(2));
    std::vector<OfficePayerName> names;
    ASSERT_TRUE(ListPayerNames(*office_, names).Ok());
    ASSERT_EQ(names.size(), 2u);
    // Field 0 is the payer's name, the one text the short list carries.
    EXPECT_EQ(names[1].name, test::NumberedPayer(2)[0]);
    EXPECT_EQ(names[1].version, second.version);
}

TEST_F(OfficePayers, AChangeFromAnOldVersionIsAConflictShowingTheOtherDesksPayer) {
    ASSERT_TRUE(office_);
    OfficePayer read;
    ASSERT_TRUE(InsertPayer(*office_, test::NumberedPayer(1), read).Ok());
    OfficePayer theirs = read;
    theirs.fields[1] = "their address";
    OfficePayer stored;
    ASSERT_TRUE(UpdatePayer(*office_, theirs, stored).Ok());
    EXPECT_GT(stored.version, read.version);

    // Built from the first read, so it still has the version from before the other desk's change.
    OfficePayer mine = read;
    mine.fields[1] = "my address";
    OfficePayer current;
    const OfficeResult conflict = UpdatePayer(*office_, mine, current);
    EXPECT_EQ(FaultOf(conflict), OfficeFault::kConflict);
    // On a conflict the last argument is filled with the stored payer, giving the caller both the
    // other desk's text and the version needed to write over it.
    EXPECT_EQ(current.fields[1], "their address");
    EXPECT_EQ(current.version, stored.version);
    // Deleting from the old version is refused the same way; from the current one it works.
    EXPECT_EQ(FaultOf(DeletePayer(*office_, read.id, read.version, current)),
              OfficeFault::kConflict);
    // Writing again over the version now seen stores knowingly.
    mine.version = current.version;
    // Accepted because `mine` now carries the version returned by the conflict. The new version
    // goes into `stored`; the payer is then read again to get the one the deletion needs.
    ASSERT_TRUE(UpdatePayer(*office_, mine, stored).Ok());
    ASSERT_TRUE(ReadPayer(*office_, read.id, current).Ok());
    EXPECT_EQ(current.fields[1], "my address");
    ASSERT_TRUE(DeletePayer(*office_, read.id, current.version, current).Ok());
    EXPECT_EQ(FaultOf(ReadPayer(*office_, read.id, current)), OfficeFault::kNotFound);
    // `mine` has an outdated version as well, but a payer that is gone is reported as not found,
    // not as a conflict.
    EXPECT_EQ(FaultOf(UpdatePayer(*office_, mine, stored)), OfficeFault::kNotFound);
    EXPECT_EQ(FaultOf(DeletePayer(*office_, read.id, mine.version, current)),
              OfficeFault::kNotFound);
}

TEST_F(OfficePayers, SearchFindsAPartOfTheNameInEitherCaseOrOfTheInn) {
    ASSERT_TRUE(office_);
    const std::pair<const char*, const char*> payers[] = {
        {"\xCE\xCE\xCE \xD0\xEE\xEC\xE0\xF8\xEA\xE0", "7707083893"},    // ООО Ромашка
        {"\xC8\xCF \xD0\xCE\xCC\xC0\xD8\xCA\xC8\xCD", "500100732259"},  // ИП РОМАШКИН
        {"Alpha Ltd", "7707083893"},
    };
    std::vector<std::int64_t> ids;
    for (const auto& [name, inn] : payers) {
        // The other fields hold texts such as "Плат 0.1", which contain none of the searched
        // parts.
        OfficePayerFields fields = test::NumberedPayer(0);
        fields[0] = name;
        fields[kOfficeInnField] = inn;
        OfficePayer stored;
        ASSERT_TRUE(InsertPayer(*office_, fields, stored).Ok());
        ids.push_back(stored.id);
    }
    struct Case {
        const char* part;
        std::vector<std::int64_t> found;
    };
    // Lower-case "ромаш" must find both "Ромашка" and "РОМАШКИН", so case is ignored for Cyrillic
    // too. "7707" matches the start of the ИНН shared by the first and third payers. An empty part
    // finds everyone, and an unmatched one gives an empty list with no fault.
    const Case cases[] = {
        {"\xF0\xEE\xEC\xE0\xF8", {ids[0], ids[1]}},  // "ромаш"
        {"ALPHA", {ids[2]}},
        {"7707", {ids[0], ids[2]}},
        {"", ids},
        {"\xE1\xE5\xE7", {}},  // "без"
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> found;
        ASSERT_TRUE(SearchPayers(*office_, c.part, found).Ok());
        EXPECT_EQ(found, c.found) << c.part;
    }
}

TEST_F(OfficePayers, AnImportIsAllOrNothing) {
    ASSERT_TRUE(office_);
    OfficePayer held;
    // These two make payers 3 and 5 of the import already held.
    ASSERT_TRUE(InsertPayer(*office_, test::NumberedPayer(3), held).Ok());
    ASSERT_TRUE(InsertPayer(*office_, test::NumberedPayer(5), held).Ok());
    std::vector<OfficePayerFields> payers;
    for (int n = 0; n < 4500; ++n) payers.push_back(test::NumberedPayer(n));
    // Held too, as the table's import counts it: the blanks around the name and ИНН aside.
    payers[5][0] = " " + payers[5][0] + " ";
    payers[5][7] += " ";
    OfficePayerImport report;
    ASSERT_TRUE(ImportPayers(*office_, payers, report).Ok());
    // Payers already held are counted but still added: all 4500 go in and 2 are reported, so the
    // table ends with 4502.
    EXPECT_EQ(report.added, payers.size());
    EXPECT_EQ(report.alreadyHeld, 2u);
    std::vector<OfficePayer> stored;
    ASSERT_TRUE(ListPayers(*office_, stored).Ok());
    ASSERT_EQ(stored.size(), payers.size() + 2);
    // The list is in id order, so the two payers inserted by hand come first and the import starts
    // at index 2.
    EXPECT_EQ(stored[2].fields, payers[0]);
    EXPECT_EQ(stored.back().fields, payers.back());

    // A text the server cannot hold in the last batch: the earlier batches go too.
    payers.back()[4] = std::string("a\0b", 3);
    // The zero byte sits in the last of the 4500 payers, so everything before it is acceptable;
    // the message must contain that number.
    const OfficeResult refused = ImportPayers(*office_, payers, report);
    EXPECT_EQ(FaultOf(refused), OfficeFault::kInvalid);
    EXPECT_NE(OfficeMessage(refused).find("4500"), std::string::npos) << OfficeMessage(refused);
    // `report` still held 4500 from the first import, so a refused import has to set it back to
    // zero.
    EXPECT_EQ(report.added, 0u);
    ASSERT_TRUE(ListPayers(*office_, stored).Ok());
    EXPECT_EQ(stored.size(), payers.size() + 2);
}

}  // namespace
}  // namespace pko
