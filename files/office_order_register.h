#pragma once

#include "files/office_link.h"
#include "files/order_register.h"

namespace pko {

// The office's register on the server: the numbers are those of every desk's orders of the
// order's organisation, and a second order of a number is refused by the server itself, so
// the save asks nothing beforehand. An order saved again from the file it was recorded from
// replaces its record. A server that cannot be reached, or an order the register cannot number
// (no number, no date in digits), leaves the file to be written alone, and the message says
// how the order reaches the server later.
class OfficeOrderRegister final : public OrderRegister {
  public:
    explicit OfficeOrderRegister(OfficeLink& link) : link_(link) {}

    HighestNumber HighestNumberOfYear(const OrderRecord& order, int year) override;
    std::optional<std::string> OtherWithNumber(const OrderRecord& order, const OrderNumber& number,
                                               int year,
                                               const std::filesystem::path& file) override;
    RecordAnswer Record(const OrderRecord& order, const std::filesystem::path& file) override;

  private:
    OfficeLink& link_;
};

}  // namespace pko
