#include "io/result.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "io/file_error.h"

namespace pko {
namespace {

Result WriteFirstRecordOf(const std::filesystem::path& file, bool diskFull) {
    if (!diskFull) return {};
    Result failed = SystemFailure(ENOSPC, file);
    failed->record = 0;
    return failed;
}

// A caller tests a result as it tests a std::error_code, and what it is handed back is the
// whole failure as the layer below made it.
TEST(ResultTest, CarriesTheWholeFailureUpAndNothingOnSuccess) {
    const Result written = WriteFirstRecordOf("payers.dbf", false);
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.Ok());
    EXPECT_EQ(written.Code(), 0);

    const Result full = WriteFirstRecordOf("payers.dbf", true);
    ASSERT_TRUE(full);
    EXPECT_FALSE(full.Ok());
    const Result copy = full;  // a kept failure stays whole
    EXPECT_EQ(copy->what, kSystemFailure);
    EXPECT_EQ(copy.Code(), ENOSPC);
    EXPECT_EQ(copy->file, "payers.dbf");
    EXPECT_EQ(copy->reason, FileErrorText(ENOSPC));
    EXPECT_EQ(copy->reason, "диск переполнен");
    EXPECT_EQ(copy->record, 0u);
}

}  // namespace
}  // namespace pko
