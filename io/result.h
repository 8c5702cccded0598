#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace pko {

// `Failure::what` of a failure the operating system reported: `code` says which.
inline constexpr int kSystemFailure = 0;

// Why an operation failed, ready for a message that names the file and the reason.
struct Failure {
    // Which failure, in the terms of the layer that found it (its own enumeration as a
    // number): kSystemFailure, or a refusal of that layer's own, such as a table it will not
    // take.
    int what = kSystemFailure;
    // The system's code: the errno (or kNotRegularFile, kFileTooLarge of file_error.h) of a
    // system failure, 0 for a refusal of our own.
    int code = 0;
    std::filesystem::path file;  // the file concerned; may be empty where none is
    std::string reason;          // Russian UTF-8; names the cause, not the file
    // For a file of records whose write failed: the first record that may not be in it.
    std::optional<std::uint32_t> record;

    friend bool operator==(const Failure&, const Failure&) = default;
};

// The outcome of an operation that can fail: nothing, or its Failure. As with
// std::error_code, it converts to true when the operation failed, so a caller writes
// `if (const Result failed = Save(...)) return failed;`. Every function returning it must be
// looked at: the compiler warns where a result is dropped.
class [[nodiscard]] Result {
  public:
    Result() = default;  // success
    // Success, as an empty std::optional says it.
    Result(std::nullopt_t) {}
    // Not explicit: a function returns its Failure as it is.
    Result(Failure failure) : failure_(std::move(failure)) {}

    bool Ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return failure_.has_value(); }
    // The system's code of the failure: 0 on success and for a refusal of our own.
    int Code() const { return failure_ ? failure_->code : 0; }

    // The failure; only when there is one.
    const Failure& operator*() const { return *failure_; }
    Failure& operator*() { return *failure_; }
    const Failure* operator->() const { return &*failure_; }
    Failure* operator->() { return &*failure_; }

    friend bool operator==(const Result&, const Result&) = default;

  private:
    std::optional<Failure> failure_;
};

// A failure of the system on `file`: the errno (or kNotRegularFile, kFileTooLarge) `code`,
// with its reason from FileErrorText.
Failure SystemFailure(int code, std::filesystem::path file);

}  // namespace pko
