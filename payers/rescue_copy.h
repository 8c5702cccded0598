#pragma once

#include <ctime>
#include <filesystem>
#include <optional>

#include "dbf/table_error.h"
#include "io/file_layer.h"

namespace pko {

// The rescue file of `table` made at local time `now`: beside the table, "~" and its stem,
// the date and the time to the minute, its extension: "attr/~yb_clt-2026-12-24-1530.dbf".
// `attempt` 0 is that name; later attempts add "-2", "-3", ... for a second rescue within the
// same minute.
std::filesystem::path RescueFileName(const std::filesystem::path& table, const std::tm& now,
                                     int attempt = 0);

// Copies `table`, byte for byte and whole (whatever its header says), to a new rescue file
// (RescueFileName) and waits until the copy and its name are on the disk: made before a table
// is cut, so nothing cut is lost. An existing file is never replaced; a name taken already
// moves on to the next attempt. On success `rescue` names the copy; on failure no copy is
// left.
Result MakeRescueCopy(FileLayer& files, const std::filesystem::path& table, const std::tm& now,
                      std::filesystem::path& rescue);

}  // namespace pko
