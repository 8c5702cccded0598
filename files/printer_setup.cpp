/*
 * Stores the printer set-up as "key=value" lines and reads it back. Both directions share the key
 * constants, so a renamed key changes what is written and what is recognised together, and files
 * written earlier lose that setting. A line that is absent leaves the default of PrinterSetup,
 * which is how a missing layout line comes to mean one order per sheet.
 */
#include "files/printer_setup.h"

#include <memory>
#include <sstream>
#include <system_error>

#include "io/safe_replace.h"
#include "io/streams.h"

namespace pko {
namespace {

// Far more than three lines with a printer's name take.
constexpr std::size_t kMostBytes = 4096;

constexpr std::string_view kPrinterKey = "printer=";
constexpr std::string_view kPaperKey = "paper=";
constexpr std::string_view kOrientationKey = "orientation=";
constexpr std::string_view kLandscape = "landscape";
constexpr std::string_view kLayoutKey = "layout=";
constexpr std::string_view kTwoPerA4 = "two-per-a4";

}  // namespace

std::optional<PrinterSetup> LoadPrinterSetup(const std::filesystem::path& file, FileLayer& files) {
    std::unique_ptr<File> input;
    std::string text;
    // The order matters: `input` can be read only after Open has succeeded, and the size is known
    // only after the reading. Both calls give a true value on failure.
    if (files.Open(file, FileAccess::kRead, input) || ReadToEnd(*input, text) ||
        text.size() > kMostBytes) {
        return std::nullopt;
    }
    PrinterSetup setup;
    std::istringstream lines(text);
    // Lines may come in any order, and the last of a repeated key wins. `value` is a view into
    // `line`, so the strings of `setup` take copies before the next getline overwrites it.
    for (std::string line; std::getline(lines, line);) {
        const std::string_view value(line);
        if (value.starts_with(kPrinterKey)) setup.printer = value.substr(kPrinterKey.size());
        if (value.starts_with(kPaperKey)) setup.paper = value.substr(kPaperKey.size());
        if (value.starts_with(kOrientationKey)) {
            // The match is exact: any other word, or "landscape" with a trailing space, means
            // portrait.
            setup.landscape = value.substr(kOrientationKey.size()) == kLandscape;
        }
        if (value.starts_with(kLayoutKey)) {
            setup.layout = value.substr(kLayoutKey.size()) == kTwoPerA4 ? PageLayout::kTwoPerA4
                                                                        : PageLayout::kOnePerSheet;
        }
    }
    return setup;
}

Result SavePrinterSetup(const PrinterSetup& setup, const std::filesystem::path& file,
                        FileLayer& files) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    if (error) return SystemFailure(error.value(), file.parent_path());
    // The word for landscape must stay equal to kLandscape, which the loader compares with;
    // "portrait" is compared with nothing.
    std::string text = std::string(kPrinterKey) + setup.printer + "\n" + std::string(kPaperKey) +
                       setup.paper + "\n" + std::string(kOrientationKey) +
                       (setup.landscape ? "landscape" : "portrait") + "\n";
    // One order per sheet is what a file without the line means.
    if (setup.layout == PageLayout::kTwoPerA4) {
        text += std::string(kLayoutKey) + std::string(kTwoPerA4) + "\n";
    }
    return ReplaceFile(files, file, [&](File& output) { return output.Write(text); });
}

}  // namespace pko
