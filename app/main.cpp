#include <QApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/order_application.h"
#include "app/start_order.h"

namespace {

int RunWindow(int argc, char** argv, const pko::CommandLine& line) {
    pko::OrderApplication application(argc, argv);
    std::optional<std::filesystem::path> orderFile;
    if (!line.operands.empty()) orderFile = line.operands.front();
    const pko::StartOrder start = pko::LoadStartOrder(orderFile);
    if (!start.error.isEmpty()) {
        QTextStream(stderr) << "pko: " << start.error << Qt::endl;
        return 1;
    }
    return application.Run(start.record);
}

int RunBatch(int argc, char** argv, const pko::CommandLine& line) {
    if (!line.batch->needsQt) return line.batch->run(line.operands);
    // Batch forms draw into files only, so they need no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return line.batch->run(line.operands);
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit then makes the write fail with EFBIG, which every writer reports and
    // survives, instead of killing the program halfway through a file.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const pko::CommandLine line = pko::ParseCommandLine(arguments);
    // Names the configuration folder the appearance settings live in.
    QApplication::setApplicationName(QStringLiteral("pko"));
    QApplication::setApplicationVersion(QStringLiteral(PKO_VERSION));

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
            return RunBatch(argc, argv, line);
        case pko::CommandLine::Action::kWindow:
            break;
    }
    return RunWindow(argc, argv, line);
}
