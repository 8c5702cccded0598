/*
 * Each test runs the real pko as a child process and judges it by its exit code, its two output
 * streams and the files it leaves in the working folder. RunPko does the work: it builds the
 * environment, spawns the program and drains both pipes until they close. The fixture offers two
 * settings for PKO_DATABASE, one that names a database of the test's own and one that removes the
 * variable, so the same command can be run against the server or against the folder. Commands in a
 * test build on the files that earlier ones wrote, so their order matters.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "office_test_server.h"
#include "order/order_files.h"
#include "order/order_record.h"

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace pko {
namespace {

// The result of one finished run. An exitCode of -1 means that the program did not end by exiting,
// for example that a signal killed it.
struct Ran {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the real pko with `arguments`, the test's environment changed by `changes` (an empty
// value removes a variable), and collects what it writes.
Ran RunPko(const std::vector<std::string>& arguments,
           const std::map<std::string, std::string>& changes) {
    // Inherited entries named in `changes` are left out first and the non-empty ones added after,
    // so a changed name cannot stand in the list twice. With {"PKO_DATABASE", ""} the first loop
    // drops the variable and the second adds nothing.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!changes.contains(text.substr(0, text.find('=')))) environment.push_back(text);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) environment.push_back(name + "=" + value);
    }
    // argv[0] is the program's own path, by convention, so the arguments proper start at index 1.
    std::vector<std::string> line = {PKO_BINARY};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv and envp borrow the characters of `line` and `environment`. Neither vector may change
    // between here and the spawn, or the pointers would dangle. Both lists must end in a null
    // pointer.
    for (std::string& argument : line) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int out[2];
    int err[2];
    // O_CLOEXEC keeps the four pipe descriptors themselves out of the new program. The duplicates
    // made on 1 and 2 lack the flag, so they survive the exec as its standard output and error.
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, PKO_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
    // The child has its own copies by now, so the parent closes its write ends. While one of them
    // stayed open, read would never report the end of the stream and the loop below would wait
    // forever.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    Ran run;
    // Both pipes are watched together. Reading one to its end before the other could hang: the
    // child would block on a full error pipe while the parent waited for more output.
    std::array<pollfd, 2> pipes = {{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
    for (int open = 2; open > 0;) {
        if (::poll(pipes.data(), pipes.size(), -1) < 0) break;
        for (std::size_t i = 0; i < pipes.size(); ++i) {
            // Any event counts, not just POLLIN: when the child closes its end, poll may report
            // POLLHUP alone, and the read that follows returns 0.
            if (pipes[i].fd < 0 || pipes[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t got = ::read(pipes[i].fd, buffer, sizeof buffer);
            if (got <= 0) {
                ::close(pipes[i].fd);
                // poll skips an entry with a negative descriptor, so the finished pipe stays in
                // the array without waking the loop again.
                pipes[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The first row has a quoted name with doubled quotes inside and fills all ten columns, most of
// them empty. The second stops after two columns, so the import also meets a short row.
const char kPayersCsv[] =
    "Предприятие,Адрес,Телефон,Р/Счет,Банк,Банк 2,Банк 3,ИНН,БИК,К/Счет\r\n"
    "\"ООО \"\"Ромашка\"\"\",г. Москва,,,,,,7707083893,,\r\n"
    "Альфа,Тверь\r\n";

// The date is the same for each order made here, so whether two orders clash depends on their
// numbers alone.
OrderRecord Order(const char* number, const char* payer) {
    OrderRecord order;
    order.orgNameLine1 = "Firm";
    order.docNumber = number;
    order.docDate = "24.12.2026";
    order.payerName = payer;
    order.amountText = "100";
    return order;
}

// database_ must be declared before office_, whose initializer asks it for the connection. folder_
// gives the variable an empty value, which RunPko turns into its removal, so a setting in the
// developer's own environment cannot leak in.
class OfficeBatch : public ::testing::Test {
  protected:
    test::OfficeTestDatabase database_;
    std::map<std::string, std::string> office_ = {{"PKO_DATABASE", database_.Connection()}};
    const std::map<std::string, std::string> folder_ = {{"PKO_DATABASE", ""}};
};

// The third order is numbered 0002 and dated in the same year as order 2, so it counts as the same
// number: two of the three orders move in and the output names 3.zet as the one refused.
TEST_F(OfficeBatch, AFolderMovedInReadsBackThroughThePayerExport) {
    std::filesystem::create_directory("po");
    ASSERT_FALSE(WriteOrderFile("po/1.zet", Order("1", "Ivanov")));
    ASSERT_FALSE(WriteOrderFile("po/2.zet", Order("2", "Petrov")));
    ASSERT_FALSE(WriteOrderFile("po/3.zet", Order("0002", "Sidorov")));
    test::WriteFileBytes("in.csv", kPayersCsv);
    ASSERT_EQ(RunPko({"--payers-import", "in.csv"}, folder_).exitCode, 0);
    // This export, made without the server, is the reference that the server's export is compared
    // with further down.
    ASSERT_EQ(RunPko({"--payers-export", "table.csv"}, folder_).exitCode, 0);

    const Ran moved = RunPko({"--office-import"}, office_);
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_EQ(moved.err, "");
    EXPECT_NE(moved.out.find("перенесено плательщиков: 2"), std::string::npos) << moved.out;
    EXPECT_NE(moved.out.find("«po»: 2"), std::string::npos) << moved.out;
    EXPECT_NE(moved.out.find("3.zet»: номер 0002 за 2026 год уже занят ордером «"),
              std::string::npos)
        << moved.out;

    // The server's payers export as the table's did, byte for byte.
    const Ran exported = RunPko({"--payers-export", "server.csv"}, office_);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(test::ReadFileBytes("server.csv"), test::ReadFileBytes("table.csv"));

    // Moved in twice, nothing is added again.
    const Ran again = RunPko({"--office-import", "po"}, office_);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(
        again.out.find("перенесено плательщиков: 0 (уже были там: 2), ордеров из папки «po»: 0"),
        std::string::npos)
        << again.out;
}

// Three ways of giving the password, each with four commands, make twelve runs. Exit codes are not
// checked: the password must stay out of the output whether a run succeeds or fails.
TEST_F(OfficeBatch, APasswordNeverAppearsInAnyOutputOrFileOfOurs) {
    const std::string secret = "Sekret-42";
    std::filesystem::create_directory("po");
    ASSERT_FALSE(WriteOrderFile("po/1.zet", Order("1", "Ivanov")));
    test::WriteFileBytes("in.csv", kPayersCsv);
    const std::map<std::string, std::string> settings[] = {
        {{"PKO_DATABASE", database_.Connection() + " password=" + secret}},
        {{"PKO_DATABASE",
          "host=" + test::OfficeServerSockets() + " dbname=none user=postgres password=" + secret}},
        {{"PKO_DATABASE",
          "postgresql://postgres:" + secret + "@/none?host=" + test::OfficeServerSockets()}},
    };
    const std::vector<std::string> commands[] = {
        {"--payers-import", "in.csv"},
        {"--payers-export", "out.csv"},
        {"--journal", "j.csv"},
        {"--office-import"},
    };
    for (const auto& setting : settings) {
        for (const auto& command : commands) {
            const Ran run = RunPko(command, setting);
            EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
            EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
        }
    }
    // The runs write into the working folder, so the search covers it and its subfolders after the
    // last run.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(test::ReadFileBytes(entry.path()).find(secret), std::string::npos)
            << entry.path();
    }
}

// The dynamic loader's own report (LD_DEBUG=files) of the shared objects a run maps.
bool LoadsLibpq(const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& setting) {
    std::map<std::string, std::string> changes = setting;
    // The loader writes this report to standard error, which is why the library's name is looked
    // for in run.err.
    changes["LD_DEBUG"] = "files";
    const Ran run = RunPko(arguments, changes);
    return run.err.find("libpq.so") != std::string::npos;
}

TEST_F(OfficeBatch, OnlyTheCommandsThatUseTheServerLoadItsLibrary) {
    test::WriteFileBytes("in.csv", kPayersCsv);
    std::filesystem::create_directory("po");
    // The list's element type is deduced from the first entry, so that one is spelled out; a bare
    // brace list has no type to deduce from.
    for (const std::vector<std::string>& command : {std::vector<std::string>{"--version"},
                                                    {"--help"},
                                                    {"--payers-import", "in.csv"},
                                                    {"--payers-export", "out.csv"},
                                                    {"--journal", "j.csv"}}) {
        EXPECT_FALSE(LoadsLibpq(command, folder_)) << command[0];
    }
    EXPECT_FALSE(LoadsLibpq({"--version"}, office_));
    // With a folder named, the journal is read from it, so even under the office setting the
    // library stays unloaded. The payer export below does need the server, and it also proves that
    // the check can find the library at all.
    EXPECT_FALSE(LoadsLibpq({"--journal", "j.csv", "po"}, office_));
    EXPECT_TRUE(LoadsLibpq({"--payers-export", "out.csv"}, office_));
}

// Without the variable there is nowhere to move the orders to, so the run must fail with 1 and its
// error must name both the variable and office.conf.
TEST_F(OfficeBatch, MovingInWithoutTheSettingSaysHowToMakeOne) {
    const Ran run = RunPko({"--office-import"}, folder_);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("PKO_DATABASE"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("office.conf"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace pko
