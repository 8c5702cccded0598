/*
 * Keeps undo steps as pairs of whole orders and puts one back through a single restore function.
 * Record takes a change that is already made and pushes it as an OrderStep; the stack then calls
 * undo and redo on it.
 */
#include "app/order_history.h"

#include <QUndoCommand>

namespace pko {
namespace {

class OrderStep final : public QUndoCommand {
  public:
    OrderStep(const QString& text, const OrderRecord& before, const OrderRecord& after,
              const std::function<void(const OrderRecord&)>& restore)
        : QUndoCommand(text), before_(before), after_(after), restore_(restore) {}

    void undo() override { restore_(before_); }
    void redo() override {
        // The stack redoes a step as it takes it, but the step is already done then.
        if (done_) {
            done_ = false;
            return;
        }
        restore_(after_);
    }

  private:
    OrderRecord before_;
    OrderRecord after_;
    // A reference to the history's own function, which is declared before the stack there and so
    // outlives the steps.
    const std::function<void(const OrderRecord&)>& restore_;
    bool done_ = true;
};

bool SameOrder(const OrderRecord& a, const OrderRecord& b) {
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) {
        if (a.FieldText(i) != b.FieldText(i)) return false;
    }
    return true;
}

}  // namespace

OrderHistory::OrderHistory(std::function<void(const OrderRecord&)> restore)
    : restore_(std::move(restore)) {}

void OrderHistory::Record(const QString& text, const OrderRecord& before,
                          const OrderRecord& after) {
    // Pushing an unchanged order would add an empty step and drop the steps waiting to be redone.
    if (SameOrder(before, after)) return;
    // The stack takes ownership and calls redo at once, which the step's done_ flag absorbs.
    stack_.push(new OrderStep(text, before, after, restore_));
}

}  // namespace pko
