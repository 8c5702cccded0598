#include "form/blank_faces.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <optional>
#include <span>

#include <QFontDatabase>

#include "form/log_font.h"

namespace pko {
namespace {

// In the order the blank asks for them; the metric aliases of a stock system answer
// "Courier New" with Liberation Mono.
constexpr std::array<const char*, 4> kFamilies = {kFormFaceName, "Courier New", "Liberation Mono",
                                                  "DejaVu Sans Mono"};

struct PatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

const FcChar8* Utf8(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

struct Found {
    QString family;
    QString file;
};

// The file fontconfig answers for `families` at `weight`, when its family is one of them:
// fontconfig always answers with something, a stranger when none is installed.
std::optional<Found> Match(std::span<const char* const> families, int weight) {
    Pattern pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    for (const char* family : families) FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch ||
        FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(family));
    for (const char* wanted : families) {
        if (matched.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) {
            return Found{matched, QString::fromUtf8(reinterpret_cast<const char*>(file))};
        }
    }
    return std::nullopt;
}

BlankFaces Load() {
    if (FcInit() == FcFalse) return {};
    const std::optional<Found> regular = Match(kFamilies, FC_WEIGHT_REGULAR);
    if (!regular) return {};
    // The bold face of that same family; one without a bold face is drawn bold by Qt.
    const QByteArray family = regular->family.toUtf8();
    const std::array<const char*, 1> same = {family.constData()};
    const std::optional<Found> bold = Match(same, FC_WEIGHT_BOLD);

    // Qt lists the system's fonts only when first asked; listed after ours, a system file of
    // the same family and style would take our file's place again.
    if (!QFontDatabase::hasFamily(regular->family)) return {};
    BlankFaces faces;
    faces.family = regular->family;
    for (const QString& file : {regular->file, bold ? bold->file : QString()}) {
        if (file.isEmpty() || faces.files.contains(file)) continue;
        if (QFontDatabase::addApplicationFont(file) >= 0) faces.files << file;
    }
    // Unregistered, the family would again be whatever Qt picks.
    if (faces.files.isEmpty() || faces.files.front() != regular->file) return {};
    return faces;
}

}  // namespace

const BlankFaces& LoadBlankFaces() {
    static const BlankFaces faces = Load();
    return faces;
}

QString MissingBlankFacesMessage() {
    return QStringLiteral(
        "Не найден шрифт бланка (Liberation Mono): установите пакет fonts-liberation2 "
        "или fonts-liberation.");
}

}  // namespace pko
