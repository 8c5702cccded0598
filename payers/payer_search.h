#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "payers/text_block.h"

namespace pko {

// The payers' names folded for searching, one per record in record order: found by a part
// of the name in either case, Cyrillic and Latin alike. The names come in CP866, as the
// table holds them, and are folded once, so a search only compares bytes.
class PayerSearch {
  public:
    void Clear() { names_.Clear(); }
    void Reserve(std::size_t count) { names_.Reserve(count); }

    void Append(std::string_view cp866Name);
    void Replace(std::size_t record, std::string_view cp866Name);
    void Remove(std::size_t record);

    // The records whose name contains `part` (CP1251, any case), in record order; every
    // record for an empty part.
    std::vector<std::int32_t> Find(std::string_view part) const;

    // Record `record`'s name as the search compares it: CP1251 in lower case.
    std::string_view FoldedName(std::size_t record) const { return names_[record]; }

    // `cp1251` in lower case, as the names are compared.
    static std::string Fold(std::string_view cp1251);

  private:
    TextBlock names_;
};

}  // namespace pko
