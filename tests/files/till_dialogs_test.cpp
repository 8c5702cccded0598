/*
 * Drives the VAT rate dialog and the order journal dialog as live widgets, clicking them and
 * reading back texts, tooltips and results. The journal tests go through the disk: TwoDaysOfOrders
 * writes order files into the folder po, ReadOrderJournal turns that folder into entries, and the
 * dialog is built from them. Folder and file names are relative, so the tests work in the current
 * directory, which must be writable.
 */
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

#include "file_bytes.h"
#include "files/journal_dialog.h"
#include "files/vat_rate_dialog.h"
#include "order/order_files.h"
#include "text/code_pages.h"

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
    QTest::mouseClick(rates[5], Qt::LeftButton);
    EXPECT_EQ(dialog.Rate(), kWithoutVat);
    dialog.Choose({7});
    EXPECT_EQ(dialog.Rate(), VatRate{7});
    dialog.Choose({20});  // not offered on that day
    EXPECT_EQ(dialog.Rate(), VatRate{7});

    // The date alone decides the choice: the last day of 2018 gives 18 % as the starting rate and
    // four buttons instead of six.
    VatRateDialog before2019(VatRatesOn({2018, 12, 31}));
    EXPECT_EQ(before2019.Rate(), VatRate{18});
    EXPECT_EQ(before2019.findChildren<QRadioButton*>().size(), 4);
}

// Puts three readable orders and a five-byte file that cannot be read as an order into po, and
// returns the journal of the folder. The amounts add up to 100 + 20.50 + 1 = 121.50, of which
// 21.50 falls on 2 March.
std::vector<JournalEntry> TwoDaysOfOrders() {
    std::filesystem::create_directory("po");
    // The lambda returns nothing because ASSERT_FALSE leaves its function with a plain return,
    // which a function returning a vector cannot contain. A failed write ends only this call; the
    // helper goes on.
    const auto write = [](const char* name, const char* number, const char* date,
                          const char* amount) {
        OrderRecord order;
        order.docNumber = number;
        order.docDate = date;
        order.amountText = amount;
        order.payerName = Utf8ToCp1251("ООО Ромашка").text;
        ASSERT_FALSE(WriteOrderFile(std::filesystem::path("po") / name, order));
    };
    write("1.zet", "1", "01.03.2026", "100");
    write("2.zet", "2", "02.03.2026", "20,50");
    write("3.zet", "3", "02.03.2026", "1");
    test::WriteFileBytes("po/broken.zet", "short");
    std::string problem;
    return ReadOrderJournal("po", problem);
}

TEST(JournalDialogTest, ShowsTheOrdersTheirTotalAndTheDaysOnRequest) {
    JournalDialog dialog(TwoDaysOfOrders());
    ASSERT_EQ(dialog.Orders()->rowCount(), 4);
    EXPECT_EQ(dialog.Orders()->item(0, 2)->text(), QStringLiteral("ООО Ромашка"));
    EXPECT_TRUE(dialog.Orders()->item(3, 2)->text().startsWith(QStringLiteral("Файл не читается")));
    EXPECT_EQ(dialog.Total()->text(),
              QStringLiteral("Ордеров: 3, на сумму 121,50 руб.; не читаются: 1"));

    // A child widget counts as visible only while its window is shown, so without this call the
    // check after the click could not succeed.
    dialog.show();
    EXPECT_FALSE(dialog.DayTotals()->isVisible());
    QTest::mouseClick(dialog.DayTotalsButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.DayTotals()->isVisible());
    ASSERT_EQ(dialog.DayTotals()->rowCount(), 2);
    EXPECT_EQ(dialog.DayTotals()->item(1, 0)->text(), QStringLiteral("02.03.2026"));
    EXPECT_EQ(dialog.DayTotals()->item(1, 2)->text(), QStringLiteral("21,50"));
}

TEST(JournalDialogTest, NumbersHeldTwiceOrSkippedAreMarked) {
    TwoDaysOfOrders();
    OrderRecord again;
    again.docNumber = "2";
    again.docDate = "03.03.2026";
    ASSERT_FALSE(WriteOrderFile("po/again.zet", again));
    // The record is reused, so the date stays 3 March and only the number changes. Going from 3 to
    // 5 leaves the gap that marks this order.
    again.docNumber = "5";
    ASSERT_FALSE(WriteOrderFile("po/5.zet", again));
    std::string problem;
    JournalDialog dialog(ReadOrderJournal("po", problem));
    QStringList tips;
    for (int row = 0; row < dialog.Orders()->rowCount(); ++row) {
        tips << dialog.Orders()->item(row, 0)->toolTip();
    }
    EXPECT_EQ(tips,
              (QStringList{"", "№ 2 за 2026 год есть и в «again.zet»", "",
                           "№ 2 за 2026 год есть и в «2.zet»", "Пропущен № 4 за 2026 год", ""}));
    // Both holders of number 2 and the order after the gap are counted: 2 + 1 = 3.
    EXPECT_TRUE(dialog.Total()->text().endsWith(QStringLiteral("; номера с пометкой: 3")))
        << dialog.Total()->text().toStdString();
}

TEST(JournalDialogTest, ADoubleClickChoosesTheOrderAndTheCsvIsWritten) {
    // The callback supplies the file name, so no file prompt holds up the test; the bare "j" ends
    // up as j.csv.
    JournalDialog dialog(TwoDaysOfOrders(), nullptr, [](QWidget*) { return QStringLiteral("j"); });
    dialog.show();
    dialog.ExportCsv();
    const std::string csv = test::ReadFileBytes("j.csv");
    // The decimal comma is also the separator, hence the quotes around the amount.
    EXPECT_NE(csv.find("2,02.03.2026,ООО Ромашка,\"20,50\",,2.zet,"), std::string::npos);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableWidget* orders = dialog.Orders();
    const QRect cell = orders->visualItemRect(orders->item(1, 0));
    // A real double click starts with a press, which the view needs to see first.
    QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(orders->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenFile().filename(), "2.zet");
}

}  // namespace
}  // namespace pko
