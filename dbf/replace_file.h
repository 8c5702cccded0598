#pragma once

#include <filesystem>
#include <functional>

#include "dbf/dbf_table.h"
#include "dbf/table_file.h"

namespace pko {

// Writes file `name` whole or not at all: `write` fills a new temporary file beside it, which
// is flushed to the disk, given the time stamp of `timeStampFrom` if that is not empty, and
// renamed over `name`. On any failure the temporary file is removed and `name` is left as it
// was; errors name `name`.
TableResult ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const std::filesystem::path& timeStampFrom = {});

}  // namespace pko
