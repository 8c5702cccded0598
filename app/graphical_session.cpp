/*
 * Reads the environment to tell whether a window can open and which Qt platform to request.
 */
#include "app/graphical_session.h"

namespace pko {
namespace {

// A variable set to an empty string counts as unset.
bool IsSet(const Environment& environment, const char* name) {
    const char* value = environment(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::optional<std::string> MissingGraphicalSession(const Environment& environment) {
    if (IsSet(environment, "QT_QPA_PLATFORM") || IsSet(environment, "DISPLAY") ||
        IsSet(environment, "WAYLAND_DISPLAY")) {
        return std::nullopt;
    }
    return "окну нужен графический сеанс, а здесь его нет (не заданы ни DISPLAY, ни "
           "WAYLAND_DISPLAY). Без окна ордер печатается в файл PDF: "
           "pko --export-pdf OUT.pdf [ORDER.zet]";
}

// An empty result does not mean a display exists: it also comes back when nothing is set, the case
// MissingGraphicalSession reports.
std::string PlatformForSession(const Environment& environment) {
    if (IsSet(environment, "QT_QPA_PLATFORM") || IsSet(environment, "DISPLAY")) return {};
    return IsSet(environment, "WAYLAND_DISPLAY") ? "wayland" : "";
}

}  // namespace pko
