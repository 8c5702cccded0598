#pragma once

#include <string>

namespace pko::test {

// A database of its own on the build's private PostgreSQL server (pko_add_test(... OFFICE)),
// empty and in UTF-8, dropped when the object goes. Throws std::runtime_error naming the
// reason when there is no server (the test did not join it, or it failed to start).
class OfficeTestDatabase {
  public:
    OfficeTestDatabase();
    ~OfficeTestDatabase();
    OfficeTestDatabase(const OfficeTestDatabase&) = delete;
    OfficeTestDatabase& operator=(const OfficeTestDatabase&) = delete;

    // "host=SOCKETS dbname=NAME user=postgres": what PKO_DATABASE would hold.
    const std::string& Connection() const { return connection_; }
    const std::string& Name() const { return name_; }

    // Runs SQL on the database as the server's owner, for a test to set a scene the program
    // would never make; throws with the server's message when it fails.
    void Execute(const std::string& sql) const;

  private:
    std::string sockets_;
    std::string name_;
    std::string connection_;
};

// The socket directory of the build's private server; throws when it is not running.
std::string OfficeServerSockets();

// The first value `sql` gives on the server `connection` names ("" for none); throws with the
// server's message when it fails.
std::string QueryText(const std::string& connection, const std::string& sql);

}  // namespace pko::test
