#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/dbf_table.h"

namespace pko {

// Reads the field descriptions of a structure file: one line per field (CR LF or LF),
// columns 1-11 the name (each space a NUL), 14-16 the length and 18-20 the decimal count in
// three digits each, 22 the type letter. Empty lines and lines that begin with a space are
// skipped. A line too short or with a number that is not three digits (or a length above
// 255) is kBadStructure; more than 128 fields is kTooManyFields; records over 1001 bytes
// kRecordTooLong. On failure `fields` holds what was read before.
std::optional<TableFault> ParseStructure(std::string_view text,
                                         std::vector<FieldDescriptor>& fields);

// The content of a structure file: each line cut to 50 characters and followed by CR LF.
std::string FormatStructure(std::span<const std::string> lines);

}  // namespace pko
