#pragma once

#include <cstddef>

namespace pko {

// Zeroed room for records, given by the system in huge pages where it has them: the records
// of a full payer table then cost a few dozen page faults, not ten thousand. Throws
// std::bad_alloc when the room cannot be had.
class RecordMemory {
  public:
    // Room a whole number of huge pages long.
    static constexpr std::size_t kGrain = std::size_t{2} << 20;

    explicit RecordMemory(std::size_t size);
    RecordMemory(RecordMemory&& other) noexcept;
    RecordMemory& operator=(RecordMemory&& other) noexcept;
    RecordMemory(const RecordMemory&) = delete;
    RecordMemory& operator=(const RecordMemory&) = delete;
    ~RecordMemory();

    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

  private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace pko
