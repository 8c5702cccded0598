#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dbf/table_info.h"

namespace pko {

// Finds the records of a table (described by `info` and `fields`, as the engine decoded
// them) that writing back their field texts would change: a deletion flag other than a
// space, or a byte other than NUL after the first NUL of a character field or outside the
// fields. It is shown the records as the backup copy reads them, so the table is read once.
class RecordsToClean {
  public:
    RecordsToClean(const TableInfo& info, std::span<const FieldDescriptor> fields);

    // Looks at records first, first + 1, ... (each with its flag, one after another).
    void Look(std::uint32_t first, std::span<const char> records);

    // The numbers of the records looked at that need cleaning, in rising order.
    const std::vector<std::uint32_t>& Found() const { return found_; }

  private:
    struct Span {
        std::size_t start;
        std::size_t end;
    };

    bool NeedsCleaning(std::string_view record) const;

    std::size_t recordLength_;
    std::vector<Span> characterFields_;  // within a record, after its flag
    std::vector<Span> gaps_;             // the bytes outside every field
    std::vector<std::uint32_t> found_;
};

}  // namespace pko
