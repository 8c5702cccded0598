#include "form/blank_faces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QRawFont>

#include "form/font_file_table.h"
#include "form/kept_faces.h"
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
    std::string family;
    FacesAnswer::Face face;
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
            return Found{reinterpret_cast<const char*>(family),
                         {reinterpret_cast<const char*>(file), index},
                         RenderingRules(*match)};
        }
    }
    return std::nullopt;
}

// The pattern the current configuration listed for `face` when it scanned its font folders,
// or null when it lists none.
FcPattern* ListedPattern(const FacesAnswer::Face& face) {
    for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(nullptr, setName);
        for (int i = 0; set != nullptr && i < set->nfont; ++i) {
            FcChar8* listed = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &listed) == FcResultMatch &&
                face.file == reinterpret_cast<const char*>(listed) &&
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) == FcResultMatch &&
                index == face.index) {
                return set->fonts[i];
            }
        }
    }
    return nullptr;
}

// The rules of what Qt reads of the rendering when it loads `face` of `family` at
// `pixelSize`: Qt matches its own pattern (the family, the file and the size) against the
// current configuration, which answers with the listed font of that file.
std::optional<std::string> RenderingOnLoad(const std::string& family, const FacesAnswer::Face& face,
                                           double pixelSize) {
    FcPattern* listed = ListedPattern(face);
    Pattern pattern(FcPatternCreate());
    if (listed == nullptr || !pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, Utf8(family.c_str()));
    FcPatternAddString(pattern.get(), FC_FILE, Utf8(face.file.c_str()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, face.index);
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // What matching ends with once it has chosen that font.
    const Pattern match(FcFontRenderPrepare(nullptr, pattern.get(), listed));
    if (!match) return std::nullopt;
    return RenderingRules(*match);
}

// The pixel sizes the system's rendering is asked at: every whole size of the window's and
// the coarser printers' loads, then steps of an eighth of an octave up to the largest
// size of the finest printers. A rule of a user's configuration for a range of sizes (no
// smoothing from 8 to 16 pixels, say) lies across some of them.
std::vector<double> ProbeSizes() {
    constexpr int kEveryWholeSizeTo = 64;
    constexpr double kLargest = 4096;
    std::vector<double> sizes;
    for (int size = 1; size <= kEveryWholeSizeTo; ++size) sizes.push_back(size);
    for (int step = 1; sizes.back() < kLargest; ++step) {
        sizes.push_back(std::min(kLargest, std::round(kEveryWholeSizeTo * std::exp2(step / 8.0))));
    }
    return sizes;
}

// How Qt's loads render the faces at every size, when the system renders them alike at every
// size asked (ProbeSizes); none otherwise. Asked only when no kept answer serves.
std::optional<std::string> LoadingRendering(const FacesAnswer& answer) {
    const std::vector<double> sizes = ProbeSizes();
    std::optional<std::string> rendering;
    for (const FacesAnswer::Face& face : answer.faces) {
        for (const double size : sizes) {
            const std::optional<std::string> rules = RenderingOnLoad(answer.family, face, size);
            if (!rules || (rendering && *rules != *rendering)) return std::nullopt;
            rendering = rules;
        }
    }
    return rendering;
}

// True when the current configuration lists another file of the faces' family in the slant
// of one of them: Qt would pick among those files on its own.
bool OtherFilesOfTheFaces(const FacesAnswer& answer) {
    std::vector<int> slants;
    std::vector<std::string> files;
    for (const FacesAnswer::Face& face : answer.faces) {
        const FcPattern* listed = ListedPattern(face);
        int slant = 0;
        if (listed == nullptr || FcPatternGetInteger(listed, FC_SLANT, 0, &slant) != FcResultMatch)
            return true;
        slants.push_back(slant);
        files.push_back(face.file);
    }
    const QString family = QString::fromStdString(answer.family);
    for (const FcSetName setName : {FcSetSystem, FcSetApplication}) {
        const FcFontSet* set = FcConfigGetFonts(nullptr, setName);
        for (int i = 0; set != nullptr && i < set->nfont; ++i) {
            const FcPattern* font = set->fonts[i];
            FcChar8* file = nullptr;
            int slant = 0;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch ||
                std::find(files.begin(), files.end(), reinterpret_cast<const char*>(file)) !=
                    files.end() ||
                FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultMatch ||
                std::find(slants.begin(), slants.end(), slant) == slants.end()) {
                continue;
            }
            FcChar8* named = nullptr;
            for (int n = 0; FcPatternGetString(font, FC_FAMILY, n, &named) == FcResultMatch; ++n) {
                if (family.compare(QString::fromUtf8(reinterpret_cast<const char*>(named)),
                                   Qt::CaseInsensitive) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

// The blank's family and its regular and bold faces (one face when the family has no bold),
// as the system's configuration answers now; none when the family is not installed.
std::optional<FacesAnswer> AskTheSystem() {
    if (FcInit() == FcFalse) return std::nullopt;
    std::optional<Found> regular = Match(kFamilies, FC_WEIGHT_REGULAR);
    if (!regular) return std::nullopt;
    // The bold face of that same family; one without a bold face is drawn bold by Qt.
    const std::array<const char*, 1> same = {regular->family.c_str()};
    const std::optional<Found> bold = Match(same, FC_WEIGHT_BOLD);
    FacesAnswer answer{regular->family, {regular->face}, regular->rendering, {}, false};
    if (bold && bold->face.file != regular->face.file) answer.faces.push_back(bold->face);
    answer.loadingRendering = LoadingRendering(answer);
    answer.otherFiles = OtherFilesOfTheFaces(answer);
    return answer;
}

void AddStrings(FcStrList* list, std::vector<std::filesystem::path>& paths) {
    if (list == nullptr) return;
    while (const FcChar8* item = FcStrListNext(list)) {
        paths.emplace_back(reinterpret_cast<const char*>(item));
    }
    FcStrListDone(list);
}

// Everything the system's answer came from: the configuration's files and folders and the
// folders beside them, where an added file would be read; the user's own configuration,
// where it may appear; the font folders; the faces' files.
std::vector<std::filesystem::path> AnswerSources(const FacesAnswer& answer) {
    std::vector<std::filesystem::path> paths;
    AddStrings(FcConfigGetConfigFiles(nullptr), paths);
    const std::size_t configured = paths.size();
    for (std::size_t i = 0; i < configured; ++i) paths.push_back(paths[i].parent_path());
    AddStrings(FcConfigGetConfigDirs(nullptr), paths);
    AddStrings(FcConfigGetFontDirs(nullptr), paths);
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::filesystem::path user =
        config != nullptr && *config != '\0'
            ? std::filesystem::path(config)
            : std::filesystem::path(home != nullptr ? home : "") / ".config";
    paths.push_back(user / "fontconfig");
    paths.push_back(user / "fontconfig" / "fonts.conf");
    paths.push_back(user / "fontconfig" / "conf.d");
    if (home != nullptr) {
        paths.push_back(std::filesystem::path(home) / ".fonts.conf");
        paths.push_back(std::filesystem::path(home) / ".fonts.conf.d");
    }
    for (const FacesAnswer::Face& face : answer.faces) paths.emplace_back(face.file);
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

// True once this process has read the system's configuration: its listed patterns can then
// be copied.
bool& SystemRead() {
    static bool read = false;
    return read;
}

// The system's answer, kept from an earlier run where nothing it came from has changed, or
// asked now and kept for the next run.
const std::optional<FacesAnswer>& SystemAnswer() {
    static const std::optional<FacesAnswer> answer = [] {
        const std::filesystem::path kept = KeptFacesFile(std::getenv);
        if (std::optional<FacesAnswer> known = ReadKeptFaces(kept, std::getenv)) return known;
        std::optional<FacesAnswer> asked = AskTheSystem();
        SystemRead() = true;
        if (asked) KeepFaces(kept, *asked, AnswerSources(*asked), std::getenv);
        return asked;
    }();
    return answer;
}

// A font configuration holding the answer's faces alone, every pattern given `rendering`;
// null when fontconfig refuses it.
FcConfig* ConfigOfFaces(const FacesAnswer& answer, const std::string& rendering) {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    const std::string rules =
        "<?xml version=\"1.0\"?>\n<fontconfig>\n" + rendering + "</fontconfig>\n";
    bool ready = FcConfigParseAndLoadFromMemory(config, Utf8(rules.c_str()), FcTrue) != FcFalse;
    // Adding a file that does not exist only makes the set of added fonts.
    FcConfigAppFontAddFile(config, Utf8(""));
    FcFontSet* added = FcConfigGetFonts(config, FcSetApplication);
    for (const FacesAnswer::Face& face : answer.faces) {
        // A copy of the system's listed pattern is the same font; scanning the file again
        // reads every glyph of it.
        const FcPattern* listed = SystemRead() ? ListedPattern(face) : nullptr;
        FcPattern* copy = listed != nullptr ? FcPatternDuplicate(listed) : nullptr;
        if (copy != nullptr && added != nullptr && FcFontSetAdd(added, copy) != FcFalse) continue;
        if (copy != nullptr) FcPatternDestroy(copy);
        ready = ready && FcConfigAppFontAddFile(config, Utf8(face.file.c_str())) != FcFalse;
    }
    if (!ready) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

QStringList FilesOf(const FacesAnswer& answer) {
    QStringList files;
    for (const FacesAnswer::Face& face : answer.faces) {
        files << QString::fromStdString(face.file);
    }
    return files;
}

// Set by UseOnlyTheBlanksFaces: the font system then holds these files and no others.
std::optional<BlankFaces>& OnlyFaces() {
    static std::optional<BlankFaces> faces;
    return faces;
}

struct ConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// The answer's faces alone with the rendering the system gives them at every size. Asking the
// whole system's configuration costs about as much for each size Qt loads as listing every
// installed font once; this one answers the same for a fraction. Null where the system's
// rendering depends on the size or the face, where the faces are missing, or once a PDF export
// set the font system up with them alone: the current configuration's answers stand. Made once
// the system's configuration is read, so that it copies the listed faces.
FcConfig* FacesConfig() {
    // Freed at exit, as Qt frees the current one: the leak checker cannot follow fontconfig's
    // own links between its blocks.
    static const std::unique_ptr<FcConfig, ConfigFree> config([]() -> FcConfig* {
        const std::optional<FacesAnswer>& answer = SystemAnswer();
        if (OnlyFaces() || !answer || !answer->loadingRendering) return nullptr;
        return ConfigOfFaces(*answer, *answer->loadingRendering);
    }());
    return config.get();
}

// The configuration a SetCurrent set aside, to be put back.
FcConfig*& SetAside() {
    static FcConfig* config = nullptr;
    return config;
}

// Makes `config` the current configuration, the current one set aside; false, and nothing
// changed, when there is none or another is set aside already.
bool SetCurrent(FcConfig* config) {
    if (config == nullptr || SetAside() != nullptr) return false;
    // Held here: making another configuration current drops the font system's reference.
    FcConfig* system = FcConfigReference(nullptr);
    if (system == nullptr) return false;
    if (FcConfigSetCurrent(config) == FcFalse) {
        FcConfigDestroy(system);
        return false;
    }
    SetAside() = system;
    return true;
}

void PutBack() {
    FcConfigSetCurrent(SetAside());
    FcConfigDestroy(std::exchange(SetAside(), nullptr));
}

// True when Qt, left to itself, draws `face` of `family` at `weight` from the face's own file:
// the same build of the font, told by its header table. Qt keeps one file for each style of
// a family; which one, where the system holds several, is up to the order it listed them in.
bool QtDrawsFromItsFile(const QString& family, const FacesAnswer::Face& face,
                        QFont::Weight weight) {
    // The faces of a collection share its file's tables.
    if (face.index != 0) return false;
    const std::optional<std::string> own = FontFileTable(face.file, "head");
    if (!own) return false;
    QFont font(family);
    font.setStyleHint(QFont::Monospace, QFont::NoFontMerging);
    font.setWeight(weight);
    const QByteArray drawn = QRawFont::fromFont(font).fontTable("head");
    return std::string_view(drawn.constData(), static_cast<std::size_t>(drawn.size())) == *own;
}

BlankFaces Load() {
    if (OnlyFaces()) return *OnlyFaces();
    const std::optional<FacesAnswer>& answer = SystemAnswer();
    if (!answer) return {};
    const QString family = QString::fromStdString(answer->family);
    // Qt lists the system's fonts only when first asked; listed after ours, a system file of
    // the same family and style would take our file's place again. (Its styles are found
    // without listing every family, as hasFamily does.)
    if (QFontDatabase::styles(family).isEmpty()) return {};
    SystemRead() = true;
    // Without another file to pick, Qt can only draw with these: registering them, which reads
    // every glyph of both, is needed only where there are others, and then only for a face
    // that Qt would draw from another file.
    if (!answer->otherFiles) return BlankFaces{family, FilesOf(*answer)};
    std::vector<bool> drawn;
    if (SetCurrent(FacesConfig())) {
        // Regular first, then bold (blank_faces.h).
        for (std::size_t i = 0; i < answer->faces.size(); ++i) {
            drawn.push_back(
                QtDrawsFromItsFile(family, answer->faces[i], i == 0 ? QFont::Normal : QFont::Bold));
        }
        PutBack();
    }
    drawn.resize(answer->faces.size(), false);
    BlankFaces faces{family, {}};
    for (std::size_t i = 0; i < answer->faces.size(); ++i) {
        const QString file = QString::fromStdString(answer->faces[i].file);
        if (drawn[i] || QFontDatabase::addApplicationFont(file) >= 0) faces.files << file;
    }
    // Unregistered, the family would again be whatever Qt picks.
    if (faces.files.isEmpty() || faces.files.front() != FilesOf(*answer).front()) return {};
    return faces;
}

// The configuration the window loads the blank's faces through (FacesConfig); none where the
// faces are missing.
FcConfig* LoadingConfig() { return LoadBlankFaces().family.isEmpty() ? nullptr : FacesConfig(); }

}  // namespace

const BlankFaces& LoadBlankFaces() {
    static const BlankFaces faces = Load();
    return faces;
}

LoadingBlankFaces::LoadingBlankFaces() : active_(SetCurrent(LoadingConfig())) {}

LoadingBlankFaces::~LoadingBlankFaces() {
    if (active_) PutBack();
}

bool UseOnlyTheBlanksFaces() {
    const std::optional<FacesAnswer>& answer = SystemAnswer();
    if (!answer) return false;
    // A PDF's letters are placed by the hinted advances its fonts are fitted with.
    FcConfig* config = ConfigOfFaces(*answer, answer->exportRendering);
    if (config == nullptr) return false;
    // The current configuration holds its own reference from here on.
    const bool ready = FcConfigSetCurrent(config) != FcFalse;
    FcConfigDestroy(config);
    if (ready) {
        OnlyFaces() = BlankFaces{QString::fromStdString(answer->family), FilesOf(*answer)};
    }
    return ready;
}

QString MissingBlankFacesMessage() {
    return QStringLiteral(
        "Не найден шрифт бланка (Liberation Mono): установите пакет fonts-liberation2 "
        "или fonts-liberation.");
}

}  // namespace pko
