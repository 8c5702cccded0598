#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pko {

// A command-line form that does its work without a window and ends.
struct BatchCommand {
    std::string_view option;    // "--export-pdf"
    std::string_view operands;  // for the help text: "OUT.pdf [ORDER.zet]"
    std::string_view summary;   // one line of the help text (UTF-8)
    std::size_t minOperands = 0;
    std::size_t maxOperands = 0;
    // Runs (with a Qt application in place when needsQt); returns the exit code, messages
    // on stderr.
    int (*run)(const std::vector<std::string>& operands) = nullptr;
    // False for the forms that touch no window, font or paint device: they start faster
    // without a Qt application.
    bool needsQt = true;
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
};

// Parses `pko [--] [ORDER.zet]`, `pko OPTION OPERANDS...` for the options of BatchCommands(),
// `--help` and `--version`. Never fails: a wrong line gives kUsageError with its reason.
CommandLine ParseCommandLine(std::span<const std::string> arguments);

// The usage text --help prints (UTF-8, ending in a newline).
std::string HelpText();

}  // namespace pko
