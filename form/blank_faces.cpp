#include "form/blank_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
    int index = 0;          // of the face inside the file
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
    int index = 0;
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
    const QString matched = QString::fromUtf8(reinterpret_cast<const char*>(family));
    for (const char* wanted : families) {
        if (matched.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0) {
            return Found{matched, QString::fromUtf8(reinterpret_cast<const char*>(file)), index,
                         RenderingRules(*match)};
        }
    }
    return std::nullopt;
}

// The blank's family and its regular and bold faces (one face when the family has no bold),
// as the current font configuration answers; none when the family is not installed.
struct FoundFaces {
    QString family;
    std::vector<Found> faces;  // regular first

    QStringList Files() const {
        QStringList files;
        for (const Found& face : faces) files << face.file;
        return files;
    }
};

std::optional<FoundFaces> FindFaces() {
    if (FcInit() == FcFalse) return std::nullopt;
    std::optional<Found> regular = Match(kFamilies, FC_WEIGHT_REGULAR);
    if (!regular) return std::nullopt;
    // The bold face of that same family; one without a bold face is drawn bold by Qt.
    const QByteArray family = regular->family.toUtf8();
    const std::array<const char*, 1> same = {family.constData()};
    std::optional<Found> bold = Match(same, FC_WEIGHT_BOLD);
    FoundFaces found{regular->family, {std::move(*regular)}};
    if (bold && bold->file != found.faces.front().file) found.faces.push_back(std::move(*bold));
    return found;
}

// The pattern the current configuration listed for `face` when it scanned its font folders,
// or null when it lists none.
FcPattern* ListedPattern(const Found& face) {
    const QByteArray file = face.file.toUtf8();
    for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(nullptr, setName);
        for (int i = 0; set != nullptr && i < set->nfont; ++i) {
            FcChar8* listed = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &listed) == FcResultMatch &&
                file == reinterpret_cast<const char*>(listed) &&
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch &&
                index == face.index) {
                return set->fonts[i];
            }
        }
    }
    return nullptr;
}

