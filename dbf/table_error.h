#pragma once

#include <cstdint>
#include <filesystem>

#include "dbf/dbf_table.h"

namespace pko {

// The DOS error code that stands for an errno: 2 file not found, 3 path not found,
// 5 access denied, ...; 31 (general failure) for what DOS had no code for.
std::uint8_t DosErrorCode(int errorNumber);

// A failure of the operating system on `file`, with a Russian reason.
TableError SystemError(int errorNumber, const std::filesystem::path& file);

// A refusal of the engine itself: a table or structure it will not take, a closed slot, a
// record that does not exist.
TableError Refusal(TableFault fault, const std::filesystem::path& file);

}  // namespace pko
