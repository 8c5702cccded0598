#include "expected_lines.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace pko::test {
namespace {

constexpr std::size_t kShownDifferences = 8;

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream input(file);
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
    if (const char* renewDir = std::getenv("PKO_WRITE_EXPECTED")) {
        WriteLines(std::filesystem::path(renewDir) / file.filename(), actual);
    }
    if (!std::filesystem::is_regular_file(file)) {
        return testing::AssertionFailure() << "no expected data " << file;
    }
    const std::vector<std::string> expected = ReadLines(file);
    if (actual == expected) return testing::AssertionSuccess();

    testing::AssertionResult failure = testing::AssertionFailure();
    failure << file.string() << ": " << expected.size() << " lines expected, " << actual.size()
            << " drawn";
    std::size_t shown = 0;
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string none = "(none)";
        const std::string& want = i < expected.size() ? expected[i] : none;
        const std::string& got = i < actual.size() ? actual[i] : none;
        if (want == got) continue;
        if (shown++ == kShownDifferences) {
            failure << "\n  ...";
            break;
        }
        failure << "\n  line " << i + 1 << "\n    expected: " << want << "\n    drawn:    " << got;
    }
    return failure;
}

}  // namespace pko::test
