#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pko::test {

// Compares `actual` with the lines of the expected-data file `path`, relative to the source
// tree (PKO_SOURCE_DIR), whole: a failure names the file and both line counts, and shows
// the difference as a unified diff from the expected lines to the drawn ones. With
// PKO_WRITE_EXPECTED set to a folder, `actual` is also written there under the file's own
// name, to renew the data on purpose.
testing::AssertionResult MatchesExpectedLines(const std::vector<std::string>& actual,
                                              std::string_view path);

}  // namespace pko::test
