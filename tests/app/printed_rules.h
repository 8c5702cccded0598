#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace pko::test {

// Checks the rules of a printed page rendered at 300 dpi (an 8-bit gray image) against the
// same rules drawn by a 300-dpi printer, side by side across each rule: the middle of its ink
// within a dot and a half of the 300-dpi printer's, and as thick give or take a dot (a thin
// rule one or two dots, a thick frame three dots, give or take one). The page is placed by the
// blank's top-left corner, which line ends make, so no pen thickness moves it. Returns one
// line per rule side that fails; none when all hold.
std::vector<std::string> RuleFaultsAt300Dpi(const QImage& page);

}  // namespace pko::test
