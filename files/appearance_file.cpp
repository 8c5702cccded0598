/*
 * Joins the user's configuration folder and the settings file name, using Qt's file name encoding;
 * it creates nothing on disk.
 */
#include "files/appearance_file.h"

#include <QFile>
#include <QStandardPaths>

#include "files/appearance_settings.h"

namespace pko {

std::filesystem::path AppearanceFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return std::filesystem::path(QFile::encodeName(folder).toStdString()) / kAppearanceFileName;
}

}  // namespace pko
