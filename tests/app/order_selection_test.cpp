/*
 * The test writes a few order files, reads them as one selection and lets the confirmation run for
 * real. An answer is scheduled before the call, because the question blocks until a button is
 * clicked. The same confirmation is then run on a selection without mistakes, where nobody is
 * there to answer.
 */
#include "app/order_selection.h"

#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "modal_dialog.h"
#include "order/order_files.h"
#include "sample_order.h"

namespace pko {
namespace {

// A selection holding marked orders and a file that cannot be read asks once, naming each
// marked order with its mistakes and the file; a clean selection asks nothing.
TEST(OrderSelectionTest, MarkedOrdersAndUnreadableFilesAreListedInOneQuestion) {
    std::filesystem::create_directories("selected");
    const auto write = [](const char* name, const char* number, const char* date) {
        OrderRecord order = test::SampleOrder();
        order.docNumber = number;
        order.docDate = date;
        // gtest's ASSERT macros return without a value, so the lambda must return void.
        ASSERT_FALSE(WriteOrderFile(std::filesystem::path("selected") / name, order));
    };
    write("1.zet", "1", "05.03.2024");
    // February 2024 has 29 days, so this date marks order 2 as mistaken.
    write("2.zet", "2", "31.02.2024");
    write("3.zet", "3", "05.03.2024");
    test::WriteFileBytes("selected/short.zet", "short");
    const std::vector<std::filesystem::path> files = {"selected/1.zet", "selected/2.zet",
                                                      "selected/short.zet", "selected/3.zet"};
    const OrderSelection selection = ReadOrderSelection(files);
    // The short file yields no record, which leaves three of the four.
    ASSERT_EQ(selection.records.size(), 3u);

    int questions = 0;
    QString asked;
    test::WhenModalShows<QMessageBox>([&](QMessageBox& box) {
        ++questions;
        asked = box.text();
        for (QAbstractButton* button : box.buttons()) {
            if (button->text() == QStringLiteral("Печатать")) button->click();
        }
    });
    EXPECT_TRUE(ConfirmSelection(nullptr, selection, QStringLiteral("Печатать")));
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("№ 2 от 31.02.2024: "))) << asked.toStdString();
    // The space after the 1 keeps the search from matching a longer number that starts with 1.
    EXPECT_FALSE(asked.contains(QStringLiteral("№ 1 "))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("«short.zet»"))) << asked.toStdString();

    const OrderSelection clean = ReadOrderSelection({"selected/1.zet", "selected/3.zet"});
    EXPECT_TRUE(SelectionMistakes(clean.records).isEmpty());
    // No answer is scheduled here: a question would block the test, so returning at all shows that
    // none was asked.
    EXPECT_TRUE(ConfirmSelection(nullptr, clean, QStringLiteral("Печатать")));
}

}  // namespace
}  // namespace pko
