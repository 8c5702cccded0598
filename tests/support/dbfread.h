#pragma once

#include <filesystem>
#include <string>

namespace pko::test {

// Reads a table with Debian's own reader, independent of ours: the record count, the field
// names joined by "|" and field 1 of every record, one a line, in UTF-8 (CP866 in the table).
// `status` is the reader's exit status: 0 when it read the table.
std::string ReadWithDbfread(const std::filesystem::path& table, int& status);

}  // namespace pko::test
