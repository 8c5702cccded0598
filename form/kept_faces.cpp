#include "form/kept_faces.h"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "io/file_layer.h"
#include "io/safe_replace.h"
#include "io/streams.h"

namespace pko {
namespace {

namespace fs = std::filesystem;

// The number changes with what an answer means: 2 asks the loading rendering at many sizes,
// where 1 asked it at two.
constexpr std::string_view kFirstLine = "pko blank faces 2";

// What fontconfig reads besides its files: where they are, the language its rules may test.
constexpr std::array<const char*, 11> kEnvironment = {"FONTCONFIG_FILE",
                                                      "FONTCONFIG_PATH",
                                                      "FONTCONFIG_SYSROOT",
                                                      "FC_LANG",
                                                      "LC_ALL",
                                                      "LC_CTYPE",
                                                      "LANG",
                                                      "HOME",
                                                      "XDG_CONFIG_HOME",
                                                      "XDG_DATA_HOME",
                                                      "XDG_CACHE_HOME"};

// One line's field: tabs, line ends and backslashes written as escapes.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\') {
            escaped += "\\\\";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                plain += '\\';
                break;
            case 'n':
                plain += '\n';
                break;
            case 't':
                plain += '\t';
                break;
            default:
                return std::nullopt;
        }
    }
    return plain;
}

// The state of what stands at `path`, links followed: any change to a file or a folder's
// list of names changes it.
std::string Stamp(const fs::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return "missing";
    // Written without a stream: every start checks some fifty of these.
    std::string stamp;
    stamp.reserve(96);
    const auto put = [&stamp](auto number, std::string_view after) {
        std::array<char, 24> digits{};  // the longest 64-bit number has 20
        stamp.append(digits.data(),
                     std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr);
        stamp += after;
    };
    put(status.st_dev, ":");
    put(status.st_ino, ":");
    put(status.st_mode, ":");
    put(status.st_size, ":");
    put(status.st_mtim.tv_sec, ".");
    put(status.st_mtim.tv_nsec, ":");
    put(status.st_ctim.tv_sec, ".");
    put(status.st_ctim.tv_nsec, "");
    return stamp;
}

// The lines an answer is kept under in this run: the program (fontconfig's rules may test its
// name) and the environment.
std::string Circumstances(const std::function<const char*(const char*)>& environment) {
    std::error_code unknown;
    std::string lines = std::string(kFirstLine) + "\nprogram " +
                        Escaped(fs::read_symlink("/proc/self/exe", unknown).filename().string()) +
                        '\n';
    for (const char* name : kEnvironment) {
        const char* value = environment(name);
        lines += value != nullptr ? "set " + std::string(name) + ' ' + Escaped(value) + '\n'
                                  : "unset " + std::string(name) + '\n';
    }
    return lines;
}

// `line` split at its first space into a tag and the rest.
std::pair<std::string_view, std::string_view> Tagged(std::string_view line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

// The answer in `lines`, which follow the circumstances and the sources; none when damaged.
std::optional<FacesAnswer> ParseAnswer(std::span<const std::string> lines) {
    FacesAnswer answer;
    for (const std::string& line : lines) {
        const auto [tag, rest] = Tagged(line);
        if (tag == "end") {
            if (answer.family.empty() || answer.faces.empty()) return std::nullopt;
            return answer;
        }
        if (tag == "others") {
            answer.otherFiles = rest == "1";
            continue;
        }
        if (tag == "face") {
            const std::size_t tab = rest.find('\t');
            const std::optional<std::string> file =
                tab == std::string_view::npos ? std::nullopt : Unescaped(rest.substr(tab + 1));
            int index = 0;
            std::istringstream number{std::string(rest.substr(0, tab))};
            if (!file || !(number >> index) || !number.eof()) return std::nullopt;
            answer.faces.push_back({*file, index});
            continue;
        }
        std::optional<std::string> value = Unescaped(rest);
        if (!value) return std::nullopt;
        if (tag == "family") {
            answer.family = std::move(*value);
        } else if (tag == "export") {
            answer.exportRendering = std::move(*value);
        } else if (tag == "loading") {
            answer.loadingRendering = std::move(*value);
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;  // cut short
}

}  // namespace

fs::path KeptFacesFile(const std::function<const char*(const char*)>& environment) {
    const char* cache = environment("XDG_CACHE_HOME");
    if (cache != nullptr && *cache == '/') return fs::path(cache) / "pko" / "blank-faces";
    const char* home = environment("HOME");
    if (home != nullptr && *home == '/') return fs::path(home) / ".cache" / "pko" / "blank-faces";
    return {};
}

std::optional<FacesAnswer> ReadKeptFaces(
    const fs::path& file, const std::function<const char*(const char*)>& environment) {
    // A few kilobytes; anything much larger is not ours.
    constexpr std::uintmax_t kLargest = 1 << 20;
    std::unique_ptr<File> input;
    std::string kept;
    if (file.empty() || PosixFiles().Open(file, FileAccess::kRead, input) ||
        ReadToEnd(*input, kept, kLargest) || kept.empty()) {
        return std::nullopt;
    }
    const std::string circumstances = Circumstances(environment);
    if (kept.compare(0, circumstances.size(), circumstances) != 0) return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream rest(kept.substr(circumstances.size()));
    for (std::string line; std::getline(rest, line);) lines.push_back(std::move(line));
    std::size_t first = 0;
    for (; first < lines.size(); ++first) {
        const auto [tag, source] = Tagged(lines[first]);
        if (tag != "source") break;
        const std::size_t tab = source.find('\t');
        if (tab == std::string_view::npos) return std::nullopt;
        const std::optional<std::string> path = Unescaped(source.substr(tab + 1));
        if (!path || Stamp(*path) != source.substr(0, tab)) return std::nullopt;
    }
    return ParseAnswer(std::span(lines).subspan(first));
}

void KeepFaces(const fs::path& file, const FacesAnswer& answer,
               const std::vector<fs::path>& sources,
               const std::function<const char*(const char*)>& environment) {
    if (file.empty()) return;
    std::string kept = Circumstances(environment);
    for (const fs::path& source : sources) {
        kept += "source " + Stamp(source) + '\t' + Escaped(source.string()) + '\n';
    }
    kept += "family " + Escaped(answer.family) + '\n';
    for (const FacesAnswer::Face& face : answer.faces) {
        kept += "face " + std::to_string(face.index) + '\t' + Escaped(face.file) + '\n';
    }
    kept += "export " + Escaped(answer.exportRendering) + '\n';
    if (answer.loadingRendering) kept += "loading " + Escaped(*answer.loadingRendering) + '\n';
    kept += std::string("others ") + (answer.otherFiles ? "1" : "0") + "\nend\n";
    std::error_code unknown;
    fs::create_directories(file.parent_path(), unknown);
    // Not flushed to the disk: an answer lost in a crash is asked again.
    ReplaceOptions options;
    options.flushToDisk = false;
    static_cast<void>(ReplaceFile(
        PosixFiles(), file, [&kept](File& out) { return out.Write(std::span(kept)); }, options));
}

}  // namespace pko
