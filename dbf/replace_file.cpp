/*
 * Adapts the file layer's two writers, which speak in int codes, to the engine's TableResult. Both
 * public functions pass their writer to one helper, which wraps the callback and keeps its full
 * result aside while the writer sees only a code.
 */
#include "dbf/replace_file.h"

#include "dbf/table_error.h"

namespace pko {
namespace {

using FileWriter = int (*)(FileLayer&, const std::filesystem::path&,
                           const std::function<int(File&)>&, const ReplaceOptions&);

// Runs `writer` with `write`, whose own failure is kept as it was reported.
TableResult WriteInTableTerms(FileWriter writer, FileLayer& files,
                              const std::filesystem::path& name,
                              const std::function<TableResult(TableFile&)>& write,
                              const ReplaceOptions& options) {
    TableResult written;
    const int error = writer(
        files, name,
        [&](File& file) {
            written = write(file);
            return written ? kWriteAbandoned : 0;
        },
        options);
    // Tested before `error`, so that a failure of the callback comes back with its own details and
    // not as a system error built from the writer's code.
    if (written) return written;
    if (error) return SystemError(error, name);
    return std::nullopt;
}

}  // namespace

TableResult ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const ReplaceOptions& options) {
    // The parameter type FileWriter selects the overload whose callback returns int, not the
    // function being defined here.
    return WriteInTableTerms(pko::ReplaceFile, files, name, write, options);
}

TableResult WriteOutput(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const ReplaceOptions& options) {
    return WriteInTableTerms(pko::WriteOutput, files, name, write, options);
}

}  // namespace pko
