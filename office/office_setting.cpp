#include "office/office_setting.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "io/file_error.h"
#include "io/file_layer.h"
#include "io/streams.h"
#include "office/connection_text.h"

namespace pko {
namespace {

// Far beyond any connection string; a larger file is not a setting.
constexpr std::size_t kMaxSettingBytes = 64 * 1024;

std::string_view Trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

OfficeResult SettingFailure(const std::filesystem::path& file, int code, std::string reason) {
    Failure failure = OfficeFailure(OfficeFault::kSetting, std::move(reason));
    failure.code = code;
    failure.file = file;
    return failure;
}

// The file's bytes; `missing` when there is no such file.
OfficeResult ReadSettingFile(const std::filesystem::path& file, std::string& bytes, bool& missing) {
    std::unique_ptr<File> input;
    Result read = PosixFiles().Open(file, FileAccess::kRead, input);
    if (!read) read = ReadToEnd(*input, bytes, kMaxSettingBytes);
    missing = read.Code() == ENOENT;
    if (!read || missing) return {};
    return SettingFailure(file, read.Code(), FileErrorText(read.Code()));
}

}  // namespace

std::filesystem::path OfficeSettingFile(const char* (*getEnvironment)(const char*)) {
    std::filesystem::path folder;
    if (const char* config = getEnvironment("XDG_CONFIG_HOME");
        config != nullptr && config[0] == '/') {
        folder = config;
    } else if (const char* home = getEnvironment("HOME"); home != nullptr && home[0] != '\0') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return folder / "pko" / kOfficeSettingFileName;
}

OfficeResult FindOfficeSetting(const char* environmentValue, const std::filesystem::path& file,
                               std::optional<OfficeSetting>& setting) {
    setting.reset();
    if (environmentValue != nullptr && !Trimmed(environmentValue).empty()) {
        setting = OfficeSetting{std::string(Trimmed(environmentValue)), kOfficeSettingVariable};
        return {};
    }
    if (file.empty()) return {};
    std::string bytes;
    bool missing = false;
    if (OfficeResult read = ReadSettingFile(file, bytes, missing); !read.Ok() || missing)
        return read;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = Trimmed(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line.front() == '#') continue;
        if (!FindPasswords(line).spans.empty()) {
            return SettingFailure(file, 0,
                                  "в нём записан пароль; пароль хранится в ~/.pgpass (или в файле, "
                                  "который называет PGPASSFILE, или в файле служб), уберите его "
                                  "из настройки");
        }
        setting = OfficeSetting{std::string(line), file.string()};
        return {};
    }
    return {};
}

OfficeResult FindOfficeSetting(std::optional<OfficeSetting>& setting) {
    return FindOfficeSetting(
        std::getenv(kOfficeSettingVariable),
        OfficeSettingFile([](const char* name) -> const char* { return std::getenv(name); }),
        setting);
}

std::string ShownConnection(std::string_view connection) {
    const PasswordSpans found = FindPasswords(connection);
    std::string shown;
    std::size_t pos = 0;
    for (const auto& [start, length] : found.spans) {
        shown.append(connection.substr(pos, start - pos));
        // A text libpq would refuse loses everything from its first "password" on.
        shown += found.parsed ? "***" : "password=***";
        pos = start + length;
    }
    shown.append(connection.substr(std::min(pos, connection.size())));
    return shown;
}

}  // namespace pko
