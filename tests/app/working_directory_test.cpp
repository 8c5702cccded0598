/*
 * Checks which directory the program works in: a desktop start moves to a data directory taken
 * from the environment, other starts stay where they are. The tests parse a command line, pass it
 * with a made-up environment to EnterWorkingDirectory, then compare the process's current
 * directory and the operands. The current directory is shared by the whole process, so the fixture
 * restores it after a test.
 */
#include "app/working_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "file_bytes.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

// An environment of the given variables only.
Environment Variables(std::map<std::string, std::string> variables) {
    // The closure owns the map, so a returned pointer stays valid while that Environment object
    // lives. An absent name gives null and a name set to nothing gives an empty text, which keeps
    // the two cases apart as getenv does.
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

TEST(DesktopDataDirectory, FollowsTheBaseDirectoryRules) {
    struct Case {
        std::map<std::string, std::string> variables;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME wins; otherwise HOME with .local/share is used. With a relative
    // HOME, or no variables, the expected path is empty, meaning there is no data directory.
    const Case cases[] = {
        {{{"XDG_DATA_HOME", "/srv/data"}, {"HOME", "/home/anna"}}, "/srv/data/pko"},
        {{{"HOME", "/home/anna"}}, "/home/anna/.local/share/pko"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/anna"}}, "/home/anna/.local/share/pko"},
        // A relative base directory is ignored, as the rules say.
        {{{"XDG_DATA_HOME", "data"}, {"HOME", "/home/anna"}}, "/home/anna/.local/share/pko"},
        {{{"HOME", "anna"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopDataDirectory(Variables(c.variables)), c.expected)
            << "expected " << c.expected;
    }
}

// Each test starts in its own temporary directory and returns to it afterwards.
class WorkingDirectoryTest : public ::testing::Test {
  protected:
    void TearDown() override { fs::current_path(start_); }

    CommandLine Parse(std::vector<std::string> arguments) { return ParseCommandLine(arguments); }

    // Must stay declared before environment_, whose initializer reads it: members are initialized
    // in the order of declaration.
    const fs::path start_ = fs::current_path();
    const Environment environment_ = Variables(
        {{"XDG_DATA_HOME", (start_ / "deep/data").string()}, {"HOME", (start_ / "home").string()}});
};

TEST_F(WorkingDirectoryTest, DesktopStartWorksInTheDataDirectoryAndFindsNamedFilesWhereTheyLie) {
    const fs::path data = start_ / "deep/data/pko";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> operands;  // as the program then uses them
    };
    // A relative name is tied to the directory the program was started from, so orders/a.zet
    // becomes start_/orders/a.zet. An absolute path and the lone dash pass through unchanged.
    const Case cases[] = {
        {{"--desktop"}, {}},
        {{"--desktop", "orders/a.zet"}, {(start_ / "orders/a.zet").string()}},
        {{"--desktop", "/elsewhere/b.zet"}, {"/elsewhere/b.zet"}},
        {{"--desktop", "--export-pdf", "out.pdf", "a.zet"},
         {(start_ / "out.pdf").string(), (start_ / "a.zet").string()}},
        {{"--desktop", "--payers-import", "-"}, {"-"}},
    };
    for (const Case& c : cases) {
        // The case before left the process in the data directory, and relative operands would then
        // be resolved from there.
        fs::current_path(start_);
        CommandLine line = Parse(c.arguments);
        ASSERT_TRUE(line.fromDesktop);
        ASSERT_NE(line.action, CommandLine::Action::kUsageError) << line.error;
        EXPECT_EQ(EnterWorkingDirectory(line, environment_), std::nullopt);
        // Nothing in the test creates deep/data/pko, so arriving there also shows that the missing
        // levels were made.
        EXPECT_EQ(fs::current_path(), data) << c.arguments.back();
        EXPECT_EQ(line.operands, c.operands) << c.arguments.back();
    }
}

TEST_F(WorkingDirectoryTest, TerminalStartAndTheInformationFormsStayInTheCurrentDirectory) {
    const std::vector<std::string> lines[] = {
        {},
        {"orders/a.zet"},
        {"--export-png", "out.png"},
        {"--desktop", "--help"},
        {"--desktop", "--version"},
        {"--desktop", "--bogus"},
    };
    // Points to a directory no other test uses, so its absence at the end proves that nothing was
    // created.
    const Environment untouched = Variables({{"XDG_DATA_HOME", (start_ / "untouched").string()}});
    for (const auto& arguments : lines) {
        CommandLine line = Parse(arguments);
        // Copied beforehand, because EnterWorkingDirectory may rewrite the operands of the line it
        // is given.
        const std::vector<std::string> operands = line.operands;
        EXPECT_EQ(EnterWorkingDirectory(line, untouched), std::nullopt);
        EXPECT_EQ(fs::current_path(), start_);
        EXPECT_EQ(line.operands, operands);
    }
    EXPECT_FALSE(fs::exists(start_ / "untouched"));
}

TEST_F(WorkingDirectoryTest, DataDirectoryThatCannotBeMadeIsReportedAndNothingChanges) {
    // A plain file as a path component makes it impossible to create blocker/data/pko beneath it.
    test::WriteFileBytes("blocker", "a file where a folder should be");
    struct Case {
        Environment environment;
        std::string named;  // what the message names
    };
    const Case cases[] = {
        {Variables({{"XDG_DATA_HOME", (start_ / "blocker/data").string()}}),
         (start_ / "blocker/data/pko").string()},
        {Variables({}), "HOME"},
    };
    for (const Case& c : cases) {
        CommandLine line = Parse({"--desktop", "a.zet"});
        const auto error = EnterWorkingDirectory(line, c.environment);
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("Не удалось"), std::string::npos) << *error;
        EXPECT_NE(error->find(c.named), std::string::npos) << *error;
        EXPECT_EQ(fs::current_path(), start_);
        // The operand is still relative: names are rewritten only if the move succeeds, otherwise
        // they would no longer match what the user typed.
        EXPECT_EQ(line.operands, std::vector<std::string>{"a.zet"});
    }
}

}  // namespace
}  // namespace pko
