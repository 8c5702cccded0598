#pragma once

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "text/code_pages.h"

namespace pko {

// A test text written in UTF-8, as the program holds it (CP1251).
inline std::string Cp1251(std::string_view utf8) {
    CodePageResult converted = Utf8ToCp1251(utf8);
    if (!converted.Ok()) throw std::invalid_argument("not a CP1251 text: " + std::string(utf8));
    return std::move(converted.text);
}

// Matches a CP1251 text against one written in UTF-8, and shows a mismatch readably.
MATCHER_P(IsText, utf8, "is \"" + std::string(utf8) + "\"") {
    if (std::string_view(arg) == Cp1251(utf8)) return true;
    *result_listener << "which is \"" << Cp1251ToUtf8(arg) << "\"";
    return false;
}

}  // namespace pko
