/*
 * Opens a desk's connection to the office server in two steps, login and then schema, and hands it
 * over only when both succeed. It also works out the "user@host" name the desk signs its records
 * with.
 */
#include "office/office_connection.h"

#include <pwd.h>
#include <unistd.h>

#include "office/office_schema.h"
#include "office/office_session.h"

namespace pko {
namespace {

// "user@host" of this desk: the account's name and the machine's.
std::string ThisDesk() {
    // The numeric id stands in when the account has no passwd entry.
    std::string user = std::to_string(::geteuid());
    // The reentrant form: a window opens its connection on a thread of its own.
    passwd account{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &account, buffer, sizeof buffer, &found) == 0 &&
        found != nullptr && found->pw_name != nullptr) {
        user = found->pw_name;
    }
    char host[256] = {};
    // A truncated name may come back unterminated; the zeroed last byte, kept out of the size
    // passed, ends it.
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return user + "@" + (host[0] != '\0' ? host : "localhost");
}

}  // namespace

// shown_ reads through session_, which is declared and so initialised first; the parameter is
// already moved from.
OfficeConnection::OfficeConnection(std::unique_ptr<OfficeSession> session)
    : session_(std::move(session)), shown_(session_->ShownServer()), desk_(ThisDesk()) {}

OfficeConnection::~OfficeConnection() = default;

OfficeResult OfficeConnection::Open(const OfficeSetting& setting,
                                    std::unique_ptr<OfficeConnection>& connection,
                                    const OfficeLimits& limits) {
    connection.reset();
    auto session = std::make_unique<OfficeSession>(setting, limits);
    if (OfficeResult connected = session->Connect(); !connected.Ok()) return connected;
    if (OfficeResult schema = MakeSchemaCurrent(*session); !schema.Ok()) return schema;
    connection = std::make_unique<OfficeConnection>(std::move(session));
    return {};
}

}  // namespace pko
