#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace pko {

// What kind of failure an office operation met, for the caller to choose what to offer the
// user; the message says the rest.
enum class OfficeFault : std::uint8_t {
    kNone,
    kLibrary,      // the server's client library (libpq) cannot be loaded
    kSetting,      // the office setting cannot be read or holds no connection string
    kUnreachable,  // no connection, or the connection was lost: nothing was changed
    kTimeout,      // the server did not answer within the time limit; the statement was undone
    kSchema,       // the database holds a schema of a newer program, or not ours
    kConflict,     // another desk changed or deleted the payer since it was read
    kNumberTaken,  // the order's number of its organisation and year is held by another order
    kNotFound,     // no such payer or order (any more)
    kInvalid,      // what was handed in cannot be stored (a text the server cannot take back)
    kRefused,      // the server refused the statement for another reason
};

// The outcome of an office operation: success, or a fault with a Russian message (UTF-8)
// that names the server (never with a password) and gives the server's own reason.
class [[nodiscard]] OfficeResult {
  public:
    OfficeResult() = default;
    static OfficeResult Failure(OfficeFault fault, std::string message) {
        OfficeResult result;
        result.fault_ = fault;
        result.message_ = std::move(message);
        return result;
    }

    bool ok() const { return fault_ == OfficeFault::kNone; }
    OfficeFault fault() const { return fault_; }
    // Empty on success.
    const std::string& message() const { return message_; }

  private:
    OfficeFault fault_ = OfficeFault::kNone;
    std::string message_;
};

}  // namespace pko
