#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "payers/payer_structure.h"
#include "payers/payer_table.h"
#include "payers/record_memory.h"

namespace pko {

// Payers as the payer table holds them, gathered in blocks of whole records: the records an
// import adds, made as its file is read, so that they are kept once, in the table's own
// bytes, and written a block at a time. Blocks are filled one after another and never grow
// by copying, so the memory they take is the records' own size and at most a block more.
class PayerRecordBlocks {
  public:
    // The deletion flag and the ten payer fields.
    static constexpr std::size_t kRecordLength = 608;

    // Adds the record of `payer` (CP1251 texts): the flag a blank, each text in CP866, cut to
    // its field and followed by NUL bytes, as the edit dialog stores a payer. A text holding a
    // character CP866 cannot hold fails and adds nothing.
    [[nodiscard]] PayerResult Append(const PayerRecord& payer);
    // Adds a record made already, kRecordLength bytes.
    void Append(std::span<const char> record);

    // The payer of one record of the blocks, as Append was given it (each text without the NUL
    // bytes after it).
    static PayerRecord Payer(std::span<const char> record);
    // The text of field `k` (0..9) of one record, into `cp1251`, whose room is kept.
    static void FieldText(std::span<const char> record, std::size_t k, std::string& cp1251);

    std::uint32_t Count() const { return count_; }
    // Whole records, kRecordLength bytes each, block by block.
    std::vector<std::span<const char>> Blocks() const;

  private:
    // Room for one more record at the end of the last block.
    char* Room();

    struct Block {
        RecordMemory memory;
        std::size_t used = 0;  // bytes of whole records
    };
    std::vector<Block> blocks_;
    std::uint32_t count_ = 0;
};

}  // namespace pko
