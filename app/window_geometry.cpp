#include "app/window_geometry.h"

#include <QByteArray>
#include <QWidget>

#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "files/appearance_file.h"
#include "io/file_layer.h"
#include "io/safe_replace.h"
#include "io/streams.h"

namespace pko {
namespace {

// A geometry Qt writes is under a hundred bytes: a larger file is not one, and is not read.
constexpr std::uint64_t kLongestGeometry = 4096;

}  // namespace

std::filesystem::path WindowGeometryFile() {
    return AppearanceFile().parent_path() / kWindowGeometryFileName;
}

bool RestoreWindowGeometry(QWidget& window, const std::filesystem::path& file) {
    // Regular files only: opening a pipe would wait for a writer.
    std::unique_ptr<File> input;
    std::string saved;
    if (PosixFiles().Open(file, FileAccess::kRead, input) ||
        ReadToEnd(*input, saved, kLongestGeometry)) {
        return false;
    }
    // restoreGeometry() takes bytes cut short for a whole geometry, and the geometries one
    // Qt writes all have the same length: other lengths are not ours.
    const qsizetype length = window.saveGeometry().size();
    if (static_cast<qsizetype>(saved.size()) != length) return false;
    return window.restoreGeometry(QByteArray::fromStdString(saved));
}

Result SaveWindowGeometry(const QWidget& window, const std::filesystem::path& file) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return SystemFailure(error.value(), file.parent_path());
    const QByteArray geometry = window.saveGeometry();
    const std::span<const char> bytes(geometry.constData(),
                                      static_cast<std::size_t>(geometry.size()));
    return ReplaceFile(PosixFiles(), file, [&](File& output) { return output.Write(bytes); });
}

}  // namespace pko
