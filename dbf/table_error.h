#pragma once

#include <filesystem>

#include "dbf/dbf_table.h"

namespace pko {

// A failure of the operating system on `file`, with a Russian reason.
TableError SystemError(int errorNumber, const std::filesystem::path& file);

// A refusal of the engine itself: a table or structure it will not take, a closed slot, a
// record that does not exist.
TableError Refusal(TableFault fault, const std::filesystem::path& file);

}  // namespace pko
