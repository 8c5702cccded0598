#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "io/file_layer.h"
#include "io/safe_replace.h"

namespace pko {

// Opens an input stream: "-" is standard input (a pipe too), any other name a regular file.
Result OpenInput(FileLayer& files, const std::filesystem::path& name, std::unique_ptr<File>& file);

// Reads `file` from its position to its end, whatever kind of stream it is. A file of more
// than `limit` bytes fails with kFileTooLarge: a regular file at once, before anything is
// read, a stream as soon as it passes the limit; `bytes` then holds nothing.
Result ReadToEnd(File& file, std::string& bytes,
                 std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// Writes an output: "-" is standard output; an existing file that is not regular (a device, a
// FIFO) is written into, never removed or replaced, and flushed to the disk only as `options`
// say; a regular file, or a new one, is written through ReplaceFile with `options`, so it
// takes the old one's place in one rename when whole. `write` returns as for ReplaceFile.
// Returns the first failure, closing included, as ReplaceFile does.
Result WriteOutput(FileLayer& files, const std::filesystem::path& name,
                   const std::function<Result(File&)>& write, const ReplaceOptions& options = {});

}  // namespace pko
