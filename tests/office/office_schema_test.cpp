#include <gtest/gtest.h>

#include "office/office_connection.h"
#include "office/office_payers.h"
#include "office_fixture.h"
#include "office_test_server.h"

namespace pko {
namespace {

TEST(OfficeSchema, AnEmptyDatabaseGetsOurTablesOnceAndKeepsThemForTheNextDesk) {
    const test::OfficeTestDatabase database;
    {
        const auto first = test::OpenOffice(database);
        ASSERT_TRUE(first);
        OfficePayer stored;
        ASSERT_TRUE(InsertPayer(*first, test::NumberedPayer(1), stored).Ok());
    }
    const auto second = test::OpenOffice(database);
    ASSERT_TRUE(second);
    std::vector<OfficePayerName> names;
    ASSERT_TRUE(ListPayerNames(*second, names).Ok());
    EXPECT_EQ(names.size(), 1u);
}

TEST(OfficeSchema, ANewerSchemaOrTablesNotOursAreRefusedAndLeftAlone) {
    const test::OfficeTestDatabase newer;
    ASSERT_TRUE(test::OpenOffice(newer));
    newer.Execute("UPDATE pko_schema SET version = " + std::to_string(kOfficeSchemaVersion + 1));
    const test::OfficeTestDatabase foreign;
    foreign.Execute("CREATE TABLE pko_payers (name text)");
    struct Case {
        const test::OfficeTestDatabase& database;
        const char* says;
    };
    const Case cases[] = {{newer, "более новой версией программы"},
                          {foreign, "это не база программы"}};
    for (const Case& c : cases) {
        std::unique_ptr<OfficeConnection> connection;
        const OfficeResult opened =
            OfficeConnection::Open({c.database.Connection(), "test"}, connection);
        EXPECT_EQ(FaultOf(opened), OfficeFault::kSchema);
        EXPECT_NE(OfficeMessage(opened).find(c.says), std::string::npos) << OfficeMessage(opened);
        EXPECT_NE(OfficeMessage(opened).find(c.database.Name()), std::string::npos)
            << OfficeMessage(opened);
        EXPECT_FALSE(connection);
    }
    // Nothing was created beside the foreign table.
    EXPECT_THROW(foreign.Execute("SELECT 1 FROM pko_schema"), std::runtime_error);
}

}  // namespace
}  // namespace pko
