#pragma once

#include <filesystem>

#include "dbf/dbf_table.h"
#include "io/result.h"

namespace pko {

// A failure of the operating system on `file`, with a Russian reason.
Failure SystemError(int errorNumber, const std::filesystem::path& file);

// A refusal of the engine itself: a table or structure it will not take, a closed slot, a
// record that does not exist.
Failure Refusal(TableFault fault, const std::filesystem::path& file);

}  // namespace pko
