#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "io/file_layer.h"

namespace pko {

// A new file written beside `target` that takes the target's place only on Commit. It is
// created under a name of its own in the target's directory (".NAME.PID.N.tmp", with a hash
// for NAME where the name is too long to carry more), exclusively and without following
// links, with the permission bits of the file it replaces; destroyed before Commit
// succeeded, it is removed. Creating it also removes the temporaries of the same target that
// processes no longer running left behind (killed halfway).
class Replacement {
  public:
    Replacement(FileLayer& files, std::filesystem::path target);
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement();

    // Creates the new file, open for reading and writing, into `file`. A failure names the
    // target.
    Result Create(std::unique_ptr<File>& file);
    // Renames the new file over the target and flushes the directory (unless `flushDirectory`
    // is false). The caller has written and flushed (or closed) the file; if it is still open
    // it stays open, at the target's name. With `moveOldAside` an existing regular target is
    // swapped with the new file in one step, or where the file system cannot, first renamed to
    // a name of its own and put back if the rename fails; then removed: see ReplaceOptions.
    // A failure names the target.
    Result Commit(bool moveOldAside = false, bool flushDirectory = true);

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryName() const { return temporary_; }

  private:
    Result SwapIntoPlace();

    FileLayer& files_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty until created, and again once committed
};

struct ReplaceOptions {
    std::filesystem::path timeStampFrom;  // when not empty, the new file gets its time stamp
    bool flushToDisk = true;  // wait until the new file's data and its name are on the disk
    // For a file not flushed: renamed over an existing file, its data would be written out
    // at once all the same (ext4 does so), so the old file is swapped out of the name instead
    // (or, where the file system cannot swap, moved aside first, leaving `name` missing for
    // that moment).
    bool moveOldAside = false;
};

// Writes file `name` whole or not at all: `write` fills a Replacement, which is flushed to
// the disk (unless `options` say not to), closed, given the time stamp `options` name and
// renamed over `name`. Every write, flush and close error counts. Returns the first failure:
// what `write` returned, or the file layer's; either names `name` where it named the new
// file. `name` is then as it was and the new file is gone.
Result ReplaceFile(FileLayer& files, const std::filesystem::path& name,
                   const std::function<Result(File&)>& write, const ReplaceOptions& options = {});

// The directory a file name lies in, "." for a bare name.
std::filesystem::path DirectoryOf(const std::filesystem::path& name);

}  // namespace pko
