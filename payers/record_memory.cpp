#include "payers/record_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

namespace pko {

RecordMemory::RecordMemory(std::size_t size) {
    size = (size + kGrain - 1) / kGrain * kGrain;
    // Mapped one grain longer and trimmed, so that the room starts on a huge page.
    const std::size_t mapped = size + kGrain;
    void* const start =
        ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED) throw std::bad_alloc();
    char* const base = static_cast<char*>(start);
    const std::size_t head = (kGrain - reinterpret_cast<std::uintptr_t>(base) % kGrain) % kGrain;
    if (head > 0) ::munmap(base, head);
    const std::size_t tail = mapped - head - size;
    if (tail > 0) ::munmap(base + head + size, tail);
    data_ = base + head;
    size_ = size;
#ifdef MADV_HUGEPAGE
    // Only a wish: without huge pages the room is the same, in small pages.
    static_cast<void>(::madvise(data_, size_, MADV_HUGEPAGE));
#endif
}

RecordMemory::RecordMemory(RecordMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

RecordMemory& RecordMemory::operator=(RecordMemory&& other) noexcept {
    if (this != &other) {
        if (data_ != nullptr) ::munmap(data_, size_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

RecordMemory::~RecordMemory() {
    if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace pko
