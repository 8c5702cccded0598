#pragma once

#include "dbf/dbf_table.h"
#include "payers/payer_store.h"

namespace pko {

// The payers of the payer table open in slot 0 of `table` (see PreparePayerTable), record n
// being payer n, changed through the payer operations. The caller holds the table's lock for
// as long as the store is used, so no other desk changes it meanwhile and Write never meets
// another version. Closes slot 0 when it ends.
class TablePayerStore final : public PayerStore {
  public:
    explicit TablePayerStore(DbfTable& table) : table_(table) {}
    ~TablePayerStore() override;
    TablePayerStore(const TablePayerStore&) = delete;
    TablePayerStore& operator=(const TablePayerStore&) = delete;

    [[nodiscard]] PayerResult ReadNames(TextBlock& names) override;
    [[nodiscard]] PayerResult RequireChangeable() override;
    [[nodiscard]] PayerResult Read(std::int32_t n, PayerRecord& payer) override;
    [[nodiscard]] PayerResult ReadName(std::int32_t n, std::string& name) override;
    [[nodiscard]] PayerWrite Write(std::int32_t n, const PayerRecord& payer) override;
    [[nodiscard]] PayerResult Append(const PayerRecord& payer) override;
    [[nodiscard]] PayerResult Delete(std::int32_t n) override;
    std::string StoredName() const override;

  private:
    DbfTable& table_;
};

}  // namespace pko
