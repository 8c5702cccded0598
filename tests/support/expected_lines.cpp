/*
 * Compares lines a test has produced with a file in the source tree found through PKO_SOURCE_DIR,
 * and explains a mismatch with a diff. On request the lines are also written out as new expected
 * data.
 */
#include "expected_lines.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "unified_diff.h"

namespace pko::test {
namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream input(file);
    // Line ends are dropped, so a missing newline at the end of the file makes no difference.
    for (std::string line; std::getline(input, line);) lines.push_back(line);
    return lines;
}

void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream output(file);
    for (const std::string& line : lines) output << line << '\n';
}

}  // namespace

testing::AssertionResult MatchesExpectedLines(const std::vector<std::string>& actual,
                                              std::string_view path) {
    const char* sourceDir = std::getenv("PKO_SOURCE_DIR");
    if (!sourceDir) return testing::AssertionFailure() << "PKO_SOURCE_DIR is not set";
    const std::filesystem::path file = std::filesystem::path(sourceDir) / path;
    // Done before the check that the expected file exists, so that data for a new test can be
    // made. The folders in the path are dropped, so files of the same name overwrite each other.
    if (const char* renewDir = std::getenv("PKO_WRITE_EXPECTED")) {
        WriteLines(std::filesystem::path(renewDir) / file.filename(), actual);
    }
    if (!std::filesystem::is_regular_file(file)) {
        return testing::AssertionFailure() << "no expected data " << file;
    }
    const std::vector<std::string> expected = ReadLines(file);
    if (actual == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << file.string() << ": " << expected.size()
                                       << " lines expected, " << actual.size() << " drawn\n"
                                       << "--- " << path << "\n+++ drawn\n"
                                       << UnifiedDiff(expected, actual);
}

}  // namespace pko::test
