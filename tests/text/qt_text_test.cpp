/*
 * Checks that text passes between QString and CP1251 unchanged, and that a character outside the
 * code page is refused.
 */
#include "text/qt_text.h"

#include <gtest/gtest.h>

namespace pko {
namespace {

TEST(QtTextTest, ConvertsBothWays) {
    const QString text = QString::fromUtf8("Сумма 100 руб. № 5");
    const std::optional<std::string> cp1251 = Cp1251FromQString(text);
    ASSERT_TRUE(cp1251.has_value());
    EXPECT_EQ(cp1251->size(), static_cast<std::size_t>(text.size()));
    EXPECT_EQ(QStringFromCp1251(*cp1251), text);
}

TEST(QtTextTest, RefusesWhatCp1251CannotHold) {
    qsizetype failure = -1;
    EXPECT_FALSE(Cp1251FromQString(QString::fromUtf8("ab€c中"), &failure).has_value());
    // CP1251 has the euro sign at index 2, so the first failure is index 4.
    EXPECT_EQ(failure, 4);
}

}  // namespace
}  // namespace pko
