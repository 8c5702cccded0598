#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "office/office_result.h"

namespace pko {

// The name of the office setting's file, beside "appearance.dat".
inline constexpr const char* kOfficeSettingFileName = "office.conf";
// The environment variable that holds the connection string ahead of the file.
inline constexpr const char* kOfficeSettingVariable = "PKO_DATABASE";

// Where the desk's payers and orders live when an office server is configured: a libpq
// connection string ("host=... dbname=... user=..." or a "postgresql://" URI; TLS options such
// as sslmode pass through as they are). A password belongs in ~/.pgpass, PGPASSFILE or a
// service file, never here; one given all the same is used but never shown.
struct OfficeSetting {
    std::string connection;
    // Where the setting was found: "PKO_DATABASE" or the file's path, for messages.
    std::string origin;
};

// $XDG_CONFIG_HOME/pko/office.conf, or ~/.config/pko/office.conf when XDG_CONFIG_HOME is
// unset, empty or relative: the folder QStandardPaths gives the window for "appearance.dat".
// `getEnvironment` is std::getenv in the program. Empty when neither names a folder.
std::filesystem::path OfficeSettingFile(const char* (*getEnvironment)(const char*));

// The office setting: the value of PKO_DATABASE when it is set and not blank, else the file's
// first line that is neither blank nor a comment ("#"), without the blanks around it. No
// value, and success, when neither holds one: the folder and the payer table serve as ever.
// A file that exists but cannot be read, or that holds a password, fails (kSetting) with a
// message naming it. Reading it costs no library load.
OfficeResult FindOfficeSetting(const char* environmentValue, const std::filesystem::path& file,
                               std::optional<OfficeSetting>& setting);
// The same from the real environment and file.
OfficeResult FindOfficeSetting(std::optional<OfficeSetting>& setting);

// `connection` fit to be shown or logged: the value of every password keyword dropped
// ("password=***") and the password of a URI's user part too ("postgresql://kassa:***@host/db").
std::string ShownConnection(std::string_view connection);

}  // namespace pko
