#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pko::test {

// The lines that turn `expected` into `actual`, as `diff -u` shows them: hunks headed
// "@@ -a,b +c,d @@", kept lines with a space, removed ones with '-', added ones with '+', and
// `context` kept lines around each change. The lines kept are a longest common subsequence,
// so one inserted line shows as one '+' line. Empty when the two are equal.
std::string UnifiedDiff(const std::vector<std::string>& expected,
                        const std::vector<std::string>& actual, std::size_t context = 3);

}  // namespace pko::test
