#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace pko::test {

// Compares `actual` with the lines of the expected-data file `path`, relative to the source
// tree (PKO_SOURCE_DIR), whole: a failure names the file, both line counts and the first
// lines that differ, with their numbers. With PKO_WRITE_EXPECTED set to a folder, `actual` is
// also written there under the file's own name, to renew the data on purpose.
testing::AssertionResult MatchesExpectedLines(const std::vector<std::string>& actual,
                                              std::string_view path);

}  // namespace pko::test
