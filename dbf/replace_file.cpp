#include "dbf/replace_file.h"

#include "dbf/table_error.h"

namespace pko {

TableResult ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                        const std::function<TableResult(TableFile&)>& write,
                        const ReplaceOptions& options) {
    TableResult written;
    const int error = ReplaceFile(
        files, name,
        [&](File& file) {
            written = write(file);
            return written ? kWriteAbandoned : 0;
        },
        options);
    if (written) return written;
    if (error) return SystemError(error, name);
    return std::nullopt;
}

}  // namespace pko
