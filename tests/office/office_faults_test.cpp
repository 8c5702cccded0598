/*
 * Checks what a desk is told, and what stays stored, when the office server is silent, absent, too
 * slow or stopped in the middle of work. Opening faults are provoked with a bare TCP port, a
 * missing socket folder and an unknown database, each through OpenWithin. Later tests hold a row
 * lock, end the desk's session from the server's side, or halt a whole server owned by the test.
 * After such a fault the same OfficeConnection object is used again, since it must recover without
 * being opened anew by its caller.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "office/office_connection.h"
#include "office/office_payers.h"
#include "office_fixture.h"
#include "office_test_server.h"

namespace pko {
namespace {

using namespace std::chrono_literals;

// A TCP port on the loopback that takes connections into its queue and never says a word,
// as a server behind a dead link looks to a desk; or, closed, one that refuses them.
class SilentPort {
  public:
    explicit SilentPort(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The address is zeroed, so its port is 0 and the system picks a free one; getsockname
        // then reads back which. `length` is both input and output of that call.
        socklen_t length = sizeof address;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&address), length), 0);
        EXPECT_EQ(::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length), 0);
        port_ = ntohs(address.sin_port);
        if (listening) {
            // accept is never called: the system completes the TCP connection from the queue by
            // itself, so the client gets through and then waits for an answer that does not come.
            EXPECT_EQ(::listen(fd_, 8), 0);
        } else {
            ::close(fd_);
            // Keeps the destructor from closing the descriptor number a second time. The port
            // number stays known, and as nothing listens on it, connecting is refused.
            fd_ = -1;
        }
    }
    ~SilentPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    int Port() const { return port_; }

  private:
    int fd_ = -1;
    int port_ = 0;
};

// Only for connections that must fail: `office` is expected to stay empty. `limit` bounds the
// opening, and `took` lets the caller see that it was kept.
OfficeResult OpenWithin(const std::string& connection, std::chrono::milliseconds limit,
                        std::chrono::steady_clock::duration& took) {
    std::unique_ptr<OfficeConnection> office;
    const auto start = std::chrono::steady_clock::now();
    const OfficeResult opened = OfficeConnection::Open({connection, "test"}, office, {limit, 5s});
    took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(office);
    return opened;
}

TEST(OfficeFaults, AServerThatCannotBeReachedIsNamedWithTheReasonWithinTheLimit) {
    const SilentPort silent(true);
    const SilentPort closed(false);
    struct Case {
        std::string connection;
        const char* reason;
    };
    // In order: a port that never answers, a port that refuses, a socket folder that does not
    // exist (a host beginning with a slash is a folder to libpq), and a real server without that
    // database. The first message names the limit of 1000 ms as 1 с.
    const Case cases[] = {
        {"host=127.0.0.1 port=" + std::to_string(silent.Port()) + " dbname=pko user=k",
         "не ответил за 1 с"},
        {"host=127.0.0.1 port=" + std::to_string(closed.Port()) + " dbname=pko", "127.0.0.1"},
        {"host=/nonexistent/pko dbname=pko", "/nonexistent/pko"},
        {"host=" + test::OfficeServerSockets() + " dbname=no_such_database user=postgres",
         "no_such_database"},
    };
    for (const Case& c : cases) {
        std::chrono::steady_clock::duration took{};
        const OfficeResult opened = OpenWithin(c.connection, 1000ms, took);
        EXPECT_EQ(FaultOf(opened), OfficeFault::kUnreachable) << c.connection;
        EXPECT_TRUE(OfficeMessage(opened).starts_with("Нет связи с сервером конторы «" +
                                                      c.connection + "»: "))
            << OfficeMessage(opened);
        EXPECT_NE(OfficeMessage(opened).find(c.reason), std::string::npos) << OfficeMessage(opened);
        // Not a measure of speed: without the limit the first case would wait for ever.
        EXPECT_LT(took, 10s) << c.connection;
    }
}

TEST(OfficeFaults, APasswordNeverAppearsInWhatIsShown) {
    const std::string sockets = test::OfficeServerSockets();
    // The password can be given as a key or inside a URI, and both forms must be masked in the
    // message that quotes the connection. Searching for just the beginning of the password also
    // catches one shown in part.
    for (const std::string& connection :
         {"host=" + sockets + " dbname=no_such_database user=postgres password=Sekret-42",
          "postgresql://postgres:Sekret-42@/no_such_database?host=" + sockets}) {
        std::chrono::steady_clock::duration took{};
        const OfficeResult opened = OpenWithin(connection, 5000ms, took);
        EXPECT_FALSE(opened.Ok());
        EXPECT_EQ(OfficeMessage(opened).find("Sekret"), std::string::npos) << OfficeMessage(opened);
        EXPECT_NE(OfficeMessage(opened).find("***"), std::string::npos) << OfficeMessage(opened);
    }
}

TEST(OfficeFaults, AStatementPastTheLimitIsUndoneAndTheNextOneWorks) {
    const test::OfficeTestDatabase database;
    // Five seconds to connect, but half a second for a statement.
    const auto office = test::OpenOffice(database, {5s, 500ms});
    ASSERT_TRUE(office);
    OfficePayer read;
    ASSERT_TRUE(InsertPayer(*office, test::NumberedPayer(1), read).Ok());
    // Another desk holds the payer's row in a transaction that does not end in time.
    const auto blocker = test::OpenOffice(database);
    // The lock is held for about 3 s. The update starts some 0.3 s in, once the lock is taken, and
    // would have to wait far beyond its 500 ms.
    std::thread holder([&] {
        database.Execute("BEGIN; SELECT * FROM pko_payers FOR UPDATE; SELECT pg_sleep(3); COMMIT");
    });
    std::this_thread::sleep_for(300ms);
    OfficePayer changed = read;
    changed.fields[1] = "changed";
    OfficePayer stored;
    const OfficeResult late = UpdatePayer(*office, changed, stored);
    // Joined before the ASSERT below, because leaving the test with a running std::thread would
    // end the whole program. The lock is also gone by then, so an update that was still pending
    // could have gone through and would show in the payer read next.
    holder.join();
    EXPECT_EQ(FaultOf(late), OfficeFault::kTimeout) << OfficeMessage(late);
    EXPECT_NE(OfficeMessage(late).find("не ответил вовремя"), std::string::npos)
        << OfficeMessage(late);
    ASSERT_TRUE(ReadPayer(*office, read.id, stored).Ok());
    EXPECT_EQ(stored.fields, read.fields);
    EXPECT_EQ(stored.version, read.version);
}

TEST(OfficeFaults, AConnectionTheServerEndedIsMadeAgainBeforeTheNextOperation) {
    const test::OfficeTestDatabase database;
    const auto office = test::OpenOffice(database);
    ASSERT_TRUE(office);
    // Limited to this test's database and to sessions named 'pko', so other tests' desks on the
    // same server are left alone.
    database.Execute(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
        "WHERE datname = current_database() AND application_name = 'pko'");
    std::this_thread::sleep_for(200ms);
    OfficePayer stored;
    // `office` still holds the ended session; the insert succeeds only if that is noticed and a
    // new session made first.
    const OfficeResult inserted = InsertPayer(*office, test::NumberedPayer(1), stored);
    EXPECT_TRUE(inserted.Ok()) << OfficeMessage(inserted);
}

// A server of the test's own, which it stops and starts again.
class OwnServer {
  public:
    OwnServer() : state_((std::filesystem::current_path() / "own-server.state").string()) {
        // The start command must finish first: it leaves the state file whose first line is the
        // socket folder that Connection() needs.
        Control("start");
        std::ifstream file(state_);
        std::getline(file, sockets_);
    }
    ~OwnServer() { Control("stop"); }
    // exec: the server's watcher must see this process as the one that started it.
    void Control(const std::string& command) const {
        // The environment must give the source tree in PKO_SOURCE_DIR. The same state file is
        // passed with every command, which is how stop, halt and resume find the server that was
        // started.
        const std::string script =
            std::string(std::getenv("PKO_SOURCE_DIR")) + "/cmake/office-server";
        const std::string line = "exec " + script + " " + command + " " + state_ + " >/dev/null";
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
    }
    std::string Connection() const { return "host=" + sockets_ + " dbname=postgres user=postgres"; }

  private:
    std::string state_;
    std::string sockets_;
};

TEST(OfficeFaults, AnImportWhoseServerStopsMidwayLeavesNothing) {
    const OwnServer server;
    std::unique_ptr<OfficeConnection> office;
    ASSERT_TRUE(OfficeConnection::Open({server.Connection(), "test"}, office).Ok());
    std::vector<OfficePayerFields> payers;
    // The list has to be long enough for the import to be still running when the server is halted;
    // a finished import would have been committed.
    for (int n = 0; n < 65535; ++n) payers.push_back(test::NumberedPayer(n));

    OfficeResult imported;
    OfficePayerImport report;
    // `imported` and `report` belong to this thread until the join, and are read only after it.
    std::thread import([&] { imported = ImportPayers(*office, payers, report); });
    // Stopped once the import's first statements have run on the server, its transaction open.
    const std::string busy =
        "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'pko' AND "
        "xact_start IS NOT NULL AND query LIKE 'WITH input%'";
    // The import counts as under way once a 'pko' session has a transaction open and a query
    // beginning with "WITH input". The polling query begins with SELECT, so it cannot count
    // itself. The wait is bounded to 20000 tries.
    for (int tries = 0; tries < 20000 && test::QueryText(server.Connection(), busy) == "0";
         ++tries) {
        std::this_thread::sleep_for(1ms);
    }
    server.Control("halt");
    import.join();
    EXPECT_EQ(FaultOf(imported), OfficeFault::kUnreachable) << OfficeMessage(imported);
    EXPECT_EQ(report.added, 0u);

    server.Control("resume");
    std::vector<OfficePayerName> names;
    // The same connection object must reach the resumed server again, and the empty list shows
    // that the unfinished transaction left no payer behind.
    const OfficeResult listed = ListPayerNames(*office, names);
    ASSERT_TRUE(listed.Ok()) << OfficeMessage(listed);
    EXPECT_TRUE(names.empty()) << names.size();
}

}  // namespace
}  // namespace pko
