/*
 * GoogleTest finds these PrintTo overloads by argument-dependent lookup, so they have to stay in
 * namespace pko.
 */
#pragma once

#include <ostream>

#include "io/result.h"

namespace pko {

// Readable failures in the test output.
inline void PrintTo(const Failure& failure, std::ostream* out) {
    *out << "what " << failure.what << ", code " << failure.code << ", " << failure.file << ": "
         << failure.reason;
    if (failure.record) *out << ", record " << *failure.record;
}

inline void PrintTo(const Result& result, std::ostream* out) {
    // A Result tests true when it holds a failure, not on success.
    if (result) {
        PrintTo(*result, out);
    } else {
        *out << "no failure";
    }
}

}  // namespace pko
