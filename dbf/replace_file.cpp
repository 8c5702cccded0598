#include "dbf/replace_file.h"

#include <memory>

#include "dbf/table_error.h"

namespace pko {
namespace {

TableResult WriteTemporary(FileLayer& files, const std::filesystem::path& name,
                           const std::filesystem::path& temporary,
                           const std::function<TableResult(TableFile&)>& write,
                           const ReplaceOptions& options) {
    std::unique_ptr<TableFile> file;
    if (const int error = files.Open(temporary, FileAccess::kCreate, file)) {
        return SystemError(error, name);
    }
    if (TableResult failed = write(*file)) return failed;
    if (options.flushToDisk) {
        if (const int error = file->Sync()) return SystemError(error, name);
    }
    file.reset();
    if (!options.timeStampFrom.empty()) {
        if (const int error = files.CopyTimeStamp(options.timeStampFrom, temporary)) {
            return SystemError(error, name);
        }
    }
    if (const int error = files.Rename(temporary, name)) return SystemError(error, name);
    return std::nullopt;
}

}  // namespace

TableResult ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const ReplaceOptions& options) {
    std::filesystem::path temporary = name;
    temporary += ".new";
    TableResult failed = WriteTemporary(files, name, temporary, write, options);
    if (failed) files.Remove(temporary);
    return failed;
}

}  // namespace pko
