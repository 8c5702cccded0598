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
    const std::vector<VatCase> cases = {
        {"1 234,56", VatRate::k20, "НДС 20% 205-76"},
        {"1234.56", VatRate::k10, "НДС 10% 112-23"},
        {"1 234,56", VatRate::k0, "НДС 0% 0-00"},
        {"1 234,56", VatRate::kNone, "Без налога (НДС)"},
        {"12р50", VatRate::k20, "НДС 20% 2-08"},
        {"12,5", VatRate::k20, "НДС 20% 2-08"},
        {"100", VatRate::k20, "НДС 20% 16-67"},
        // 0.03 * 20 / 120 = 0.005: half a kopeck goes up.
        {"0,03", VatRate::k20, "НДС 20% 0-01"},
        {"0,02", VatRate::k20, "НДС 20% 0-00"},
        {"999999999999999.99", VatRate::k20, "НДС 20% 166666666666666-67"},
    };
    for (const VatCase& c : cases) {
        const std::optional<std::string> text = VatText(Cp1251(c.typed), c.rate);
        ASSERT_TRUE(text.has_value()) << c.typed;
        EXPECT_THAT(*text, IsText(*c.text)) << c.typed;
    }
}

TEST(VatTextTest, AnAmountThatCannotBeReadGivesNothing) {
    for (const char* typed : {"", "   ", "abc", "12.345", "1.2.3", "1234567890123456", "-"}) {
        for (const VatRate rate : {VatRate::k20, VatRate::kNone}) {
            EXPECT_FALSE(VatText(Cp1251(typed), rate).has_value()) << typed;
        }
    }
}

}  // namespace
}  // namespace pko
