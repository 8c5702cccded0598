#pragma once

#include <string>
#include <vector>

namespace pko {

// The parts of the program that draw (the window, the PDF and PNG exports) live in a shared
// library of their own, loaded only when one of them runs: the commands that draw nothing
// then start without loading Qt or the print system.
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

// The library's one entry point: runs the part and returns the exit code, messages on stderr.
using WindowPartEntry = int (*)(const WindowPartCall&);

inline constexpr char kWindowLibraryFile[] = "libpko_window.so";
inline constexpr char kWindowPartEntryName[] = "pko_run_window_part";

}  // namespace pko
