#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "payers/payer_structure.h"
#include "payers/payer_table.h"
#include "payers/text_block.h"

namespace pko {

// What became of a change of one payer.
struct PayerWrite {
    // Empty when the payer was stored; else what the user is told (UTF-8).
    PayerResult failure;
    // Set when another desk changed the payer since it was read: its version, CP1251. Nothing
    // was written; the store now takes that version as the one read, so writing again stores
    // over it knowingly.
    std::optional<PayerRecord> theirs;
};

// Where the payer list and its dialogs keep the payers: the payer table beside the program or
// the office's server. Payers are numbered 0..n-1 in the store's order, as ReadNames lists
// them; a change moves no other payer except a deletion (the later ones move down by one),
// and an added payer is the last. Texts are CP1251 unless said otherwise; every failure is a
// Russian message naming what failed and why.
class PayerStore {
  public:
    virtual ~PayerStore() = default;

    // Every payer's name, CP866 as the list keeps it, in the store's order.
    [[nodiscard]] virtual PayerResult ReadNames(TextBlock& names) = 0;
    // Fails when payers cannot be changed or added here (another program's table).
    [[nodiscard]] virtual PayerResult RequireChangeable() = 0;
    // The ten fields of payer n as the edit dialog shows them.
    [[nodiscard]] virtual PayerResult Read(std::int32_t n, PayerRecord& payer) = 0;
    // The name of payer n as "Выбор" puts it into the order.
    [[nodiscard]] virtual PayerResult ReadName(std::int32_t n, std::string& name) = 0;
    [[nodiscard]] virtual PayerWrite Write(std::int32_t n, const PayerRecord& payer) = 0;
    [[nodiscard]] virtual PayerResult Append(const PayerRecord& payer) = 0;
    [[nodiscard]] virtual PayerResult Delete(std::int32_t n) = 0;
    // The name (CP866) the last successful Write or Append stored, for the list.
    virtual std::string StoredName() const = 0;
};

}  // namespace pko
