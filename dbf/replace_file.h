#pragma once

#include <filesystem>
#include <functional>

#include "dbf/dbf_table.h"
#include "io/safe_replace.h"
#include "io/streams.h"

namespace pko {

// ReplaceFile of the file layer for the engine's writers: `write` reports in the engine's
// terms, and so does the result; errors of the file layer name `name`.
TableResult ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const ReplaceOptions& options = {});

// WriteOutput of the file layer in the same terms.
TableResult WriteOutput(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const ReplaceOptions& options = {});

}  // namespace pko
