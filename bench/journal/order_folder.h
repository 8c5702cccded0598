#pragma once

#include <filesystem>

namespace pko::bench {

// Fills `folder` (made when missing) with `count` order files "1.zet" ... as a busy till makes
// them over the years: a few dozen orders a day, Russian payers and bases of every length, the
// amounts typed in the ways bookkeepers type them. The same count gives the same files.
void MakeOrderFolder(const std::filesystem::path& folder, int count);

}  // namespace pko::bench
