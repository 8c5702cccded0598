#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pko {

// Where the secrets (password, sslpassword) stand in a libpq connection string, keyword/value
// ("password='x y'") or URI ("postgresql://user:x@host/db?password=x"): the spans of their
// values. `parsed` is false for a text libpq would refuse (a keyword without "=", an unclosed
// quote): its spans then cover everything from the first "password" on, so nothing of it is
// ever shown.
struct PasswordSpans {
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // offset, length
    bool parsed = true;
};
PasswordSpans FindPasswords(std::string_view connection);

}  // namespace pko
