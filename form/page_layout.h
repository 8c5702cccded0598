#pragma once

#include <cstdint>

namespace pko {

// How the orders of one job sit on the paper.
enum class PageLayout : std::uint8_t {
    kOnePerSheet,  // "Один ордер на листе": each order on a page of its own
    kTwoPerA4,     // "Два ордера на листе A4": two on a portrait A4 sheet, one above the other
};

}  // namespace pko
