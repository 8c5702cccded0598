/*
 * Moves table data between a slot's file and two buffers held in the slot. The read-ahead block
 * serves views, and the write-behind block gathers consecutive records until it is sent through
 * SlotWrite, which also patches the read-ahead block. Views do not look into the write-behind
 * block, so pending records must be written before a view can show them.
 */
#include "dbf/slot_io.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dbf/table_error.h"
#include "dbf/table_header.h"

namespace pko {
namespace {

constexpr std::size_t kReadAheadSize = 256 * 1024;
constexpr std::size_t kMoveBlockSize = 1024 * 1024;
constexpr std::size_t kWriteBlockSize = 1024 * 1024;

bool InReadAhead(const TableSlot& slot, std::uint64_t offset, std::size_t length) {
    return offset >= slot.cacheStart && offset + length <= slot.cacheStart + slot.cacheLength;
}

// A short read is no failure here: the callers compare `got` with the length they need.
Result ReadExactly(TableSlot& slot, std::uint64_t offset, std::span<char> into, std::size_t& got) {
    if (Result failed = slot.file->Seek(offset)) return SystemError(failed.Code(), slot.name);
    if (Result failed = slot.file->Read(into, got)) return SystemError(failed.Code(), slot.name);
    return {};
}

}  // namespace

void DropReadAhead(TableSlot& slot) { slot.cacheLength = 0; }

Result SlotView(TableSlot& slot, std::uint64_t offset, std::size_t length,
                std::span<const char>& view) {
    if (!InReadAhead(slot, offset, length)) {
        // Dropped before the buffer is overwritten, so a failed read leaves an empty block and not
        // stale bytes marked as valid.
        DropReadAhead(slot);
        slot.cache.resize(std::max(kReadAheadSize, length));
        std::size_t got = 0;
        if (Result failed = ReadExactly(slot, offset, slot.cache, got)) return failed;
        slot.cacheStart = offset;
        slot.cacheLength = got;
        // Only the requested length matters, not a full block. In a file of 1000 bytes, 100 bytes
        // at 900 succeed, but 100 at 950 yield 50 and are refused.
        if (got < length) return Refusal(TableFault::kRecordsPastEnd, slot.name);
    }
    view = std::span<const char>(slot.cache).subspan(offset - slot.cacheStart, length);
    return {};
}

Result SlotWrite(TableSlot& slot, std::uint64_t offset, std::span<const char> from) {
    // Whatever happens on disk, the block may no longer match it unless the write succeeds.
    const std::uint64_t cacheEnd = slot.cacheStart + slot.cacheLength;
    // Both ranges exclude their end: with a block over 100 to 200, a write at 200 does not
    // overlap.
    const bool overlaps = offset < cacheEnd && offset + from.size() > slot.cacheStart;
    if (Result failed = slot.file->Seek(offset)) return SystemError(failed.Code(), slot.name);
    if (Result failed = slot.file->Write(from)) {
        if (overlaps) DropReadAhead(slot);
        return SystemError(failed.Code(), slot.name);
    }
    if (overlaps) {
        // Only the shared part is copied. With a block over 100 to 200, 30 bytes written at 90
        // give start 100 and end 120, so 20 bytes from position 10 of `from` go to the front of
        // the block.
        const std::uint64_t start = std::max(offset, slot.cacheStart);
        const std::uint64_t end = std::min(offset + from.size(), cacheEnd);
        std::memcpy(slot.cache.data() + (start - slot.cacheStart), from.data() + (start - offset),
                    end - start);
    }
    return {};
}

Result SlotCollectRecord(TableSlot& slot, std::uint32_t n, std::span<const char> image) {
    if (!slot.pending.empty()) {
        // Counting by division needs images of one non-zero size throughout a block. A block that
        // starts at record 5 and holds three images accepts only record 8 next; a repeated 7
        // forces a write first.
        const std::size_t count = slot.pending.size() / image.size();
        const bool follows = n == slot.pendingFirst + count;
        if (!follows || slot.pending.size() + image.size() > kWriteBlockSize) {
            if (Result failed = SlotWritePending(slot)) return failed;
        }
    }
    if (slot.pending.empty()) {
        slot.pending.reserve(std::max(kWriteBlockSize, image.size()));
        slot.pendingFirst = n;
    }
    slot.pending.insert(slot.pending.end(), image.begin(), image.end());
    return {};
}

Result SlotWritePending(TableSlot& slot) {
    if (slot.pending.empty()) return {};
    Result result = SlotWrite(slot, RecordOffset(slot.info, slot.pendingFirst), slot.pending);
    if (result) result->record = slot.pendingFirst;
    slot.pending.clear();
    return result;
}

Result SlotTruncate(TableSlot& slot, std::uint64_t size) {
    // A block over 1000 to 1500 keeps 200 bytes when the file is cut to 1200, and none when cut to
    // 800. Shortening it before the call is harmless if the call fails, as the remaining bytes
    // still match the file.
    if (slot.cacheStart + slot.cacheLength > size) {
        slot.cacheLength = size > slot.cacheStart ? size - slot.cacheStart : 0;
    }
    if (Result failed = slot.file->Truncate(size)) return SystemError(failed.Code(), slot.name);
    return {};
}

Result SlotMoveDown(TableSlot& slot, std::uint64_t from, std::uint64_t to, std::uint64_t length) {
    // The writes below go straight to the file and bypass SlotWrite, so nothing would update the
    // block.
    DropReadAhead(slot);
    std::vector<char> block(std::min<std::uint64_t>(kMoveBlockSize, length));
    // Since `to` lies below `from`, each write covers only bytes already read. In falling order it
    // could destroy bytes still to be moved. A failure midway leaves the earlier parts moved.
    for (std::uint64_t done = 0; done < length;) {
        const std::span<char> part(block.data(),
                                   std::min<std::uint64_t>(block.size(), length - done));
        std::size_t got = 0;
        if (Result failed = ReadExactly(slot, from + done, part, got)) return failed;
        if (got < part.size()) return Refusal(TableFault::kRecordsPastEnd, slot.name);
        if (Result failed = slot.file->Seek(to + done))
            return SystemError(failed.Code(), slot.name);
        if (Result failed = slot.file->Write(part)) return SystemError(failed.Code(), slot.name);
        done += part.size();
    }
    return {};
}

}  // namespace pko
