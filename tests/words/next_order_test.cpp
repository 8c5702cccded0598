/*
 * Checks how a new order is prepared from the last one. NextOrder carries over the organisation's
 * fields, empties those of the payment, dates the order with the day it is given and proposes a
 * number, then fills the copies on the receipt and stamp. The number comes from the last order
 * unless the highest number kept is passed as the third argument.
 */
#include "words/next_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cp1251_text.h"

namespace pko {
namespace {

// Gives each field a text with its own index, so that a value carried into the wrong field is
// noticed. The number and date are set after the loop, which would otherwise overwrite them.
OrderRecord FilledOrder(std::string_view number, std::string_view date) {
    OrderRecord order;
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) {
        order.AssignField(i, "x" + std::to_string(i));
    }
    order.docNumber = number;
    order.docDate = date;
    return order;
}

// A fixed day keeps the results repeatable, since numbering depends on the year.
constexpr CalendarDate kToday{2026, 12, 22};

TEST(NextOrderTest, KeepsTheOrganisationAndEmptiesThePayment) {
    const OrderRecord last = FilledOrder("41", "21.12.2026");
    const OrderRecord next = NextOrder(last, kToday);
    const std::vector<std::string_view> kept = {"orgNameLine1",
                                                "orgNameLine2",
                                                "receiptOrgName",
                                                "subdivision",
                                                "okpoCode",
                                                "subdivisionCode",
                                                "debitLine1",
                                                "debitLine2",
                                                "chiefAccountantName",
                                                "receiptChiefAccountant",
                                                "cashierName",
                                                "receiptCashier",
                                                "creditBlankLine1",
                                                "creditBlankLine2",
                                                "lastColumnLine1",
                                                "lastColumnLine2",
                                                "headerSpare1",
                                                "headerSpare2"};
    // These follow from the new number and date, so they are neither copied nor empty; the loop
    // skips them and the checks after it name their values.
    const std::vector<std::string_view> derived = {"docNumber",     "receiptDocNumber", "docDate",
                                                   "receiptDay",    "receiptMonthYear", "stampDay",
                                                   "stampMonthYear"};
    // Going through the whole layout means that a field in neither list is expected to be empty,
    // so a new field must be listed if it is to be kept.
    for (std::size_t i = 0; i < kOrderFieldCount; ++i) {
        const std::string_view name = kOrderFieldLayout[i].name;
        if (std::find(derived.begin(), derived.end(), name) != derived.end()) continue;
        const bool keep = std::find(kept.begin(), kept.end(), name) != kept.end();
        EXPECT_EQ(next.FieldText(i), keep ? last.FieldText(i) : std::string_view()) << name;
    }
    EXPECT_EQ(next.docNumber, "42");
    EXPECT_EQ(next.receiptDocNumber, "42");
    EXPECT_EQ(next.docDate, "22.12.2026");
    EXPECT_EQ(next.receiptDay, "22");
    EXPECT_THAT(next.receiptMonthYear.Str(), IsText("декабря 2026"));
    EXPECT_EQ(next.stampDay, "22");
    EXPECT_THAT(next.stampMonthYear.Str(), IsText("декабря 2026"));
}

// The number grows by one and keeps its leading zeros: 0099 gives 0100. A last order from an
// earlier year restarts at 1, also when its year is typed as 25, but an empty date does not: 999
// gives 1000.
TEST(NextOrderTest, ProposesTheNextNumber) {
    struct NumberCase {
        std::string lastNumber;
        std::string lastDate;
        std::string next;
    };
    const std::vector<NumberCase> cases = {
        {"41", "21.12.2026", "42"},
        {"0099", "21.12.2026", "0100"},
        {" 7 ", "21.12.2026", "8"},
        {"999", "", "1000"},
        {"41", "31.12.2025", "1"},
        {"41", "31.12.25", "1"},
        // Nothing gives a number: the first one.
        {"41/к", "21.12.2026", "1"},
        {"", "21.12.2026", "1"},
        {"99999999999999", "", "100000000000000"},
    };
    for (const NumberCase& c : cases) {
        const OrderRecord next = NextOrder(FilledOrder(Cp1251(c.lastNumber), c.lastDate), kToday);
        EXPECT_EQ(next.docNumber, c.next) << c.lastNumber << " " << c.lastDate;
    }
    // The orders kept give the number, whatever the order on the screen holds.
    const OrderNumber highest{20, 2};
    // The highest number is 20, so 21 is proposed both after order 17 and after an order of the
    // previous year, which alone would restart at 1.
    EXPECT_EQ(NextOrder(FilledOrder("17", "21.12.2026"), kToday, highest).docNumber, "21");
    EXPECT_EQ(NextOrder(FilledOrder("41", "31.12.2025"), kToday, highest).docNumber, "21");
    // The second value is the least count of digits: 99 with 4 becomes 0100.
    EXPECT_EQ(NextOrder(FilledOrder("", ""), kToday, OrderNumber{99, 4}).docNumber, "0100");
    EXPECT_EQ(NextOrder(FilledOrder("", ""), kToday, OrderNumber{99, 4}).receiptDocNumber, "0100");
    // The receipt's copy takes 13 characters at most, as typing would copy it.
    EXPECT_EQ(NextOrder(FilledOrder("99999999999999", ""), kToday).receiptDocNumber, "");
}

}  // namespace
}  // namespace pko
