#pragma once

#include <cstdint>
#include <span>

#include "dbf/dbf_table.h"
#include "dbf/table_slot.h"

namespace pko {

// Input and output of an open slot's file in whole records and large blocks. Errors name the
// slot's table.

// Reads exactly into.size() bytes at `offset`, through the slot's read-ahead block; a file
// that ends before is kRecordsPastEnd. On failure `into` may hold part of the bytes.
TableResult SlotRead(TableSlot& slot, std::uint64_t offset, std::span<char> into);

// Writes `from` at `offset` and keeps the read-ahead block equal to the file.
TableResult SlotWrite(TableSlot& slot, std::uint64_t offset, std::span<const char> from);

// Cuts the file to `size` bytes.
TableResult SlotTruncate(TableSlot& slot, std::uint64_t size);

// Moves `length` bytes from `from` down to `to` (to < from), in large blocks, in rising order.
TableResult SlotMoveDown(TableSlot& slot, std::uint64_t from, std::uint64_t to,
                         std::uint64_t length);

// Forgets the read-ahead block.
void DropReadAhead(TableSlot& slot);

}  // namespace pko
