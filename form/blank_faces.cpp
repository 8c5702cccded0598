#include "form/blank_faces.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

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
    std::string rendering;  // fontconfig rules that set what the match says of the rendering
};

// Rules of a font configuration that give every pattern the rendering `match` has: what the
// system's configuration decides for the face, kept when that configuration is set aside.
std::string RenderingRules(const FcPattern& match) {
    std::string rules;
    const auto assign = [&rules](const char* name, const std::string& value) {
        rules += std::string("<match target=\"pattern\"><edit name=\"") + name +
                 "\" mode=\"assign\">" + value + "</edit></match>\n";
    };
    for (const char* name : {FC_HINTING, FC_ANTIALIAS, FC_AUTOHINT, FC_EMBOLDEN}) {
        FcBool value = FcFalse;
        if (FcPatternGetBool(&match, name, 0, &value) == FcResultMatch) {
            assign(name, value ? "<bool>true</bool>" : "<bool>false</bool>");
        }
    }
    for (const char* name : {FC_HINT_STYLE, FC_RGBA, FC_LCD_FILTER}) {
        int value = 0;
        if (FcPatternGetInteger(&match, name, 0, &value) == FcResultMatch) {
            assign(name, "<int>" + std::to_string(value) + "</int>");
        }
    }
    return rules;
}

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
            return Found{matched, QString::fromUtf8(reinterpret_cast<const char*>(file)),
                         RenderingRules(*match)};
        }
    }
    return std::nullopt;
}

// The blank's family and its regular and bold files, as the current font configuration
// answers; no family when none is installed. `rendering`, when given, gets the rules of the
// regular face's rendering.
BlankFaces FindFaces(std::string* rendering = nullptr) {
    if (FcInit() == FcFalse) return {};
    const std::optional<Found> regular = Match(kFamilies, FC_WEIGHT_REGULAR);
    if (!regular) return {};
    if (rendering) *rendering = regular->rendering;
    // The bold face of that same family; one without a bold face is drawn bold by Qt.
    const QByteArray family = regular->family.toUtf8();
    const std::array<const char*, 1> same = {family.constData()};
    const std::optional<Found> bold = Match(same, FC_WEIGHT_BOLD);
    BlankFaces faces{regular->family, {regular->file}};
    if (bold && bold->file != regular->file) faces.files << bold->file;
    return faces;
}


// Set by UseOnlyTheBlanksFaces: the font system then holds these files and no others.
std::optional<BlankFaces>& OnlyFaces() {
    static std::optional<BlankFaces> faces;
    return faces;
}

BlankFaces Load() {
    if (OnlyFaces()) return *OnlyFaces();
    const BlankFaces found = FindFaces();
    // Qt lists the system's fonts only when first asked; listed after ours, a system file of
    // the same family and style would take our file's place again.
    if (found.family.isEmpty() || !QFontDatabase::hasFamily(found.family)) return {};
    BlankFaces faces;
    faces.family = found.family;
    for (const QString& file : found.files) {
        if (QFontDatabase::addApplicationFont(file) >= 0) faces.files << file;
    }
    // Unregistered, the family would again be whatever Qt picks.
    if (faces.files.isEmpty() || faces.files.front() != found.files.front()) return {};
    return faces;
}

}  // namespace

const BlankFaces& LoadBlankFaces() {
    static const BlankFaces faces = Load();
    return faces;
}

bool UseOnlyTheBlanksFaces() {
    std::string rendering;
    const BlankFaces faces = FindFaces(&rendering);
    if (faces.family.isEmpty()) return false;
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return false;
    // A PDF's letters are placed by the hinted advances its fonts are fitted with.
    const std::string rules = "<?xml version=\"1.0\"?>\n<fontconfig>\n" + rendering + "</fontconfig>\n";
    bool ready = FcConfigParseAndLoadFromMemory(config, Utf8(rules.c_str()), FcTrue) != FcFalse;
    for (const QString& file : faces.files) {
        ready = ready && FcConfigAppFontAddFile(config, Utf8(file.toUtf8().constData())) != FcFalse;
    }
    // The current configuration holds its own reference from here on.
    ready = ready && FcConfigSetCurrent(config) != FcFalse;
    FcConfigDestroy(config);
    if (ready) OnlyFaces() = faces;
    return ready;
}

QString MissingBlankFacesMessage() {
    return QStringLiteral(
        "Не найден шрифт бланка (Liberation Mono): установите пакет fonts-liberation2 "
        "или fonts-liberation.");
}

}  // namespace pko
