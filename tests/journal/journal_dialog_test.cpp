/*
 * Writes order files into a folder, reads them back as a journal and checks what the dialog shows,
 * marks, selects and exports. The choice of a CSV file and printing go through callbacks given to
 * the constructor, so the tests answer them without a further window. Row numbers in the checks
 * rely on the journal's order, by date and then by number, with an unreadable file last. Clicks on
 * the table need the window shown and exposed, because their positions come from its layout.
 */
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "journal/journal_dialog.h"
#include "order/order_files.h"
#include "text/code_pages.h"

namespace pko {
namespace {

OrderJournal TwoDaysOfOrders() {
    std::filesystem::create_directory("po");
    // The lambda returns void, which ASSERT_FALSE needs; in TwoDaysOfOrders itself, which returns
    // a journal, the macro would not compile.
    const auto write = [](const char* name, const char* number, const char* date,
                          const char* amount) {
        OrderRecord order;
        order.docNumber = number;
        order.docDate = date;
        order.amountText = amount;
        // Order files hold their text in Windows-1251, so a Cyrillic name is converted before it
        // is stored; the plain digits above need no conversion.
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

QString Cell(const QTableView* table, int row, int column) {
    return table->model()->index(row, column).data().toString();
}

TEST(JournalDialogTest, ShowsTheOrdersTheirTotalAndTheDaysOnRequest) {
    JournalDialog dialog(TwoDaysOfOrders());
    ASSERT_EQ(dialog.Orders()->model()->rowCount(), 4);
    EXPECT_EQ(Cell(dialog.Orders(), 0, 2), QStringLiteral("ООО Ромашка"));
    EXPECT_TRUE(Cell(dialog.Orders(), 3, 2).startsWith(QStringLiteral("Файл не читается")));
    // 100 + 20,50 + 1 makes 121,50; the unreadable file is counted apart and adds nothing to the
    // sum.
    EXPECT_EQ(dialog.Total()->text(),
              QStringLiteral("Ордеров: 3, на сумму 121,50 руб.; не читаются: 1"));

    // A child widget counts as visible only while its window is shown, so without show() the check
    // after the click could not pass.
    dialog.show();
    EXPECT_FALSE(dialog.DayTotals()->isVisible());
    QTest::mouseClick(dialog.DayTotalsButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.DayTotals()->isVisible());
    ASSERT_EQ(dialog.DayTotals()->model()->rowCount(), 2);
    EXPECT_EQ(Cell(dialog.DayTotals(), 1, 0), QStringLiteral("02.03.2026"));
    EXPECT_EQ(Cell(dialog.DayTotals(), 1, 2), QStringLiteral("21,50"));
}

TEST(JournalDialogTest, NumbersHeldTwiceOrSkippedAreMarked) {
    // Called for the files it writes; the journal is read again below, once two more are added.
    TwoDaysOfOrders();
    OrderRecord again;
    again.docNumber = "2";
    again.docDate = "03.03.2026";
    ASSERT_FALSE(WriteOrderFile("po/again.zet", again));
    again.docNumber = "5";
    ASSERT_FALSE(WriteOrderFile("po/5.zet", again));
    std::string problem;
    JournalDialog dialog(ReadOrderJournal("po", problem));
    QStringList tips;
    const QAbstractItemModel* orders = dialog.Orders()->model();
    for (int row = 0; row < orders->rowCount(); ++row) {
        tips << orders->index(row, 0).data(Qt::ToolTipRole).toString();
    }
    EXPECT_TRUE(orders->index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(orders->index(0, 0).data(Qt::BackgroundRole).isValid());
    // The rows are numbers 1, 2 (2.zet), 3, 2 (again.zet), 5 and the unreadable file. Each holder
    // of number 2 names the other's file, and the gap at 4 is told on the row after it, that of 5.
    // That makes the three marked numbers counted below.
    EXPECT_EQ(tips,
              (QStringList{"", "№ 2 за 2026 год есть и в «again.zet»", "",
                           "№ 2 за 2026 год есть и в «2.zet»", "Пропущен № 4 за 2026 год", ""}));
    EXPECT_TRUE(dialog.Total()->text().endsWith(QStringLiteral("; номера с пометкой: 3")))
        << dialog.Total()->text().toStdString();
}

TEST(JournalDialogTest, ADoubleClickChoosesTheOrderAndTheCsvIsWritten) {
    // The callback stands in for asking the user: the name "j" has no extension, and the file is
    // expected as j.csv.
    JournalDialog dialog(TwoDaysOfOrders(), nullptr, [](QWidget*) {
        return JournalDialog::CsvChoice{QStringLiteral("j"), JournalCsvDialect::kUtf8};
    });
    dialog.show();
    dialog.ExportCsv();
    const std::string csv = test::ReadFileBytes("j.csv");
    // The amount is quoted because its decimal comma is also the separator here; the empty field
    // after it is the basis, and the last comma opens an empty error field.
    EXPECT_NE(csv.find("2,02.03.2026,ООО Ромашка,\"20,50\",,2.zet,"), std::string::npos);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableView* orders = dialog.Orders();
    const QRect cell = orders->visualRect(orders->model()->index(1, 0));
    // A real double click starts with a press, which the view needs to see first.
    QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(orders->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenFile().filename(), "2.zet");
}

// Several rows are chosen at once, and a day's orders in one go; they are handed on in the
// journal's order whatever order they were chosen in.
TEST(JournalDialogTest, SelectsSeveralRowsAndADaysOrdersInTheJournalsOrder) {
    std::vector<std::vector<std::string>> handed;
    JournalDialog::SelectionActions actions;
    actions.print = [&handed](QWidget*, const std::vector<std::filesystem::path>& files) {
        handed.emplace_back();
        for (const auto& file : files) handed.back().push_back(file.filename().string());
    };
    JournalDialog dialog(TwoDaysOfOrders(), nullptr, {}, std::move(actions));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTableView* orders = dialog.Orders();
    const auto click = [orders](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(orders->viewport(), Qt::LeftButton, modifiers,
                          orders->visualRect(orders->model()->index(row, 0)).center());
    };
    // Row 2 is chosen before row 0, yet 1.zet must be handed on before 3.zet.
    click(2, {});
    click(0, Qt::ControlModifier);
    QPushButton* print = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Печатать выбранные")) print = button;
    }
    ASSERT_NE(print, nullptr);
    QTest::mouseClick(print, Qt::LeftButton);

    QTest::mouseClick(dialog.DayTotalsButton(), Qt::LeftButton);
    ASSERT_TRUE(dialog.SelectDayButton()->isVisible());
    // Row 1 is 02.03.2026. Selecting that day replaces the earlier selection, so 1.zet is absent
    // from the second list.
    dialog.DayTotals()->setCurrentIndex(dialog.DayTotals()->model()->index(1, 0));
    QTest::mouseClick(dialog.SelectDayButton(), Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);

    EXPECT_EQ(handed,
              (std::vector<std::vector<std::string>>{{"1.zet", "3.zet"}, {"2.zet", "3.zet"}}));
}

// Runs Python's csv module over `file` as a Russian spreadsheet reads it: Windows-1251 and
// ";"; the rows come back one a line, their values between "|".
std::string ReadAsSpreadsheet(const std::string& file) {
    // The script stands between single quotes for the shell, so it must hold none itself. The
    // empty newline argument leaves line ends to the csv module.
    const std::string command = R"(/usr/bin/python3 -c '
import csv, sys
with open(sys.argv[1], encoding="cp1251", newline="") as f:
    for row in csv.reader(f, delimiter=";"):
        sys.stdout.buffer.write(("|".join(row) + "\n").encode("utf-8"))
' ")" + file + "\"";
    // pclose runs when the pointer goes out of scope. If popen fails, the pointer is null, the
    // loop is skipped and an empty string comes back.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string output;
    char block[4096];
    for (std::size_t got; pipe && (got = fread(block, 1, sizeof block, pipe.get())) > 0;) {
        output.append(block, got);
    }
    return output;
}

// Amounts as numbers in the table whatever way they were typed, and in the spreadsheet's CSV
// numbers with a decimal comma, which the semicolons keep whole.
TEST(JournalDialogTest, AmountsAreNumbersInTheTableAndInTheSpreadsheetCsv) {
    std::filesystem::create_directory("typed");
    const struct {
        const char* number;
        const char* amount;
        const char* shown;
        const char* spreadsheet;
    } cases[] = {
        {"1", "1250.50", "1 250,50", "1250,50"},  {"2", "700", "700,00", "700,00"},
        {"3", "15 000", "15 000,00", "15000,00"}, {"4", "1234567,5", "1 234 567,50", "1234567,50"},
        {"5", "много", "много", "много"},
    };
    for (const auto& c : cases) {
        OrderRecord order;
        order.docNumber = c.number;
        order.docDate = "05.03.2026";
        order.amountText = Utf8ToCp1251(c.amount).text;
        // The quotes and the semicolon in the name force the CSV to quote the field and double its
        // quotes, which the reader must undo.
        order.payerName = Utf8ToCp1251("ООО \"Ромашка; и Ко\"").text;
        ASSERT_FALSE(WriteOrderFile(
            std::filesystem::path("typed") / (std::string(c.number) + ".zet"), order));
    }
    std::string problem;
    JournalDialog dialog(ReadOrderJournal("typed", problem), nullptr, [](QWidget*) {
        return JournalDialog::CsvChoice{QStringLiteral("typed.csv"),
                                        JournalCsvDialect::kSpreadsheet};
    });
    const QAbstractItemModel* orders = dialog.Orders()->model();
    std::string expected = "Номер|Дата|Плательщик|Сумма|Основание|Файл|Ошибка\n";
    // The dates are equal and the numbers rise, so row n of the table is cases[n].
    for (int row = 0; row < 5; ++row) {
        const QModelIndex amount = orders->index(row, 3);
        EXPECT_EQ(amount.data().toString(), QString::fromUtf8(cases[row].shown));
        EXPECT_EQ(
            amount.data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
        // The two bars after the amount enclose the empty basis, and the bar at the end precedes
        // an empty error. Case 1 ends in "|1250,50||1.zet|".
        expected += std::string(cases[row].number) + "|05.03.2026|ООО \"Ромашка; и Ко\"|" +
                    cases[row].spreadsheet + "||" + cases[row].number + ".zet|\n";
    }
    dialog.ExportCsv();
    EXPECT_EQ(ReadAsSpreadsheet("typed.csv"), expected);
}

// The column is sized for the amounts as shown, whatever way they were typed: "1500" shows as
// "1 500,00", wider than "250,50", the longer text typed.
TEST(JournalDialogTest, TheAmountColumnIsAsWideForTheSameAmountsTypedOtherwise) {
    const auto amountWidth = [](const char* folder, std::vector<const char*> amounts) {
        std::filesystem::create_directory(folder);
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            OrderRecord order;
            order.docNumber = std::to_string(i + 1);
            order.docDate = "05.03.2026";
            order.amountText = amounts[i];
            // EXPECT, not ASSERT: the lambda returns a width, and ASSERT may only be used in a
            // function returning void.
            EXPECT_FALSE(WriteOrderFile(
                std::filesystem::path(folder) / (std::to_string(i + 1) + ".zet"), order));
        }
        std::string problem;
        JournalDialog dialog(ReadOrderJournal(folder, problem));
        EXPECT_EQ(dialog.Orders()->model()->index(1, 3).data().toString(),
                  QStringLiteral("1 500,00"));
        return dialog.Orders()->columnWidth(3);
    };
    // Both folders show 250,50 and 1 500,00, so the widths must agree though the second amount was
    // typed as 1500 in one of them.
    EXPECT_EQ(amountWidth("typed", {"250,50", "1500"}),
              amountWidth("shown", {"250,50", "1 500,00"}));
}

}  // namespace
}  // namespace pko
