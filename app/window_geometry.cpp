#include "app/window_geometry.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QWidget>

#include <system_error>

#include "files/appearance_file.h"

namespace pko {
namespace {

QString FileName(const std::filesystem::path& file) {
    return QFile::decodeName(QByteArray::fromStdString(file.string()));
}

}  // namespace

std::filesystem::path WindowGeometryFile() {
    return AppearanceFile().parent_path() / kWindowGeometryFileName;
}

bool RestoreWindowGeometry(QWidget& window, const std::filesystem::path& file) {
    std::error_code error;
    // Only a regular file: opening a pipe would wait for a writer.
    if (!std::filesystem::is_regular_file(file, error)) return false;
    // restoreGeometry() takes bytes cut short for a whole geometry, and the geometries one
    // Qt writes all have the same length: other lengths are not ours.
    const qint64 length = window.saveGeometry().size();
    QFile stream(FileName(file));
    if (!stream.open(QIODevice::ReadOnly) || stream.size() != length) return false;
    const QByteArray saved = stream.read(length);
    return saved.size() == length && window.restoreGeometry(saved);
}

bool SaveWindowGeometry(const QWidget& window, const std::filesystem::path& file) {
    if (file.has_parent_path() && !QDir().mkpath(FileName(file.parent_path()))) return false;
    const QByteArray geometry = window.saveGeometry();
    QSaveFile stream(FileName(file));
    return stream.open(QIODevice::WriteOnly) && stream.write(geometry) == geometry.size() &&
           stream.commit();
}

}  // namespace pko
