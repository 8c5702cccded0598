#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pko {

// One value of a CSV file of payers as the payer table will hold it: CP1251 with the
// typographic characters in their plain forms (see PlainFormOf), each character one that CP866
// holds too, at most `most` bytes. `value` is UTF-8 when `utf8`, else Windows-1251.
//
// Made in one pass with no copies, for the many values of a large file: true with `cp1251`
// set when the value converts without any problem; false on a problem of any kind (malformed
// UTF-8, a NUL, a character either code page lacks, a text too long), which the caller then
// names the slow way. `scratch` is room kept from value to value.
bool ConvertCleanly(std::string_view value, bool utf8, std::size_t most, std::string& scratch,
                    std::string& cp1251);

// The most bytes a value of `size` bytes converts to: a character never grows but for the
// ellipsis of Windows-1251, one byte that becomes three.
constexpr std::size_t ConvertedRoom(std::size_t size, bool utf8) { return utf8 ? size : 3 * size; }

// The same conversion in the bytes of the table's record, CP866, written at `out`, which has
// room for ConvertedRoom bytes: the length written, or nothing on a problem of any kind but
// the length.
std::optional<std::size_t> ConvertToRecord(std::string_view value, bool utf8, char* out);

// How far ConvertRunToRecord read and how much it wrote.
struct ConvertedRun {
    std::size_t read = 0;
    std::size_t written = 0;
};

// ConvertToRecord over the text of a CSV file as it stands, for a reader that converts as it
// reads: from the start of `text` to its first `stop` (the separator outside quotes, the
// quote within them), double quote, CR or LF, or its end, where it stops. Nothing on a
// problem of any kind, a text longer than `most` bytes included; `out` has room for `most`
// bytes and 64 more.
std::optional<ConvertedRun> ConvertRunToRecord(std::string_view text, bool utf8, char stop,
                                               std::size_t most, char* out);

}  // namespace pko
