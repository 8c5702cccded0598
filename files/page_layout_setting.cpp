/*
 * Keeps the choice between one and two orders per sheet as a single digit in a small file. Loading
 * falls back to one per sheet on any failure and reports none, while saving returns the reason as
 * text.
 */
#include "files/page_layout_setting.h"

#include <array>
#include <memory>
#include <string_view>
#include <system_error>

#include "io/file_error.h"
#include "io/safe_replace.h"

namespace pko {

PageLayout LoadPageLayout(const std::filesystem::path& file) {
    std::unique_ptr<File> input;
    if (PosixFiles().Open(file, FileAccess::kRead, input) != 0) return PageLayout::kOnePerSheet;
    // The setting is one character; a larger file is no setting of ours.
    std::array<char, 4> head{};
    std::size_t got = 0;
    if (input->Read(head, got) != 0) return PageLayout::kOnePerSheet;
    // The buffer holds more than the two characters a valid setting can have, so longer content
    // shows up as a mismatch: "20" gives one order per sheet, as does an empty file.
    const std::string_view text(head.data(), got);
    return text == "2" || text == "2\n" ? PageLayout::kTwoPerA4 : PageLayout::kOnePerSheet;
}

std::optional<std::string> SavePageLayout(const std::filesystem::path& file, PageLayout layout) {
    std::error_code error;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
    // With no parent folder to make, `error` is still clear and the save goes on.
    if (error) return FileErrorText(error.value());
    const std::string_view text = layout == PageLayout::kTwoPerA4 ? "2\n" : "1\n";
    if (const int written = ReplaceFile(PosixFiles(), file,
                                        [&](File& output) { return output.Write(text); })) {
        return FileErrorText(written);
    }
    return std::nullopt;
}

}  // namespace pko
