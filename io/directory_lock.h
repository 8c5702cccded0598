#pragma once

#include <chrono>
#include <filesystem>

#include "io/result.h"

namespace pko {

// An exclusive advisory lock (flock) on a directory, held by this process until the object is
// destroyed or released. Programs of ours that change the files in the directory take it
// first; a second holder, in this process or another, waits or is refused.
class DirectoryLock {
  public:
    enum class Outcome { kTaken, kBusy, kFailed };

    DirectoryLock() = default;
    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&& other) noexcept;
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    // Takes the lock on `directory`, trying again for up to `patience` while someone else
    // holds it: kTaken, kBusy when it stayed taken, kFailed (with the system's `failure` on
    // `directory`) when the directory cannot be opened or locked at all.
    Outcome Take(const std::filesystem::path& directory, std::chrono::milliseconds patience,
                 Result& failure);

    bool Held() const { return fd_ >= 0; }
    void Release();

  private:
    int fd_ = -1;
};

}  // namespace pko
