#pragma once

#include <cstdint>
#include <span>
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
    bool NeedsCleaning(const unsigned char* fields) const;

    std::size_t recordLength_;
    // For each byte of a record after its flag, 0xFF where a byte other than NUL needs
    // cleaning: `afterNul` where it follows a NUL of the same character field, `outside`
    // where it lies outside every field.
    std::vector<unsigned char> afterNul_;
    std::vector<unsigned char> outside_;
    std::vector<std::uint32_t> found_;
};

}  // namespace pko
