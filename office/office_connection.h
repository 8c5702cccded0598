#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "office/office_result.h"
#include "office/office_setting.h"

namespace pko {

// How long the desk waits for the server before it says so; nothing ever waits longer.
struct OfficeLimits {
    std::chrono::milliseconds connect{5000};  // to reach the server and log in
    // For one statement; the server undoes one past it, and the desk waits 2 s more for its
    // answer before it gives the connection up. An import is a few dozen statements.
    std::chrono::milliseconds statement{15000};
};

// The schema version this program writes and reads.
inline constexpr int kOfficeSchemaVersion = 1;

class OfficeSession;  // the loaded library and the server's connection; private to office/

// One connection of this desk to the office server. Any thread may use it, one at a time; a
// window that must not wait uses it on a thread of its own. Every operation of office/ first
// connects again when the server has ended the connection since the last one; a connection
// lost during an operation fails it with kUnreachable (its transaction undone by the server),
// and the next operation connects again.
class OfficeConnection {
  public:
    // Loads libpq (only now: a program that never opens a connection never loads it),
    // connects within limits.connect, and makes the schema current: an empty database gets
    // our tables and version; an older version of ours is brought up to date in one
    // transaction; a newer one, or tables that are not ours, fail with kSchema. On failure
    // `connection` stays empty and the message names the server (ShownConnection) and gives
    // its reason.
    static OfficeResult Open(const OfficeSetting& setting,
                             std::unique_ptr<OfficeConnection>& connection,
                             const OfficeLimits& limits = {});

    ~OfficeConnection();
    OfficeConnection(const OfficeConnection&) = delete;
    OfficeConnection& operator=(const OfficeConnection&) = delete;

    // Who saves from this desk, as the journal shows it: "user@host" of the desk's account
    // and machine (UTF-8). SetDesk replaces it (a test, or a desk named in its setting).
    const std::string& Desk() const { return desk_; }
    void SetDesk(std::string desk) { desk_ = std::move(desk); }

    // The server as messages name it (ShownConnection of the setting).
    const std::string& ShownServer() const { return shown_; }

    // For the operations of office/ only.
    OfficeSession& Session() { return *session_; }
    explicit OfficeConnection(std::unique_ptr<OfficeSession> session);

  private:
    std::unique_ptr<OfficeSession> session_;
    std::string shown_;
    std::string desk_;
};

}  // namespace pko
