#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/graphical_session.h"
#include "app/window_part_loader.h"
#include "app/working_directory.h"

// The launcher: the commands that draw nothing run here, with no Qt loaded; the window and
// the exports are loaded from the window library only when asked for.
namespace {

int Run(int argc, char** argv) {
    // A file-size limit then makes the write fail with EFBIG, which every writer reports and
    // survives, instead of killing the program halfway through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    pko::CommandLine line = pko::ParseCommandLine(arguments);
    if (const auto error = pko::EnterWorkingDirectory(line, std::getenv)) {
        std::fprintf(stderr, "pko: %s\n", error->c_str());
        return 1;
    }

    switch (line.action) {
        case pko::CommandLine::Action::kHelp:
            std::fputs(pko::HelpText().c_str(), stdout);
            return 0;
        case pko::CommandLine::Action::kVersion:
            std::printf("pko %s\n", PKO_VERSION);
            return 0;
        case pko::CommandLine::Action::kUsageError:
            std::fprintf(stderr, "pko: %s\n%s", line.error.c_str(), pko::HelpText().c_str());
            return 2;
        case pko::CommandLine::Action::kBatch:
            if (line.batch->run != nullptr) return line.batch->run(line.operands);
            return pko::RunWindowPart({argc, argv, line.batch->windowPart, &line.operands});
        case pko::CommandLine::Action::kWindow:
            break;
    }
    // Said before Qt is loaded, which would only abort with its own words.
    if (const auto missing = pko::MissingGraphicalSession(std::getenv)) {
        std::fprintf(stderr, "pko: %s\n", missing->c_str());
        return 1;
    }
    if (const std::string platform = pko::PlatformForSession(std::getenv); !platform.empty())
        setenv("QT_QPA_PLATFORM", platform.c_str(), 0);
    return pko::RunWindowPart({argc, argv, pko::WindowPart::kWindow, &line.operands});
}

}  // namespace

int main(int argc, char** argv) {
    // Every input has a size bound, so this is a machine short of memory: say so rather than
    // end with the runtime's own abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("pko: не хватает памяти, команда не выполнена.\n", stderr);
        return 1;
    }
}
