/*
 * Runs several desks against one register at the same time, each desk a forked process with its
 * own connection. One test lets eight desks compete for order numbers, and the other makes two
 * desks change the same payer from the same version. Children report only through their exit
 * codes, because a failed gtest check in a child would not reach the parent. The parent collects
 * the codes with ExitCodeOf and then reads the stored result over its own connection.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "office/office_payers.h"
#include "office/office_register.h"
#include "office_fixture.h"
#include "office_test_server.h"

namespace pko {
namespace {

// Runs `work` in a child process of its own (a desk), which ends with what it returns.
pid_t StartDesk(const std::function<int()>& work) {
    const pid_t pid = ::fork();
    // _exit skips the exit handlers and the destructors of objects copied from the parent, so a
    // child does not close the parent's server connection or clean up its test database. Locals of
    // `work` itself are still destroyed when it returns.
    if (pid == 0) ::_exit(work());
    EXPECT_GT(pid, 0);
    return pid;
}

int ExitCodeOf(pid_t pid) {
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    // A desk killed by a signal gives 128 plus the signal, so 11 becomes 139 and cannot be
    // mistaken for a code the desks return themselves.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// CP1251 with one blank between the words, where NumberedOrder writes two.
const std::string kAlpha = "\xCE\xCE\xCE \xC0\xEB\xFC\xF4\xE0";

// Saves `count` orders as "Сохранить" does with the server: the number proposed is the
// highest + 1, and a number taken meanwhile is given up for the next free one.
int SaveOrders(const std::string& connection, int desk, int count) {
    // Exit codes tell the parent which step failed: 10 for opening, 11 for reading the highest
    // number, 12 for recording.
    std::unique_ptr<OfficeConnection> office;
    if (!OfficeConnection::Open({connection, "test"}, office).Ok()) return 10;
    office->SetDesk("desk" + std::to_string(desk));
    for (int n = 0; n < count; ++n) {
        std::optional<OrderNumber> highest;
        if (!HighestOfficeNumber(*office, kAlpha, 2026, highest).Ok()) return 11;
        // An empty register starts at 1; width 0 asks for no leading zeros, so it is written "1".
        OrderNumber number = highest ? NumberAfter(*highest) : OrderNumber{1, 0};
        // Another desk may take the number between the proposal and the record. Only that fault,
        // with a next free number supplied, is tried again; the limit keeps a desk from looping
        // for ever.
        for (int tries = 0;; ++tries) {
            RecordedOrder recorded;
            const OfficeResult result =
                RecordOrder(*office, test::NumberedOrder(FormatOrderNumber(number)),
                            "po/" + std::to_string(n) + ".zet", recorded);
            if (result.Ok()) break;
            if (FaultOf(result) != OfficeFault::kNumberTaken || !recorded.nextFree || tries > 10000)
                return 12;
            number = *recorded.nextFree;
        }
    }
    return 0;
}

TEST(OfficeConcurrency, EightDesksSavingAHundredOrdersEachGetEightHundredNumbers) {
    const test::OfficeTestDatabase database;
    // This connection is a temporary, closed at the end of the statement, so no child inherits it.
    ASSERT_TRUE(test::OpenOffice(database));  // the schema, made once before the desks start
    std::vector<pid_t> desks;
    for (int desk = 0; desk < 8; ++desk) {
        desks.push_back(
            StartDesk([&, desk] { return SaveOrders(database.Connection(), desk, 100); }));
    }
    for (const pid_t desk : desks) EXPECT_EQ(ExitCodeOf(desk), 0);

    const auto office = test::OpenOffice(database);
    ASSERT_TRUE(office);
    std::vector<OfficeJournalRow> journal;
    ASSERT_TRUE(ReadOfficeJournal(*office, journal).Ok());
    std::set<std::string> numbers;
    std::set<std::string> orders;
    for (const OfficeJournalRow& row : journal) {
        numbers.insert(row.number);
        // Every desk uses the same file names, po/0.zet to po/99.zet, so the file alone would not
        // tell two desks' orders apart.
        orders.insert(row.savedBy + "/" + row.file);
    }
    // 800 different numbers beginning with 1 and ending with 800 leave no room for a number lost
    // or given twice.
    EXPECT_EQ(journal.size(), 800u);
    EXPECT_EQ(numbers.size(), 800u);
    EXPECT_EQ(orders.size(), 800u);  // no desk's order lost or recorded twice
    EXPECT_EQ(journal.front().number, "1");
    EXPECT_EQ(journal.back().number, "800");
}

TEST(OfficeConcurrency, TwoDesksChangingOnePayerOneWinsTheOtherSeesItsVersion) {
    const test::OfficeTestDatabase database;
    const auto office = test::OpenOffice(database);
    ASSERT_TRUE(office);
    OfficePayer payer;
    ASSERT_TRUE(InsertPayer(*office, test::NumberedPayer(1), payer).Ok());
    // Both pipes must exist before the forks, so that the children inherit them: `ready` carries
    // one byte from each desk to the parent, `go` one byte back to each.
    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const auto edit = [&](const std::string& address, const std::string& otherAddress) {
        std::unique_ptr<OfficeConnection> desk;
        if (!OfficeConnection::Open({database.Connection(), "test"}, desk).Ok()) return 10;
        OfficePayer read;
        if (!ReadPayer(*desk, payer.id, read).Ok()) return 11;
        read.fields[1] = address;
        char byte = 0;
        // A desk reports only after reading the payer, then waits. Neither can update before both
        // hold the same version, which makes the conflict certain.
        if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) return 12;
        OfficePayer stored;
        const OfficeResult result = UpdatePayer(*desk, read, stored);
        // 0 is the winner, 3 a loser that was shown the other desk's address, 13 any other
        // outcome.
        if (result.Ok()) return 0;
        // The loser is shown the winner's payer, not its own.
        return FaultOf(result) == OfficeFault::kConflict && stored.fields[1] == otherAddress ? 3
                                                                                             : 13;
    };
    const pid_t first = StartDesk([&] { return edit("first", "second"); });
    const pid_t second = StartDesk([&] { return edit("second", "first"); });
    char bytes[2];
    // Read one byte at a time, since a single read of two could return after the first desk alone.
    ASSERT_EQ(::read(ready[0], bytes, 1), 1);
    ASSERT_EQ(::read(ready[0], bytes + 1, 1), 1);
    ASSERT_EQ(::write(go[1], bytes, 2), 2);
    const int firstCode = ExitCodeOf(first);
    const int secondCode = ExitCodeOf(second);
    for (const int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    // Either desk may win, so the codes are compared without regard to order.
    EXPECT_EQ(std::multiset<int>({firstCode, secondCode}), (std::multiset<int>{0, 3}));

    OfficePayer now;
    ASSERT_TRUE(ReadPayer(*office, payer.id, now).Ok());
    EXPECT_EQ(now.fields[1], firstCode == 0 ? "first" : "second");
    // Exactly one step up from the inserted version: the refused change did not touch the row.
    EXPECT_EQ(now.version, payer.version + 1);
}

}  // namespace
}  // namespace pko
