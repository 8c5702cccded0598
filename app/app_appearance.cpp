/*
 * Locates the appearance file and converts the stored settings into the form that the drawing
 * uses.
 */
#include "app/app_appearance.h"

#include <QFile>
#include <QStandardPaths>

namespace pko {

std::filesystem::path AppearanceFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return std::filesystem::path(QFile::encodeName(folder).toStdString()) / kAppearanceFileName;
}

FormAppearance ToFormAppearance(const AppearanceSettings& settings) {
    const auto channel = [&](int shift) {
        // The lowest byte is the first channel: 0x102030 gives Color{0x30, 0x20, 0x10}.
        return static_cast<std::uint8_t>((settings.TextColor >> shift) & 0xFFu);
    };
    return {settings.BlankWeight, settings.TextWeight, Color{channel(0), channel(8), channel(16)}};
}

}  // namespace pko