// A font configuration holding `faces` alone, every pattern given `rendering`; null when
// fontconfig refuses it. Call while the configuration that found the faces is current.
FcConfig* ConfigOfFaces(const FoundFaces& faces, const std::string& rendering) {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    const std::string rules =
        "<?xml version=\"1.0\"?>\n<fontconfig>\n" + rendering + "</fontconfig>\n";
    bool ready = FcConfigParseAndLoadFromMemory(config, Utf8(rules.c_str()), FcTrue) != FcFalse;
    // Adding a file that does not exist only makes the set of added fonts.
    FcConfigAppFontAddFile(config, Utf8(""));
    FcFontSet* added = FcConfigGetFonts(config, FcSetApplication);
    for (const Found& face : faces.faces) {
        // A copy of the listed pattern is the same font; scanning the file again would read
        // every glyph of it.
        const FcPattern* listed = ListedPattern(face);
        FcPattern* copy = listed != nullptr ? FcPatternDuplicate(listed) : nullptr;
        if (copy != nullptr && added != nullptr && FcFontSetAdd(added, copy) != FcFalse) continue;
        if (copy != nullptr) FcPatternDestroy(copy);
        ready = ready &&
                FcConfigAppFontAddFile(config, Utf8(face.file.toUtf8().constData())) != FcFalse;
    }
    if (!ready) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// What the system's configuration found, once; the window's faces and the configuration Qt
// loads them through are made from it.
const std::optional<FoundFaces>& SystemFaces() {
    static const std::optional<FoundFaces> found = FindFaces();
    return found;
}

// Set by UseOnlyTheBlanksFaces: the font system then holds these files and no others.
std::optional<BlankFaces>& OnlyFaces() {
    static std::optional<BlankFaces> faces;
    return faces;
}

// True when the current configuration lists another file of the faces' family in the slant
// of one of them: Qt would pick among those files on its own.
bool OtherFilesOfTheFaces(const FoundFaces& found) {
    std::vector<int> slants;
    for (const Found& face : found.faces) {
        const FcPattern* listed = ListedPattern(face);
        int slant = 0;
        if (listed == nullptr || FcPatternGetInteger(listed, FC_SLANT, 0, &slant) != FcResultMatch)
            return true;
        slants.push_back(slant);
    }
    const QStringList files = found.Files();
    for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(nullptr, setName);
        for (int i = 0; set != nullptr && i < set->nfont; ++i) {
            const FcPattern* font = set->fonts[i];
            FcChar8* file = nullptr;
            int slant = 0;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
                files.contains(QString::fromUtf8(reinterpret_cast<const char*>(file))) ||
                FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultMatch ||
                std::find(slants.begin(), slants.end(), slant) == slants.end()) {
                continue;
            }
            FcChar8* family = nullptr;
            for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                if (found.family.compare(QString::fromUtf8(reinterpret_cast<const char*>(family)),
                                         Qt::CaseInsensitive) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

BlankFaces Load() {
    if (OnlyFaces()) return *OnlyFaces();
    const std::optional<FoundFaces>& found = SystemFaces();
    // Qt lists the system's fonts only when first asked; listed after ours, a system file of
    // the same family and style would take our file's place again.
    if (!found || !QFontDatabase::hasFamily(found->family)) return {};
    BlankFaces faces;
    faces.family = found->family;
    // Without another file to pick, Qt can only draw with these: registering them, which reads
    // every glyph of both, is needed only where there are others.
    if (!OtherFilesOfTheFaces(*found)) {
        faces.files = found->Files();
        return faces;
    }
    for (const Found& face : found->faces) {
        if (QFontDatabase::addApplicationFont(face.file) >= 0) faces.files << face.file;
    }
    // Unregistered, the family would again be whatever Qt picks.
    if (faces.files.isEmpty() || faces.files.front() != found->faces.front().file) return {};
    return faces;
}

// The rules of what Qt reads of the rendering when it loads `face` of `family` at
// `pixelSize`: Qt matches its own pattern (the family, the file and the size) against the
// current configuration, which answers with the listed font of that file.
std::optional<std::string> RenderingOnLoad(const QString& family, const Found& face,
                                           double pixelSize) {
    FcPattern* listed = ListedPattern(face);
    Pattern pattern(FcPatternCreate());
    if (listed == nullptr || !pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(family.toUtf8().constData()));
    FcPatternAddString(pattern.get(), FC_FILE, Utf8(face.file.toUtf8().constData()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, face.index);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // What matching ends with once it has chosen that font.
    const Pattern match(FcFontRenderPrepare(nullptr, pattern.get(), listed));
    if (!match) return std::nullopt;
    return RenderingRules(*match);
}

// The configuration the window loads the blank's faces through: those faces alone with the
// rendering the system gives them. Asking the whole system's configuration costs about as
// much for each size Qt loads as listing every installed font once; this one answers the same
// for a fraction. Only where the system renders both faces alike at the smallest and the
// largest size, as stock configurations do; otherwise, or when the faces are missing or a PDF
// export already set the font system up with them alone, null: the system's answers stand.
FcConfig* MakeLoadingConfig() {
    const std::optional<FoundFaces>& found = SystemFaces();
    if (OnlyFaces() || !found || LoadBlankFaces().family.isEmpty()) return nullptr;
    // Printers of every resolution lie between these; a size rule of the system's would
    // make them differ.
    constexpr std::array<double, 2> kProbeSizes = {1, 4096};
    std::optional<std::string> rendering;
    for (const Found& face : found->faces) {
        for (const double size : kProbeSizes) {
            const std::optional<std::string> rules = RenderingOnLoad(found->family, face, size);
            if (!rules || (rendering && *rules != *rendering)) return nullptr;
            rendering = rules;
        }
    }
    return ConfigOfFaces(*found, *rendering);
}

FcConfig* LoadingConfig() {
    static FcConfig* const config = MakeLoadingConfig();
    return config;
}

// The configuration a LoadingBlankFaces set aside, to be put back.
FcConfig*& SetAside() {
    static FcConfig* config = nullptr;
    return config;
}

}  // namespace

const BlankFaces& LoadBlankFaces() {
    static const BlankFaces faces = Load();
    return faces;
}

LoadingBlankFaces::LoadingBlankFaces() {
    FcConfig* loading = LoadingConfig();
    if (loading == nullptr || SetAside() != nullptr) return;
    // Held here: making another configuration current drops the font system's reference.
    FcConfig* system = FcConfigReference(nullptr);
    if (system == nullptr) return;
    if (FcConfigSetCurrent(loading) == FcFalse) {
        FcConfigDestroy(system);
        return;
    }
    SetAside() = system;
    active_ = true;
}

LoadingBlankFaces::~LoadingBlankFaces() {
    if (!active_) return;
    FcConfigSetCurrent(SetAside());
    FcConfigDestroy(std::exchange(SetAside(), nullptr));
}

bool UseOnlyTheBlanksFaces() {
    // Its own look-up: the window's, and its configuration for loading, are not needed here.
    const std::optional<FoundFaces> found = FindFaces();
    if (!found) return false;
    // A PDF's letters are placed by the hinted advances its fonts are fitted with.
    FcConfig* config = ConfigOfFaces(*found, found->faces.front().rendering);
    if (config == nullptr) return false;
    // The current configuration holds its own reference from here on.
    const bool ready = FcConfigSetCurrent(config) != FcFalse;
    FcConfigDestroy(config);
    if (ready) OnlyFaces() = BlankFaces{found->family, found->Files()};
    return ready;
}

QString MissingBlankFacesMessage() {
    return QStringLiteral(
        "Не найден шрифт бланка (Liberation Mono): установите пакет fonts-liberation2 "
        "или fonts-liberation.");
}

}  // namespace pko
