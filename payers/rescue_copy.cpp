/*
 * Makes a dated duplicate of a table beside it and reports success only after the bytes and then
 * the directory entry are synced. The source is opened before a name is tried, so a table that
 * cannot be opened leads to no new file. Names are tried in turn until one can be created.
 */
#include "payers/rescue_copy.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "io/safe_replace.h"

namespace pko {
namespace {

constexpr int kNameAttempts = 100;
constexpr std::size_t kCopyBlock = 1024 * 1024;
constexpr unsigned kNewFileMode = 0666;

Result CopyWhole(File& from, File& to) {
    std::vector<char> block(kCopyBlock);
    for (;;) {
        std::size_t got = 0;
        if (Result failed = from.Read(block, got)) return failed;
        // Zero bytes read is the end of the file, so an empty table gives an empty copy and
        // success.
        if (got == 0) return {};
        if (Result failed = to.Write(std::span(block.data(), got))) return failed;
        to.StartWriteOut();
    }
}

}  // namespace

std::filesystem::path RescueFileName(const std::filesystem::path& table, const std::tm& now,
                                     int attempt) {
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0: 126 and 11 print as 2026-12.
    std::snprintf(stamp, sizeof stamp, "-%04d-%02d-%02d-%02d%02d", now.tm_year + 1900,
                  now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min);
    std::string name = "~" + table.stem().string() + stamp;
    if (attempt > 0) name += "-" + std::to_string(attempt + 1);
    return DirectoryOf(table) / (name + table.extension().string());
}

Result MakeRescueCopy(FileLayer& files, const std::filesystem::path& table, const std::tm& now,
                      std::filesystem::path& rescue) {
    std::unique_ptr<File> source;
    if (Result failed = files.Open(table, FileAccess::kRead, source)) {
        return SystemError(failed.Code(), table);
    }
    FileStatus status;
    if (Result failed = files.Status(table, status)) return SystemError(failed.Code(), table);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::filesystem::path name = RescueFileName(table, now, attempt);
        std::unique_ptr<File> copy;
        const Result created = files.CreateNew(name, kNewFileMode, copy);
        // Only a taken name moves on to the next; another error ends the search.
        if (created.Code() == EEXIST) continue;
        if (created) return SystemError(created.Code(), name);
        // Each step runs only if those before it succeeded, so `failed` keeps the first error. The
        // directory comes last because syncing a file need not save its new name.
        Result failed = copy->SetMode(status.mode);
        if (!failed) failed = CopyWhole(*source, *copy);
        if (!failed) failed = copy->Sync();
        if (!failed) failed = copy->Close();
        if (!failed) failed = files.SyncDirectory(DirectoryOf(name));
        if (failed) {
            static_cast<void>(files.Remove(name));
            return SystemError(failed.Code(), name);
        }
        // A time stamp that cannot be copied does not undo a finished copy.
        static_cast<void>(files.CopyTimeStamp(table, name));
        rescue = name;
        return {};
    }
    // Attempts 0 to 99 were all taken, the last ending in "-100"; the error names the first.
    return SystemError(EEXIST, RescueFileName(table, now));
}

}  // namespace pko
