#pragma once

#include <cstdint>
#include <span>

#include "dbf/dbf_table.h"
#include "dbf/table_slot.h"

namespace pko {

// Input and output of an open slot's file in whole records and large blocks. Errors name the
// slot's table.

// Views exactly `length` bytes at `offset` in the slot's read-ahead block, reading it first
// when needed; the view is valid until the next input or output of the slot. A file that ends
// before is kRecordsPastEnd.
Result SlotView(TableSlot& slot, std::uint64_t offset, std::size_t length,
                std::span<const char>& view);

// Writes `from` at `offset` and keeps the read-ahead block equal to the file.
Result SlotWrite(TableSlot& slot, std::uint64_t offset, std::span<const char> from);

// Cuts the file to `size` bytes.
Result SlotTruncate(TableSlot& slot, std::uint64_t size);

// Moves `length` bytes from `from` down to `to` (to < from), in large blocks, in rising order.
Result SlotMoveDown(TableSlot& slot, std::uint64_t from, std::uint64_t to, std::uint64_t length);

// Stores the image of record n (flag and fields) in the slot's write-behind block. The block
// is written first when n does not follow its last record or when it is full; a failure of
// that write is returned, as SlotWritePending returns it, and `image` is not stored.
Result SlotCollectRecord(TableSlot& slot, std::uint32_t n, std::span<const char> image);

// Writes the write-behind block, if there is one, and empties it either way. A failure names
// the block's first record in `record`: that record and the ones after it may not be in the
// file.
Result SlotWritePending(TableSlot& slot);

// Forgets the read-ahead block.
void DropReadAhead(TableSlot& slot);

}  // namespace pko
