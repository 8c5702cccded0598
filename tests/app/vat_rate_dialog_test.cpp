/*
 * Checks which VAT rates the dialog offers for a given date, which one it starts with, and how
 * clicks and Choose change the selection.
 */
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/vat_rate_dialog.h"

namespace pko {
namespace {

TEST(VatRateDialogTest, OffersTheRatesOfTheDayAndStartsAtTheGeneralOne) {
    VatRateDialog dialog(VatRatesOn({2026, 12, 24}));
    const QList<QRadioButton*> rates = dialog.findChildren<QRadioButton*>();
    QStringList texts;
    for (const QRadioButton* rate : rates) texts << rate->text();
    EXPECT_EQ(texts,
              (QStringList{"НДС 22 %", "НДС 10 %", "НДС 7 %", "НДС 5 %", "НДС 0 %", "Без НДС"}));
    EXPECT_EQ(dialog.Rate(), VatRate{22});
    // Index 5 is the last caption in the list compared above, the one without VAT.
    QTest::mouseClick(rates[5], Qt::LeftButton);
    EXPECT_EQ(dialog.Rate(), kWithoutVat);
    dialog.Choose({7});
    EXPECT_EQ(dialog.Rate(), VatRate{7});
    // Choosing a rate that has no button leaves the previous choice, 7, in place.
    dialog.Choose({20});  // not offered on that day
    EXPECT_EQ(dialog.Rate(), VatRate{7});

    VatRateDialog before2019(VatRatesOn({2018, 12, 31}));
    EXPECT_EQ(before2019.Rate(), VatRate{18});
    EXPECT_EQ(before2019.findChildren<QRadioButton*>().size(), 4);
}

}  // namespace
}  // namespace pko
