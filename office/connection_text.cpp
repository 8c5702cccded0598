/*
 * Finds the byte ranges of secret values in a connection string without changing or decoding it.
 * The text goes one of two ways: a URI is searched in its user part and its query, anything else
 * is walked keyword by keyword. Offsets count from the start of the text as passed in.
 */
#include "office/connection_text.h"

#include <algorithm>
#include <cctype>

namespace pko {
namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool StartsWithScheme(std::string_view text) {
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

// The keywords whose values are secrets: the password, and the passphrase of the TLS key.
bool IsSecretKeyword(std::string_view keyword) {
    return keyword == "password" || keyword == "sslpassword";
}

// The URI's user part "user:password@" and its query "password=..." or "sslpassword=..."; the
// rest holds no secret.
void FindInUri(std::string_view uri, PasswordSpans& found) {
    const std::size_t start = uri.find("://") + 3;
    const std::size_t end = std::min(uri.find_first_of("/?", start), uri.size());
    const std::size_t at = uri.rfind('@', end == uri.size() ? std::string_view::npos : end - 1);
    if (at != std::string_view::npos && at >= start) {
        const std::size_t colon = uri.find(':', start);
        if (colon != std::string_view::npos && colon < at)
            found.spans.emplace_back(colon + 1, at - colon - 1);
    }
    const std::size_t query = uri.find('?', start);
    if (query == std::string_view::npos) return;
    for (std::size_t pos = query + 1; pos < uri.size();) {
        const std::size_t amp = std::min(uri.find('&', pos), uri.size());
        const std::string_view pair = uri.substr(pos, amp - pos);
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && IsSecretKeyword(pair.substr(0, equals))) {
            found.spans.emplace_back(pos + equals + 1, pair.size() - equals - 1);
        }
        pos = amp + 1;
    }
}

}  // namespace

PasswordSpans FindPasswords(std::string_view text) {
    PasswordSpans found;
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (StartsWithScheme(text.substr(pos))) {
        FindInUri(text.substr(pos), found);
        // FindInUri counted from the scheme; adding the skipped blanks makes the offsets fit the
        // whole text.
        for (auto& span : found.spans) span.first += pos;
        return found;
    }
    // Spans found so far are dropped for a single one: "host=h password" gives offset 7, length 8.
    // Without the word "password" there is no span, only `parsed` false.
    const auto refuse = [&] {
        found.parsed = false;
        found.spans.clear();
        const std::size_t first = text.find("password");
        if (first != std::string_view::npos) found.spans.emplace_back(first, text.size() - first);
        return found;
    };
    while (true) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (pos == text.size()) return found;
        const std::size_t keyStart = pos;
        while (pos < text.size() && text[pos] != '=' && !IsBlank(text[pos])) ++pos;
        const std::string_view keyword = text.substr(keyStart, pos - keyStart);
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        if (pos == text.size() || text[pos] != '=' || keyword.empty()) return refuse();
        ++pos;
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        const std::size_t valueStart = pos;
        if (pos < text.size() && text[pos] == '\'') {
            // A backslash takes the next character with it, so \' does not close the value. That
            // step can pass the end of the text, hence >= below and the std::min in the unquoted
            // branch.
            ++pos;
            while (pos < text.size() && text[pos] != '\'') pos += text[pos] == '\\' ? 2 : 1;
            if (pos >= text.size()) return refuse();
            ++pos;
        } else {
            while (pos < text.size() && !IsBlank(text[pos])) pos += text[pos] == '\\' ? 2 : 1;
            pos = std::min(pos, text.size());
        }
        // A quoted value's span includes its quotes: "password='x y'" gives offset 9, length 5.
        if (IsSecretKeyword(keyword)) found.spans.emplace_back(valueStart, pos - valueStart);
    }
}

}  // namespace pko
