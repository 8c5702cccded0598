/*
 * Moves a desktop start into a per-user data folder without losing the files named on the command
 * line. The folder is worked out from the environment first, then the names are resolved against
 * the old current directory, and only then does the process change directory. A step that fails
 * ends the work with a message, while an empty optional means success or nothing to do.
 */
#include "app/working_directory.h"

#include <string_view>
#include <system_error>

#include "dbf/table_error.h"

namespace pko {
namespace {

// A variable that is set to an absolute path, as the base directory rules require.
std::optional<std::filesystem::path> AbsoluteVariable(const Environment& environment,
                                                      const char* name) {
    const char* value = environment(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    std::filesystem::path path(value);
    // A relative value counts as unset: XDG_DATA_HOME=data makes the caller go on to HOME.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

std::string FailureMessage(std::string_view what, const std::filesystem::path& path,
                           const std::error_code& error) {
    return "Не удалось " + std::string(what) + " «" + path.string() +
           "»: " + SystemError(error.value(), path).reason;
}

}  // namespace

std::filesystem::path DesktopDataDirectory(const Environment& environment) {
    if (const auto dataHome = AbsoluteVariable(environment, "XDG_DATA_HOME")) {
        return *dataHome / "pko";
    }
    if (const auto home = AbsoluteVariable(environment, "HOME")) {
        return *home / ".local" / "share" / "pko";
    }
    return {};
}

std::optional<std::string> EnterDesktopDataDirectory(std::vector<std::string>& files,
                                                     const Environment& environment) {
    const std::filesystem::path directory = DesktopDataDirectory(environment);
    if (directory.empty()) {
        return std::string("Не удалось найти папку данных: не заданы ни XDG_DATA_HOME, ни HOME");
    }
    std::error_code error;
    std::vector<std::string> absolute;
    // Must run before current_path(): started in /home/u, "a.zet" becomes "/home/u/a.zet", which
    // names the same file after the move.
    for (const std::string& file : files) {
        absolute.push_back(file == "-" ? file : std::filesystem::absolute(file, error).string());
        if (error) return FailureMessage("найти файл", file, error);
    }
    std::filesystem::create_directories(directory, error);
    if (!error) std::filesystem::current_path(directory, error);
    if (error) return FailureMessage("перейти в папку данных", directory, error);
    // Replaced last, so a failure at any step above leaves the caller's names as given.
    files = std::move(absolute);
    return std::nullopt;
}

std::optional<std::string> EnterWorkingDirectory(CommandLine& line,
                                                 const Environment& environment) {
    const bool works =
        line.action == CommandLine::Action::kWindow || line.action == CommandLine::Action::kBatch;
    if (!line.fromDesktop || !works) return std::nullopt;
    return EnterDesktopDataDirectory(line.operands, environment);
}

}  // namespace pko
