/*
 * The test drives the undo history with a plain variable in place of a window. Each step is
 * recorded with the order before and after it, and undo or redo hands the right one back through
 * the callback, which sets the variable and logs the payer's name. The log shows both the order of
 * the calls and that recording makes none.
 */
#include "app/order_history.h"

#include <gtest/gtest.h>

#include <vector>

namespace pko {
namespace {

OrderRecord Order(std::string_view payer) {
    OrderRecord order;
    order.payerName = payer;
    return order;
}

TEST(OrderHistoryTest, StepsAreTakenBackAndDoneAgainManyDeep) {
    OrderRecord current = Order("a");
    std::vector<std::string> restored;
    OrderHistory history([&](const OrderRecord& order) {
        current = order;
        restored.push_back(order.payerName.Str());
    });
    for (const char* payer : {"b", "c", "d"}) {
        const OrderRecord before = current;
        // The change is made before it is recorded, as the history expects: Record stores the step
        // and does not apply it.
        current = Order(payer);
        history.Record(QStringLiteral("step"), before, current);
    }
    EXPECT_TRUE(restored.empty()) << "recording a step must not redo it";
    // A step that changed nothing is no step.
    history.Record(QStringLiteral("nothing"), current, current);
    EXPECT_EQ(history.Stack().count(), 3);

    history.Stack().undo();
    history.Stack().undo();
    history.Stack().undo();
    EXPECT_EQ(current.payerName, "a");
    EXPECT_FALSE(history.Stack().canUndo());
    history.Stack().redo();
    history.Stack().redo();
    EXPECT_EQ(current.payerName, "c");
    // Three undos from "d" give c, b and a; two redos then give b and c.
    EXPECT_EQ(restored, (std::vector<std::string>{"c", "b", "a", "b", "c"}));

    // A new step after undoing drops the steps that were undone.
    const OrderRecord before = current;
    current = Order("e");
    history.Record(QStringLiteral("step"), before, current);
    EXPECT_FALSE(history.Stack().canRedo());
    history.Stack().undo();
    EXPECT_EQ(current.payerName, "c");
}

}  // namespace
}  // namespace pko
