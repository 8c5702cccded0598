#pragma once

#include <cstdint>

namespace pko {

// The number of heap allocations made by this program so far (operator new, any form).
std::uint64_t HeapAllocations();

}  // namespace pko
