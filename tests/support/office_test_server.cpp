/*
 * Gives a test a PostgreSQL database through libpq. The constructor reads the socket directory
 * from the file named by PKO_OFFICE_SERVER_STATE, and connects to the postgres database to create
 * a new one; the destructor drops it the same way. Each Execute and QueryText opens a connection
 * and closes it again, so temporary tables, SET values and open transactions don't carry over to
 * the next call.
 */
#include "office_test_server.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace pko::test {
namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection Connect(const std::string& text) {
    // PQconnectdb gives an object even for a failed connection, which still needs PQfinish; the
    // unique_ptr calls it after the message is copied into the exception.
    Connection connection(PQconnectdb(text.c_str()), PQfinish);
    if (PQstatus(connection.get()) != CONNECTION_OK) {
        throw std::runtime_error("the tests' PostgreSQL server: " +
                                 std::string(PQerrorMessage(connection.get())));
    }
    return connection;
}

Connection Connect(const std::string& sockets, const std::string& database) {
    return Connect("host=" + sockets + " dbname=" + database + " user=postgres");
}

void Run(PGconn* connection, const std::string& sql) {
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(connection, sql.c_str()),
                                                               PQclear);
    // PQexec may return null, which PQresultStatus reports as a fatal error, so that case throws
    // too.
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        throw std::runtime_error(sql + ": " + PQerrorMessage(connection));
    }
}

}  // namespace

std::string OfficeServerSockets() {
    const char* state = std::getenv("PKO_OFFICE_SERVER_STATE");
    if (state == nullptr) {
        throw std::runtime_error("no PostgreSQL server for this test: register it with OFFICE");
    }
    std::ifstream file(state);
    std::string sockets;
    if (!std::getline(file, sockets) || sockets.empty()) {
        throw std::runtime_error(std::string("the tests' PostgreSQL server is not running: no ") +
                                 state);
    }
    return sockets;
}

OfficeTestDatabase::OfficeTestDatabase() : sockets_(OfficeServerSockets()) {
    // Tests of one build run side by side, each in a process of its own.
    static std::atomic<int> made{0};
    // The process id keeps parallel tests apart, the counter the databases of one process:
    // pko_test_812_0, then pko_test_812_1.
    name_ = "pko_test_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
    // From template0, which nobody is connected to, so that databases can be made at once.
    Run(Connect(sockets_, "postgres").get(),
        "CREATE DATABASE " + name_ + " TEMPLATE template0 ENCODING 'UTF8'");
    connection_ = "host=" + sockets_ + " dbname=" + name_ + " user=postgres";
}

OfficeTestDatabase::~OfficeTestDatabase() {
    try {
        // PostgreSQL refuses to drop the database a session is connected to, hence the connection
        // to postgres; FORCE ends sessions still open on the dropped one.
        Run(Connect(sockets_, "postgres").get(),
            "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The server goes with the tests' end anyway.
    }
}

std::string QueryText(const std::string& connection, const std::string& sql) {
    const Connection server = Connect(connection);
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(server.get(), sql.c_str()),
                                                               PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK) {
        throw std::runtime_error(sql + ": " + PQerrorMessage(server.get()));
    }
    // A first value of SQL NULL also gives "", as PQgetvalue returns an empty string for it.
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

void OfficeTestDatabase::Execute(const std::string& sql) const {
    Run(Connect(sockets_, name_).get(), sql);
}

}  // namespace pko::test
