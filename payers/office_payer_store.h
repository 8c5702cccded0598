#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/office_link.h"
#include "payers/payer_store.h"

namespace pko {

// The payers on the office server, in the order they were added, each change a transaction
// of its own. Payer n is the n-th the last ReadNames listed (a payer another desk added since
// appears at the next listing); each is changed from the version last read of it, so a change
// another desk made meanwhile is not overwritten but answered with that desk's version.
class OfficePayerStore final : public PayerStore {
  public:
    explicit OfficePayerStore(OfficeLink& link) : link_(link) {}

    [[nodiscard]] PayerResult ReadNames(TextBlock& names) override;
    [[nodiscard]] PayerResult RequireChangeable() override { return {}; }
    [[nodiscard]] PayerResult Read(std::int32_t n, PayerRecord& payer) override;
    [[nodiscard]] PayerResult ReadName(std::int32_t n, std::string& name) override;
    [[nodiscard]] PayerWrite Write(std::int32_t n, const PayerRecord& payer) override;
    [[nodiscard]] PayerResult Append(const PayerRecord& payer) override;
    [[nodiscard]] PayerResult Delete(std::int32_t n) override;
    std::string StoredName() const override { return storedName_; }

  private:
    struct Key {
        std::int64_t id = 0;
        std::int64_t version = 0;
    };
    // Payer n's key, or the message for a payer that is not listed.
    PayerResult Find(std::int32_t n, const char* failed, Key*& key);

    OfficeLink& link_;
    std::vector<Key> keys_;
    std::string storedName_;  // CP866
};

}  // namespace pko
