#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "payers/payer_structure.h"
#include "payers/payer_table.h"
#include "payers/record_memory.h"

namespace pko {

// A record as a reader makes it: its bytes (the flag and the ten fields, each text at the start
// of its field), and how long the text of each field is. The bytes of a field past its text
// are of no meaning: they are never written out.
struct MadeRecord {
    std::span<const char> bytes;
    std::array<std::uint8_t, kPayerFieldCount> textLengths{};

    // The text of field `k` (0..9), CP866, as the record holds it.
    std::string_view Text(std::size_t k) const;
};

// Payers as the payer table holds them: the records an import adds, gathered as its file is
// read and written a block at a time. Each record is kept packed, its flag and each field's
// text without the NUL bytes that pad it, in chunks filled one after another, so that a payer
// takes about what its row in the file does rather than its whole record; the whole records
// are made again, a block at a time, as they are written.
class PayerRecordBlocks {
  public:
    // The deletion flag and the ten payer fields.
    static constexpr std::size_t kRecordLength = 608;

    // Adds the record of `payer` (CP1251 texts): the flag a blank, each text in CP866, cut to
    // its field and followed by NUL bytes, as the edit dialog stores a payer. A text holding a
    // character CP866 cannot hold fails and adds nothing.
    [[nodiscard]] PayerResult Append(const PayerRecord& payer);
    // Adds a record made already.
    void Append(const MadeRecord& record);

    // The payer of one record of the blocks, as Append was given it (each text without the NUL
    // bytes after it).
    static PayerRecord Payer(std::span<const char> record);
    static PayerRecord Payer(const MadeRecord& record);
    // The text of field `k` (0..9) of one record, into `cp1251`, whose room is kept.
    static void FieldText(std::span<const char> record, std::size_t k, std::string& cp1251);
    static void FieldText(const MadeRecord& record, std::size_t k, std::string& cp1251);

    std::uint32_t Count() const { return count_; }

    class BlockRange;
    // Whole records, kRecordLength bytes each, block by block, in order. A block is made when
    // it is reached, in room the range keeps, and lasts until the next one is.
    BlockRange Blocks() const;

  private:
    // Room for one more packed record at the end of the last chunk.
    char* Room();

    struct Chunk {
        RecordMemory memory;
        std::size_t used = 0;  // bytes of whole packed records
    };
    std::vector<Chunk> chunks_;
    std::uint32_t count_ = 0;
};

class PayerRecordBlocks::BlockRange {
  public:
    class Iterator {
      public:
        std::span<const char> operator*() const { return block_; }
        Iterator& operator++();
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.done_ == b.done_; }

      private:
        friend class BlockRange;
        Iterator(BlockRange* range, std::uint32_t done) : range_(range), done_(done) {}
        // Makes the block of the records from done_ on.
        void Unpack();

        BlockRange* range_;
        std::uint32_t done_;  // records before the block
        // The packed record after the block: its chunk and where it starts there.
        std::size_t chunk_ = 0;
        std::size_t at_ = 0;
        std::span<const char> block_;
    };

    explicit BlockRange(const PayerRecordBlocks& records) : records_(&records) {}

    Iterator begin();
    Iterator end() { return {this, records_->count_}; }
    std::size_t size() const;

  private:
    const PayerRecordBlocks* records_;
    std::unique_ptr<char[]> room_;  // the block, made again for each
};

}  // namespace pko
