/*
 * Builds a system Failure from its code, leaving `what` at its kSystemFailure default.
 */
#include "io/result.h"

#include "io/file_error.h"

namespace pko {

Failure SystemFailure(int code, std::filesystem::path file) {
    Failure failure;
    failure.code = code;
    failure.file = std::move(file);
    failure.reason = FileErrorText(code);
    return failure;
}

}  // namespace pko
