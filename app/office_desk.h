#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/order_selection.h"
#include "files/office_link.h"
#include "files/office_order_register.h"
#include "journal/order_journal.h"
#include "order/order_record.h"

class QWidget;

namespace pko {

// What the window does on the office server when the office setting is there: the one
// connection, the register of orders, the journal read from it. Every call waits for the
// server as WaitForServer does, over `window`; every failure names the server and its reason.
class OfficeDesk {
  public:
    OfficeDesk(OfficeSetting setting, QWidget* window);

    // The desk when the office setting is there (PKO_DATABASE, else "office.conf" beside the
    // appearance settings); none without it. A setting that cannot be read gives no desk and
    // `problem` says why.
    static std::unique_ptr<OfficeDesk> Find(QWidget* window, QString& problem);

    OfficeLink& Link() { return link_; }
    OrderRegister& Register() { return register_; }

    // Every desk's orders from the register; no value, a message told, when it cannot be read.
    std::optional<OrderJournal> ReadJournal(QWidget* parent);
    // Order `id` of the register; no value, a message told, when it cannot be read.
    std::optional<OrderRecord> ReadOrder(QWidget* parent, std::int64_t id);
    // The orders of `ids` for printing or a PDF; those that cannot be read are listed so.
    OrderSelection ReadOrders(const std::vector<std::int64_t>& ids);

  private:
    OfficeLink link_;
    OfficeOrderRegister register_;
};

}  // namespace pko
