#pragma once

#include <cstdint>
#include <string>

#include "io/result.h"

namespace pko {

// What kind of failure an office operation met, as its Failure::what, for the caller to
// choose what to offer the user; the reason says the rest.
enum class OfficeFault : std::uint8_t {
    kNone,         // only FaultOf's answer for success
    kLibrary,      // the server's client library (libpq) cannot be loaded
    kSetting,      // the office setting's file cannot be read or holds a password
    kUnreachable,  // no connection, or the connection was lost: nothing was changed
    kTimeout,      // the server did not answer within the time limit; the statement was undone
    kSchema,       // the database holds a schema of a newer program, or not ours
    kConflict,     // another desk changed or deleted the payer since it was read
    kNumberTaken,  // the order's number of its organisation and year is held by another order
    kNotFound,     // no such payer or order (any more)
    kInvalid,      // what was handed in cannot be stored (a text the server cannot hold)
    kRefused,      // the server refused the statement for another reason
};

// The outcome of an office operation: io's Result. A failure's `what` is an OfficeFault; its
// `reason` is a whole Russian sentence (UTF-8) that names the server (never with a password)
// and gives the server's own reason, but for kSetting, whose `file` is the setting's file and
// whose `reason` is the cause only (OfficeMessage puts the two together).
using OfficeResult = Result;

Failure OfficeFailure(OfficeFault fault, std::string reason);

// The fault of `result`; kNone on success.
OfficeFault FaultOf(const Result& result);

// The message for the user (UTF-8): the reason, with the setting's file named where there is
// one. Empty on success.
std::string OfficeMessage(const Result& result);

}  // namespace pko
