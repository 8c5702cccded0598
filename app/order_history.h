#pragma once

#include <QString>
#include <QUndoStack>

#include <functional>

#include "order/order_record.h"

namespace pko {

// The steps of the order that can be taken back and done again: each keeps the whole order
// before and after it, 1248 bytes a side, so any kind of step is undone the same way.
class OrderHistory {
  public:
    // `restore` puts an order back in place (the window's record, its editor and its paint).
    explicit OrderHistory(std::function<void(const OrderRecord&)> restore);

    // Adds a step that has already been done; nothing when it changed nothing.
    void Record(const QString& text, const OrderRecord& before, const OrderRecord& after);

    QUndoStack& Stack() { return stack_; }

  private:
    std::function<void(const OrderRecord&)> restore_;
    QUndoStack stack_;
};

}  // namespace pko
