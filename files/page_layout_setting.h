#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "form/page_layout.h"

namespace pko {

// The page layout chosen for printing, kept across runs beside the printer's other settings:
// a file holding "1" (one order per sheet) or "2" (two per A4 sheet).
inline constexpr char kPageLayoutFileName[] = "page_layout.dat";

// What `file` holds; one order per sheet when it is missing, unreadable or holds anything else.
PageLayout LoadPageLayout(const std::filesystem::path& file);

// Writes `layout` into `file` (its folder made when missing), replacing it whole. On failure
// returns the reason in Russian (UTF-8); the old file is then as it was.
std::optional<std::string> SavePageLayout(const std::filesystem::path& file, PageLayout layout);

}  // namespace pko
