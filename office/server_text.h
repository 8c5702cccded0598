#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pko {

// The edge between the program's CP1251 texts and the server's UTF-8. Every CP1251 byte has a
// character, so a text comes back as it went, but for NUL, which a server text cannot hold.

// False for a text holding NUL.
bool ToServerText(std::string_view cp1251, std::string& utf8);
// NULs dropped: for the copies of an order's texts the journal lists (the image keeps them).
std::string ToServerTextDroppingNul(std::string_view cp1251);
// A character CP1251 lacks (written there by something else) reads as "?".
std::string FromServerText(std::string_view utf8);

// `cp1251` in lower case, Cyrillic and Latin, as the payer list's search folds it.
std::string FoldedForSearch(std::string_view cp1251);
// FoldedForSearch as the server keeps it (UTF-8, NULs dropped).
std::string SearchKey(std::string_view cp1251);

// Appends `element` (UTF-8, or NULL) to the text of an array literal begun with "{": quoted,
// its quotes and backslashes escaped. The caller closes it with "}".
void AppendArrayElement(std::string& array, const std::optional<std::string>& element);

// The bytes as a bytea literal in hexadecimal ("\x0a1b...") and back; false for a text that
// is no such literal.
std::string ToByteaText(std::string_view bytes);
bool FromByteaText(std::string_view text, std::string& bytes);

}  // namespace pko
