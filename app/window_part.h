#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pko {

// The parts of the program that draw live in shared libraries of their own, loaded only when
// one of them runs: the commands that draw nothing then start without loading Qt or the print
// system, and the exports without the widgets.
enum class WindowPart : int { kWindow, kExportPdf, kExportPng };

// One call from the launcher into that library. `argc` and `argv` are main()'s (the Qt
// application keeps them); `operands` are the batch command's, or the window's optional
// order file.
struct WindowPartCall {
    int argc = 0;
    char** argv = nullptr;
    WindowPart part = WindowPart::kWindow;
    const std::vector<std::string>* operands = nullptr;
};

// The operand at `index` of the call, if it was given.
inline std::optional<std::filesystem::path> Operand(const WindowPartCall& call, std::size_t index) {
    if (call.operands->size() <= index) return std::nullopt;
    return (*call.operands)[index];
}

// Each library's one entry point: runs the part and returns the exit code, messages on stderr.
using WindowPartEntry = int (*)(const WindowPartCall&);
inline constexpr char kWindowPartEntryName[] = "pko_run_window_part";

// The library that runs `part`.
constexpr const char* LibraryFileFor(WindowPart part) {
    return part == WindowPart::kWindow ? "libpko_window.so" : "libpko_export.so";
}

}  // namespace pko
