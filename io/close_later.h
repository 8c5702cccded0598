#pragma once

#include <memory>

#include "io/file_layer.h"

namespace pko {

// Closes `file` on a thread of its own and returns at once; a failure to close is not
// reported. For a file whose name is already gone, such as a table just replaced by its new
// version: its last close frees its pages and its blocks on the disk, which for a large file
// on ext4 takes a good part of the time writing it did, and nothing needs to wait for that.
void CloseLater(std::unique_ptr<File> file);

}  // namespace pko
