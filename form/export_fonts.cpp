#include "form/export_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

namespace pko {
namespace {

constexpr const char* kFaceFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// What a stock installation's configuration decides for these faces: slight hinting,
// grey anti-aliasing with the default LCD filter, and DejaVu Sans as the default family.
constexpr char kRendering[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern"><edit name="hintstyle" mode="append"><const>hintslight</const></edit></match>
  <match target="pattern"><edit name="antialias" mode="append"><bool>true</bool></edit></match>
  <match target="pattern"><edit name="lcdfilter" mode="append"><const>lcddefault</const></edit></match>
  <match target="pattern"><edit name="family" mode="append_last"><string>DejaVu Sans</string></edit></match>
</fontconfig>
)";

const FcChar8* Utf8(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

}  // namespace

bool UseOnlyTheBlanksFonts() {
    if (std::getenv("FONTCONFIG_FILE") != nullptr) return false;
    std::error_code unknown;
    for (const char* file : kFaceFiles) {
        if (!std::filesystem::is_regular_file(file, unknown)) return false;
    }
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return false;
    bool ready = FcConfigParseAndLoadFromMemory(config, Utf8(kRendering), FcTrue) != FcFalse;
    for (const char* file : kFaceFiles) {
        ready = ready && FcConfigAppFontAddFile(config, Utf8(file)) != FcFalse;
    }
    // The current configuration holds its own reference from here on.
    ready = ready && FcConfigSetCurrent(config) != FcFalse;
    FcConfigDestroy(config);
    return ready;
}

}  // namespace pko
