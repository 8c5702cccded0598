/*
 * Sorts the arguments into one action for the launcher and builds the help text. The first
 * argument decides: help and version, then the batch table, then "--", and what remains is an
 * unknown option or an order file. Parsing and help read the same table, so a new row there is
 * both recognised and listed.
 */
#include "app/command_line.h"

#include <algorithm>

namespace pko {
namespace {

CommandLine WithAction(CommandLine::Action action) {
    CommandLine line;
    line.action = action;
    return line;
}

CommandLine UsageError(std::string error) {
    CommandLine line = WithAction(CommandLine::Action::kUsageError);
    line.error = std::move(error);
    return line;
}

// A lone "-" and an empty argument are not options, so they pass as order file names.
bool IsOption(std::string_view argument) { return argument.size() > 1 && argument.front() == '-'; }

CommandLine ParseBatch(const BatchCommand& command, std::span<const std::string> operands) {
    // The option itself is not counted: --journal, with limits 1 and 3, is refused with no
    // operands or with four.
    if (operands.size() < command.minOperands || operands.size() > command.maxOperands) {
        return UsageError(std::string(command.option) +
                          " ожидает: " + std::string(command.operands));
    }
    CommandLine line = WithAction(CommandLine::Action::kBatch);
    line.batch = &command;
    line.operands.assign(operands.begin(), operands.end());
    return line;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments) {
    // The rest is parsed as if --desktop were absent, and the flag is then set on whatever comes
    // back, usage errors included. Each recursion drops one argument, so it ends.
    if (!arguments.empty() && arguments.front() == "--desktop") {
        CommandLine line = ParseCommandLine(arguments.subspan(1));
        line.fromDesktop = true;
        return line;
    }
    // Gives the default window action without an order file, and guards the front() call below.
    if (arguments.empty()) return {};
    const std::string& first = arguments.front();
    // Arguments after help or version are ignored.
    if (first == "--help" || first == "-h") return WithAction(CommandLine::Action::kHelp);
    if (first == "--version") return WithAction(CommandLine::Action::kVersion);

    const auto commands = BatchCommands();
    const auto batch =
        std::find_if(commands.begin(), commands.end(),
                     [&](const BatchCommand& command) { return command.option == first; });
    // Has to precede the unknown-option test, since batch options start with a dash too.
    if (batch != commands.end()) return ParseBatch(*batch, arguments.subspan(1));

    // After "--" the one argument is an order file, whatever it starts with.
    if (first == "--") {
        if (arguments.size() > 2) return UsageError("лишний аргумент " + arguments[2]);
        CommandLine line;
        // "--" with nothing after it acts like an empty command line.
        if (arguments.size() == 2) line.operands = {arguments[1]};
        return line;
    }
    if (IsOption(first)) return UsageError("неизвестный параметр " + first);
    if (arguments.size() > 1) return UsageError("лишний аргумент " + arguments[1]);
    CommandLine line;
    line.operands = {first};
    return line;
}

std::string HelpText() {
    std::string text =
        "Использование:\n"
        "  pko [--] [ORDER.zet]\n"
        "      открыть окно с ордером из файла ORDER.zet (без него - с последним ордером);\n"
        "      после -- имя файла может начинаться с дефиса\n";
    for (const BatchCommand& command : BatchCommands()) {
        text += "  pko " + std::string(command.option) + " " + std::string(command.operands) +
                "\n      " + std::string(command.summary) + "\n";
    }
    text +=
        "  pko --desktop ...\n"
        "      работать в папке данных пользователя ($XDG_DATA_HOME/pko, обычно\n"
        "      ~/.local/share/pko), а не в текущей папке; так программу запускает рабочий стол\n"
        "  pko --help       показать эту справку\n"
        "  pko --version    показать версию\n";
    return text;
}

}  // namespace pko
