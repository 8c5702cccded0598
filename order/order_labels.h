#pragma once

#include <cstddef>
#include <string_view>

namespace pko {

// The 46 fixed captions of the blank, numbered 1 to 46, as CP1251 bytes (blanks included,
// each at most kCapacity characters). The texts are constant data; an OrderLabels object
// holds nothing, so `labels.Text(n)` and `OrderLabels::Text(n)` are the same.
class OrderLabels {
  public:
    static constexpr int kCount = 46;
    static constexpr std::size_t kCapacity = 80;

    // Caption `number` (1..46); an empty text for any other number. The view refers to
    // static storage and stays valid for the whole run.
    static std::string_view Text(int number);
};

}  // namespace pko
