#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_part.h"

namespace pko {

// A command-line form that does its work without a window and ends.
struct BatchCommand {
    std::string_view option;    // "--export-pdf"
    std::string_view operands;  // for the help text: "OUT.pdf [ORDER.zet]"
    std::string_view summary;   // one line of the help text (UTF-8)
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;
    // Runs the command in the launcher itself; returns the exit code, messages on stderr.
    // Empty for the forms that draw: the window library runs them as `windowPart`.
    int (*run)(const std::vector<std::string>& operands) = nullptr;
    WindowPart windowPart = WindowPart::kWindow;
};

// The batch forms the program knows, in the order the help text lists them.
std::span<const BatchCommand> BatchCommands();

// What the arguments (without the program's name) ask for.
struct CommandLine {
    enum class Action { kWindow, kBatch, kHelp, kVersion, kUsageError };
    Action action = Action::kWindow;
    const BatchCommand* batch = nullptr;  // for kBatch
    // The batch command's operands, or the window's one optional order file.
    std::vector<std::string> operands;
    std::string error;  // for kUsageError: what is wrong, in Russian (UTF-8)
    // --desktop before the rest: the desktop started the program, which then works in the
    // user's data directory instead of the current one.
    bool fromDesktop = false;
};

// Parses `pko [--desktop] [--] [ORDER.zet]`, `pko [--desktop] OPTION OPERANDS...` for the
// options of BatchCommands(), `--help` and `--version`. Never fails: a wrong line gives
// kUsageError with its reason.
CommandLine ParseCommandLine(std::span<const std::string> arguments);

// The usage text --help prints (UTF-8, ending in a newline).
std::string HelpText();

}  // namespace pko
