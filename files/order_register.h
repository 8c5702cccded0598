#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "order/order_record.h"
#include "words/order_number.h"

namespace pko {

// The highest number of a year, or why it could not be learned.
struct HighestNumber {
    std::optional<OrderNumber> number;   // none while the year has no order
    std::optional<std::string> failure;  // UTF-8, naming what failed and why
};

// What recording a saved order met.
struct RecordAnswer {
    enum class Kind : std::uint8_t { kRecorded, kNumberTaken, kFailed };
    Kind kind = Kind::kRecorded;
    std::optional<OrderNumber> nextFree;  // with kNumberTaken: what the cashier is offered
    // With kNumberTaken and kFailed (UTF-8): what the user is told. After kFailed the file is
    // written all the same, and the message says so.
    std::string message;
};

// Where the numbers of the orders are kept and a saved order is recorded: the folder of the
// order files, or the office's register on a server that every desk shares.
class OrderRegister {
  public:
    virtual ~OrderRegister() = default;

    // The highest number of `year` among the orders of `order`'s organisation.
    virtual HighestNumber HighestNumberOfYear(const OrderRecord& order, int year) = 0;
    // Another order of `year` numbered `number`, other than the one in `file`, which the save
    // asks about before it keeps a second one: its name, no value when there is none or when
    // the register refuses a second one itself (Record says so then). The name is in the file
    // system's bytes.
    virtual std::optional<std::string> OtherWithNumber(const OrderRecord& order,
                                                       const OrderNumber& number, int year,
                                                       const std::filesystem::path& file) = 0;
    // Records `order`, about to be written to `file`. Kept apart from the file: a register
    // that cannot be reached leaves the file to be written all the same.
    virtual RecordAnswer Record(const OrderRecord& order, const std::filesystem::path& file) = 0;
};

// The folder of order files: its numbers are those of its files, read anew each time, and a
// file written is its own record.
class FolderOrderRegister final : public OrderRegister {
  public:
    explicit FolderOrderRegister(std::filesystem::path folder) : folder_(std::move(folder)) {}

    HighestNumber HighestNumberOfYear(const OrderRecord& order, int year) override;
    std::optional<std::string> OtherWithNumber(const OrderRecord& order, const OrderNumber& number,
                                               int year,
                                               const std::filesystem::path& file) override;
    RecordAnswer Record(const OrderRecord& order, const std::filesystem::path& file) override;

  private:
    std::filesystem::path folder_;
};

}  // namespace pko
