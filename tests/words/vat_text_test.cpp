/*
 * Checks the VAT line worked out from a typed amount and the list of rates offered on a given day.
 * VatText takes the amount in CP1251 with a rate and returns CP1251 text, or nullopt when the
 * amount cannot be read. VatRatesOn picks the list by date.
 */
#include "words/vat_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cp1251_text.h"

namespace pko {
namespace {

struct VatCase {
    std::string typed;  // UTF-8
    VatRate rate;
    std::optional<std::string> text;  // UTF-8
};

TEST(VatTextTest, TaxInsideTheAmountRoundedHalfUp) {
    // The tax is already inside the amount, so it is amount * rate / (100 + rate): 1234.56 * 22 /
    // 122 = 222.6255..., written 222-63. The largest amount is about 10^17 kopecks, beyond the
    // whole numbers a double holds exactly, so the arithmetic must stay exact.
    const std::vector<VatCase> cases = {
        {"1 234,56", {22}, "НДС 22% 222-63"},
        {"1 234,56", {20}, "НДС 20% 205-76"},
        {"1234.56", {10}, "НДС 10% 112-23"},
        {"1 234,56", {7}, "НДС 7% 80-77"},
        {"1 234,56", {5}, "НДС 5% 58-79"},
        {"1 234,56", {0}, "НДС 0% 0-00"},
        {"1 234,56", kWithoutVat, "Без налога (НДС)"},
        {"12р50", {20}, "НДС 20% 2-08"},
        {"12,5", {20}, "НДС 20% 2-08"},
        {"100", {20}, "НДС 20% 16-67"},
        // 0.03 * 20 / 120 = 0.005: half a kopeck goes up.
        {"0,03", {20}, "НДС 20% 0-01"},
        {"0,02", {20}, "НДС 20% 0-00"},
        {"999999999999999.99", {22}, "НДС 22% 180327868852459-01"},
    };
    for (const VatCase& c : cases) {
        const std::optional<std::string> text = VatText(Cp1251(c.typed), c.rate);
        // ASSERT ends the test here, before the empty optional would be dereferenced below.
        ASSERT_TRUE(text.has_value()) << c.typed;
        EXPECT_THAT(*text, IsText(*c.text)) << c.typed;
    }
}

TEST(VatTextTest, AnAmountThatCannotBeReadGivesNothing) {
    for (const char* typed :
         {"", "   ", "abc", "12.345", "1.2.3", "1234567890123456", "-", "-5", "12,5р"}) {
        // The line without VAT contains no sum, yet it too is refused when the amount is
        // unreadable.
        for (const VatRate rate : {VatRate{22}, kWithoutVat}) {
            EXPECT_FALSE(VatText(Cp1251(typed), rate).has_value()) << typed;
        }
    }
}

TEST(VatTextTest, TheRatesOfferedAreThoseOfTheDay) {
    const std::vector<VatRate> since2026 = {{22}, {10}, {7}, {5}, {0}, kWithoutVat};
    const std::vector<VatRate> in2025 = {{20}, {10}, {7}, {5}, {0}, kWithoutVat};
    const std::vector<VatRate> since2019 = {{20}, {10}, {0}, kWithoutVat};
    const std::vector<VatRate> before2019 = {{18}, {10}, {0}, kWithoutVat};
    // The dates stand on both sides of each change, such as 2025-12-31 and 2026-01-01, to catch a
    // limit that is off by one day.
    const struct {
        CalendarDate day;
        const std::vector<VatRate>& rates;
    } cases[] = {
        {{2027, 6, 1}, since2026},    {{2026, 1, 1}, since2026},   {{2025, 12, 31}, in2025},
        {{2025, 1, 1}, in2025},       {{2024, 12, 31}, since2019}, {{2019, 1, 1}, since2019},
        {{2018, 12, 31}, before2019}, {{1998, 8, 18}, before2019},
    };
    for (const auto& c : cases) {
        // A span has no equality operator, so the rates are copied into a vector; their order
        // counts too.
        const std::span<const VatRate> rates = VatRatesOn(c.day);
        EXPECT_EQ(std::vector<VatRate>(rates.begin(), rates.end()), c.rates) << FormatDate(c.day);
    }
}

}  // namespace
}  // namespace pko
