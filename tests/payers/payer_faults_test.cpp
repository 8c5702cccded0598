// The payer table against a failing machine and a hostile user: processes killed halfway,
// two programs at once, outputs and inputs that are not regular files, planted links.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dbf/dbf_table.h"
#include "dbfread.h"
#include "file_bytes.h"
#include "payer_fixture.h"
#include "payers/payer_csv.h"
#include "payers/payer_table.h"
#include "payers/payers_batch.h"
#include "text/code_pages.h"

namespace pko {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ReadFileBytes;
using test::WriteFileBytes;

class PayerFaultsTest : public test::PayerDirectoryTest {};

// A CSV file of `count` payers named "<prefix> <n>".
std::string PayersCsv(const std::string& prefix, int first, int count) {
    std::string csv = PayerCsvHeader();
    for (int n = first; n < first + count; ++n) {
        csv += prefix + " " + std::to_string(n) + ",г. Тверь,123\r\n";
    }
    return csv;
}

// Runs `body` in a child process; its result is the child's exit code.
pid_t StartChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    return child;
}

int WaitFor(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string OemText(const std::string& utf8) { return AnsiToOemText(test::Ansi(utf8)).text; }

int ImportQuietly(const char* csv) {
    std::ostringstream err;
    return RunPayersImport(csv, err);
}

// The names of the payer table as our engine reads them (UTF-8), after checking that the
// table opens, and that Debian's reader reads the same names. Debian's reader goes by the
// end-of-file byte, not by the header's count: while an append is under way it sees the new
// record already, whole, and pko does not yet; `appending` allows for that one record.
std::vector<std::string> NamesReadByBoth(bool appending = false) {
    DbfTable table;
    EXPECT_EQ(table.OpenTableForReading(kPayerTableName, 0), std::nullopt);
    std::vector<std::string> names;
    for (std::uint32_t n = 0; n < table.Info(0).recordCount; ++n) {
        EXPECT_EQ(table.ReadRecord(0, static_cast<std::int32_t>(n)), std::nullopt);
        names.push_back(Cp1251ToUtf8(CurrentPayerName(table, 0)));
    }
    int status = 0;
    std::istringstream read(test::ReadWithDbfread(kPayerTableName, status));
    EXPECT_EQ(status, 0);
    std::string line;
    std::getline(read, line);  // the count
    std::getline(read, line);  // the field names
    std::vector<std::string> theirs;
    while (std::getline(read, line)) theirs.push_back(line);
    if (appending && theirs.size() == names.size() + 1) theirs.pop_back();
    EXPECT_EQ(theirs, names);
    return names;
}

std::vector<std::string> Names(const std::string& prefix, int first, int count) {
    std::vector<std::string> names;
    for (int n = first; n < first + count; ++n) names.push_back(prefix + " " + std::to_string(n));
    return names;
}

template <class Clock = std::chrono::steady_clock>
std::chrono::microseconds TimeOf(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

// Kills `child` after `delay`, unless it ended by itself first.
void KillAfter(pid_t child, std::chrono::microseconds delay) {
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    WaitFor(child);
}

constexpr int kKills = 10;
constexpr int kRows = 3000;

TEST_F(PayerFaultsTest, KilledImportLeavesTheOldOrTheNewTableWhole) {
    WriteFileBytes("first.csv", PayersCsv("Старый", 0, 1000));
    ASSERT_EQ(ImportQuietly("first.csv"), 0);
    WriteFileBytes("more.csv", PayersCsv("Новый", 0, kRows));
    const auto whole =
        TimeOf([] { EXPECT_EQ(WaitFor(StartChild([] { return ImportQuietly("more.csv"); })), 0); });
    std::mt19937 random(20261222);
    std::uniform_int_distribution<long> delay(0, whole.count() * 6 / 5);
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        std::vector<std::string> before = NamesReadByBoth();
        const pid_t child = StartChild([] { return ImportQuietly("more.csv"); });
        KillAfter(child, std::chrono::microseconds(delay(random)));
        const std::vector<std::string> after = NamesReadByBoth();
        if (after.size() == before.size()) {
            EXPECT_EQ(after, before);
        } else {
            const std::vector<std::string> added = Names("Новый", 0, kRows);
            before.insert(before.end(), added.begin(), added.end());
            EXPECT_EQ(after, before);
        }
    }
    // What the killed imports left beside the table goes at the next change.
    ASSERT_EQ(ImportQuietly("first.csv"), 0);
    for (const auto& entry : fs::directory_iterator(kPayerDirectory)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

using Names_ = std::vector<std::string>;

// kKills times: a child repeats `step` on the payer table until it is killed at a random
// moment; then `check` gets the names before and after, as both readers read them.
void KillWhileChanging(std::mt19937& random, const std::function<bool(DbfTable&)>& step,
                       const std::function<void(const Names_&, const Names_&)>& check) {
    std::uniform_int_distribution<long> delay(0, 40000);
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        const Names_ before = NamesReadByBoth();
        const pid_t child = StartChild([&] {
            DbfTable table;
            if (table.OpenTable(kPayerTableName, 0)) return 1;
            while (step(table)) {
            }
            return 1;
        });
        KillAfter(child, std::chrono::microseconds(delay(random)));
        check(before, NamesReadByBoth(true));
    }
}

// A child that deletes the first payer again and again, and one that edits and appends, are
// killed at random moments: every time the table is one a finished change left, whole.
TEST_F(PayerFaultsTest, KilledDeletionsEditsAndAppendsLeaveAWholeTable) {
    WriteFileBytes("payers.csv", PayersCsv("Плательщик", 0, 5000));
    ASSERT_EQ(ImportQuietly("payers.csv"), 0);
    std::mt19937 random(7);

    KillWhileChanging(
        random, [](DbfTable& table) { return !table.DeleteRecords(0, 0, 1); },
        [](const Names_& before, const Names_& after) {
            ASSERT_LE(after.size(), before.size());
            EXPECT_TRUE(std::equal(after.begin(), after.end(), before.end() - after.size()));
        });

    std::uint32_t j = 0;
    KillWhileChanging(
        random,
        [&j](DbfTable& table) {
            const std::uint32_t count = table.Info(0).recordCount;
            const auto edited = static_cast<std::int32_t>(j % count);
            if (table.ReadRecord(0, edited)) return false;
            table.SetField(0, 1, OemText("Правка " + std::to_string(j)));
            if (table.WriteRecord(0, edited)) return false;
            table.SetField(0, 1, OemText("Добавлен " + std::to_string(j++)));
            if (table.WriteRecord(0, static_cast<std::int32_t>(count))) return false;
            table.SetRecordCount(0, count + 1);
            return !table.UpdateHeader(0);
        },
        [](const Names_& before, const Names_& after) {
            ASSERT_GE(after.size(), before.size());
            for (std::size_t k = 0; k < after.size(); ++k) {
                if (k < before.size() && after[k] == before[k]) continue;
                EXPECT_TRUE(after[k].starts_with(k < before.size() ? "Правка " : "Добавлен "))
                    << k << ": " << after[k];
            }
            // The next opening cuts what an unfinished append left: both readers agree again.
            DbfTable table;
            ASSERT_FALSE(PreparePayerTable(table));
            table.CloseTable(0);
            EXPECT_EQ(NamesReadByBoth(), after);
        });
}

TEST_F(PayerFaultsTest, TwoImportsAtOnceKeepEveryRowAndABusyTableIsRefused) {
    WriteFileBytes("a.csv", PayersCsv("Альфа", 0, 2000));
    WriteFileBytes("b.csv", PayersCsv("Бета", 0, 2000));
    const pid_t first = StartChild([] { return ImportQuietly("a.csv"); });
    const pid_t second = StartChild([] { return ImportQuietly("b.csv"); });
    EXPECT_EQ(WaitFor(first), 0);
    EXPECT_EQ(WaitFor(second), 0);
    const std::vector<std::string> names = NamesReadByBoth();
    ASSERT_EQ(names.size(), 4000u);
    const std::vector<std::string> a = Names("Альфа", 0, 2000);
    const std::vector<std::string> b = Names("Бета", 0, 2000);
    std::vector<std::string> ab = a;
    ab.insert(ab.end(), b.begin(), b.end());
    std::vector<std::string> ba = b;
    ba.insert(ba.end(), a.begin(), a.end());
    EXPECT_TRUE(names == ab || names == ba);
    // The backup is a whole table too: the one before the second import.
    DbfTable backup;
    ASSERT_EQ(backup.OpenTableForReading(kPayerBackupName, 0), std::nullopt);
    EXPECT_EQ(backup.Info(0).recordCount, 2000u);
    EXPECT_TRUE(backup.SizeMatchesHeader(0));

    // While another program holds the table, an import waits briefly and then gives up.
    const std::string table = ReadFileBytes(kPayerTableName);
    DirectoryLock held;
    ASSERT_FALSE(LockPayerTable(held));
    const pid_t refused = StartChild([] {
        std::ostringstream err;
        const int code = RunPayersImport("a.csv", err);
        std::ofstream("import.err") << err.str();
        return code;
    });
    EXPECT_EQ(WaitFor(refused), 1);
    const std::string message = ReadFileBytes("import.err");
    EXPECT_NE(message.find(kPayerTableBusy), std::string::npos) << message;
    EXPECT_NE(message.find("«a.csv»"), std::string::npos) << message;
    EXPECT_EQ(ReadFileBytes(kPayerTableName), table);
}

// Unmounts what a test mounted, however the test ends.
class Mounted {
  public:
    explicit Mounted(fs::path point) : point_(std::move(point)) {}
    Mounted(const Mounted&) = delete;
    Mounted& operator=(const Mounted&) = delete;
    ~Mounted() { ::umount(point_.c_str()); }

  private:
    fs::path point_;
};

// As root the permission bits do not stop a write: a read-only mount does.
TEST_F(PayerFaultsTest, ExportReadsAReadOnlyTable) {
    WriteFileBytes("payers.csv", PayersCsv("Плательщик", 0, 3));
    const fs::path outer = fs::current_path();
    std::optional<Mounted> mounted;
    if (::geteuid() == 0) {
        fs::create_directory("ro");
        if (::mount("tmpfs", "ro", "tmpfs", 0, "size=1m") != 0) {
            GTEST_SKIP() << "no read-only mount possible here";
        }
        mounted.emplace(outer / "ro");
        fs::current_path("ro");
        ASSERT_EQ(ImportQuietly("../payers.csv"), 0);
        fs::current_path(outer);
        ASSERT_EQ(::mount(nullptr, "ro", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
        fs::current_path("ro");
    } else {
        ASSERT_EQ(ImportQuietly("payers.csv"), 0);
        fs::permissions(kPayerTableName, fs::perms::owner_read);
        fs::permissions(kPayerDirectory, fs::perms::owner_read | fs::perms::owner_exec);
    }
    std::ostringstream err;
    const int code = RunPayersExport(outer / "out.csv", err);
    fs::current_path(outer);
    if (!mounted) fs::permissions(kPayerDirectory, fs::perms::owner_all);
    EXPECT_EQ(code, 0) << err.str();
    const std::string exported = ReadFileBytes("out.csv");
    for (const std::string& name : Names("Плательщик", 0, 3)) {
        EXPECT_NE(exported.find(name), std::string::npos) << name;
    }
}

TEST_F(PayerFaultsTest, ExportWritesIntoWhatIsNoRegularFileAndReplacesWhatIs) {
    WriteFileBytes("payers.csv", PayersCsv("Плательщик", 0, 2));
    ASSERT_EQ(ImportQuietly("payers.csv"), 0);
    std::ostringstream err;
    ASSERT_EQ(RunPayersExport("expected.csv", err), 0);
    const std::string expected = ReadFileBytes("expected.csv");

    ASSERT_EQ(::mkfifo("fifo.csv", 0600), 0);
    std::string received;
    std::thread reader([&] { received = ReadFileBytes("fifo.csv"); });
    EXPECT_EQ(RunPayersExport("fifo.csv", err), 0) << err.str();
    reader.join();
    EXPECT_EQ(received, expected);
    EXPECT_TRUE(fs::is_fifo("fifo.csv"));

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = StartChild([&] {
        ::dup2(pipeFds[1], STDOUT_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::ostringstream childErr;
        return RunPayersExport("-", childErr);
    });
    ::close(pipeFds[1]);
    std::string standardOutput;
    char block[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], block, sizeof block)) > 0;) {
        standardOutput.append(block, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    EXPECT_EQ(WaitFor(child), 0);
    EXPECT_EQ(standardOutput, expected);
    EXPECT_FALSE(fs::exists("-"));

    // A regular file is replaced by one rename: its other name keeps the old bytes, and there
    // was never a moment without the file.
    WriteFileBytes("out.csv", "old export");
    fs::create_hard_link("out.csv", "old-name.csv");
    EXPECT_EQ(RunPayersExport("out.csv", err), 0);
    EXPECT_EQ(ReadFileBytes("out.csv"), expected);
    EXPECT_EQ(ReadFileBytes("old-name.csv"), "old export");
}

// Links planted at names a careless writer might use for its temporary files: none is
// followed, whatever pko writes.
TEST_F(PayerFaultsTest, PlantedLinksAreNeverFollowed) {
    WriteFileBytes("victim", "precious");
    fs::create_directory(kPayerDirectory);
    for (const char* name : {"attr/~yb_clt.dbf.new", "attr/yb_clt.dbf.new", "attr/cli.ini.new",
                             "out.csv.new", "attr/.yb_clt.dbf.tmp"}) {
        fs::create_symlink(fs::absolute("victim"), name);
    }
    WriteFileBytes("payers.csv", PayersCsv("Плательщик", 0, 2));
    std::ostringstream err;
    ASSERT_EQ(RunPayersImport("payers.csv", err), 0) << err.str();  // creates the table
    ASSERT_EQ(RunPayersImport("payers.csv", err), 0) << err.str();  // backs it up
    ASSERT_EQ(RunPayersExport("out.csv", err), 0) << err.str();
    EXPECT_EQ(ReadFileBytes("victim"), "precious");
    EXPECT_EQ(NamesReadByBoth().size(), 4u);
}

TEST_F(PayerFaultsTest, ImportReadsStandardInputAndRefusesAFifoAtOnce) {
    ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
    std::ostringstream err;
    EXPECT_EQ(RunPayersImport("pipe.csv", err), 1);
    EXPECT_NE(err.str().find("«pipe.csv»"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("не обычный файл"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(kPayerDirectory));

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = StartChild([&] {
        ::dup2(pipeFds[0], STDIN_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return ImportQuietly("-");
    });
    ::close(pipeFds[0]);
    const std::string csv = PayersCsv("Плательщик", 0, 500);
    ASSERT_EQ(::write(pipeFds[1], csv.data(), csv.size()), static_cast<ssize_t>(csv.size()));
    ::close(pipeFds[1]);
    EXPECT_EQ(WaitFor(child), 0);
    EXPECT_EQ(NamesReadByBoth(), Names("Плательщик", 0, 500));

    // A table that is a FIFO is refused too, naming it.
    fs::remove(kPayerTableName);
    ASSERT_EQ(::mkfifo(kPayerTableName, 0600), 0);
    DbfTable table;
    const PayerResult refused = PreparePayerTable(table);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(kPayerTableName), std::string::npos) << *refused;
}

TEST_F(PayerFaultsTest, ImportPastTheRecordLimitNamesTheRowsOfTheFile) {
    WriteFileBytes("one.csv", PayersCsv("Плательщик", 0, 1));
    ASSERT_EQ(ImportQuietly("one.csv"), 0);
    // The table grown to 65,530 records of the first one.
    std::string bytes = ReadFileBytes(kPayerTableName);
    const std::string record = bytes.substr(354, 608);
    bytes.resize(354);
    bytes.reserve(354 + 65530 * 608 + 1);
    for (int k = 0; k < 65530; ++k) bytes += record;
    bytes += '\x1A';
    bytes[4] = '\xFA';
    bytes[5] = '\xFF';
    WriteFileBytes(kPayerTableName, bytes);

    WriteFileBytes("ten.csv", PayersCsv("Ещё", 0, 10));
    std::ostringstream err;
    EXPECT_EQ(RunPayersImport("ten.csv", err), 1);
    EXPECT_NE(err.str().find("65530 записей"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("«ten.csv» 10 плательщиков"), std::string::npos) << err.str();
    EXPECT_EQ(ReadFileBytes(kPayerTableName), bytes);
}

}  // namespace
}  // namespace pko
