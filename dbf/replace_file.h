#pragma once

#include <filesystem>
#include <functional>

#include "dbf/dbf_table.h"
#include "dbf/table_file.h"

namespace pko {

// How ReplaceFile finishes the new file before it takes the old one's place.
struct ReplaceOptions {
    std::filesystem::path timeStampFrom;  // when not empty, the new file gets its time stamp
    bool flushToDisk = true;              // wait until the new file's data is on the disk
};

// Writes file `name` whole or not at all: `write` fills a new temporary file beside it, which
// is flushed to the disk (unless `options` say not to), given the time stamp `options` name
// and renamed over `name`. On any failure the temporary file is removed and `name` is left as
// it was; errors name `name`.
TableResult ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const ReplaceOptions& options = {});

}  // namespace pko
