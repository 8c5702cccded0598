#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "dbf/table_info.h"

namespace pko {

// The numbers of the records of table file `name` (described by `info` and `fields`, as
// the engine decoded them) that writing back their field texts would change: a deletion
// flag other than a space, or a byte other than NUL after the first NUL of a character
// field or outside the fields. Only reads the file. nullopt when it cannot be read whole;
// the caller then rewrites every record.
std::optional<std::vector<std::uint32_t>> RecordsToClean(const std::filesystem::path& name,
                                                         const TableInfo& info,
                                                         std::span<const FieldDescriptor> fields);

}  // namespace pko
