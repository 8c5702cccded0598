#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "io/file_layer.h"

namespace pko {

// A new file written beside `target` that takes the target's place only on Commit. It is
// created under a name of its own in the target's directory, exclusively and without
// following links, with the permission bits of the file it replaces; destroyed before
// Commit succeeded, it is removed.
class Replacement {
  public:
    Replacement(FileLayer& files, std::filesystem::path target);
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();

    // Creates the new file, open for reading and writing, into `file`. 0 or the errno.
    int Create(std::unique_ptr<File>& file);
    // Renames the new file over the target and, with `flushDirectory`, flushes the directory
    // so the rename survives a crash. The caller has written and flushed (or closed) the file;
    // if it is still open it stays open, at the target's name.
    int Commit(bool flushDirectory = true);

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryName() const { return temporary_; }

  private:
    FileLayer& files_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty until created, and again once committed
};

// Why ReplaceFile's `write` gave up when it was not the file that failed: the caller keeps
// its own reason.
inline constexpr int kWriteAbandoned = -1;

struct ReplaceOptions {
    std::filesystem::path timeStampFrom;  // when not empty, the new file gets its time stamp
    bool flushToDisk = true;  // wait until the new file's data, and then its name, is on the disk
};

// Writes file `name` whole or not at all: `write` fills a Replacement, which is flushed to
// the disk (unless `options` say not to), closed, given the time stamp `options` name and
// renamed over `name`. Every write, flush and close error counts. Returns 0, or the errno of
// the first failure (or what `write` returned); `name` is then as it was and the new file is
// gone.
int ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                const std::function<int(File&)>& write, const ReplaceOptions& options = {});

// The directory a file name lies in, "." for a bare name.
std::filesystem::path DirectoryOf(const std::filesystem::path& name);

}  // namespace pko
