/*
 * Drives the colour dialog through its real widgets: its form, its bars, its sample and each way
 * of closing it. The dialog works on a state owned by the caller: it sets the bars from it on
 * opening and writes the positions back only when the choose button is pressed. Each test
 * therefore keeps the state beside the dialog and compares it after the dialog ends.
 */
#include "files/text_color_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace pko {
namespace {

// Blue 30, green 20, red 10: what the bars show on opening.
const ColorDialogState kStored{30, 20, 10};

// Reads the colour as painted, from the middle of the sample so that a border cannot be hit.
QColor SampleColor(const TextColorDialog& dialog) {
    const QImage picture = dialog.Sample()->grab().toImage();
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

TEST(TextColorDialog, HasTheBarsLabelsAndButtonsOfItsForm) {
    ColorDialogState state = kStored;
    TextColorDialog dialog(state);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор цвета"));
    const std::pair<QScrollBar*, int> bars[] = {
        {dialog.BlueBar(), 301}, {dialog.GreenBar(), 302}, {dialog.RedBar(), 303}};
    for (const auto& [bar, id] : bars) {
        EXPECT_EQ(bar->property("controlId").toInt(), id);
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 10);
    }
    QStringList labels;
    // The labels are sorted because the order of findChildren follows how the form was built. Any
    // further QLabel in the dialog would fail the comparison.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    labels.sort();
    EXPECT_EQ(labels, (QStringList{"Зеленый", "Красный", "Синий"}));
    const auto* choose = dialog.findChild<QPushButton*>("chooseButton");
    const auto* cancel = dialog.findChild<QPushButton*>("cancelButton");
    ASSERT_TRUE(choose && cancel);
    EXPECT_EQ(choose->text(), QStringLiteral("Выбрать"));
    EXPECT_EQ(choose->property("controlId").toInt(), 304);
    EXPECT_EQ(cancel->text(), QStringLiteral("Отменить"));
    EXPECT_EQ(cancel->property("controlId").toInt(), 305);
}

TEST(TextColorDialog, ChoosingUntouchedBarsKeepsTheStoredColour) {
    ColorDialogState state = kStored;
    TextColorDialog dialog(state);
    dialog.show();
    EXPECT_EQ(dialog.BlueBar()->value(), 30);
    EXPECT_EQ(dialog.GreenBar()->value(), 20);
    EXPECT_EQ(dialog.RedBar()->value(), 10);
    // QColor takes red first, the state blue first, so {30, 20, 10} appears as (10, 20, 30).
    EXPECT_EQ(SampleColor(dialog), QColor(10, 20, 30));

    QTest::mouseClick(dialog.findChild<QPushButton*>("chooseButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), TextColorDialog::kColorChosen);
    EXPECT_EQ(state, kStored);
}

TEST(TextColorDialog, KeysMoveABarByOneAndByTenAndTheSampleFollows) {
    ColorDialogState state = kStored;
    TextColorDialog dialog(state);
    dialog.show();
    QScrollBar* red = dialog.RedBar();
    red->setFocus();
    // Page Up raises the bar: 19 steps of 10 take red from 10 to 200, and the right arrow makes it
    // 201.
    for (int i = 0; i < 19; ++i) QTest::keyClick(red, Qt::Key_PageUp);  // 10 + 19 × 10
    QTest::keyClick(red, Qt::Key_Right);
    EXPECT_EQ(red->value(), 201);
    QTest::keyClick(red, Qt::Key_Left);
    EXPECT_EQ(red->value(), 200);
    EXPECT_EQ(SampleColor(dialog), QColor(200, 20, 30));
    QTest::keyClick(red, Qt::Key_End);
    // End has already put the bar at 255, so one more step changes nothing; six pages down then
    // give 255 - 60 = 195.
    QTest::keyClick(red, Qt::Key_Right);
    EXPECT_EQ(red->value(), 255);
    for (int i = 0; i < 6; ++i) QTest::keyClick(red, Qt::Key_PageDown);
    EXPECT_EQ(red->value(), 195);
    EXPECT_EQ(state, kStored) << "nothing is stored before \"Выбрать\"";

    QTest::mouseClick(dialog.findChild<QPushButton*>("chooseButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), TextColorDialog::kColorChosen);
    EXPECT_EQ(state, (ColorDialogState{30, 20, 195}));
}

TEST(TextColorDialog, CancelEscapeAndTheCloseBoxLeaveTheStateAsItWas) {
    struct Ending {
        const char* name;
        std::function<void(TextColorDialog&)> end;
        int result;
    };
    // The button ends with the dialog's own code, while Escape and the close box go through
    // QDialog's reject and give 0.
    const Ending endings[] = {
        {"Отменить",
         [](TextColorDialog& dialog) {
             QTest::mouseClick(dialog.findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
         },
         TextColorDialog::kColorCancelled},
        {"Escape", [](TextColorDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }, 0},
        {"close box", [](TextColorDialog& dialog) { dialog.close(); }, 0},
    };
    for (const auto& [name, end, result] : endings) {
        ColorDialogState state = kStored;
        TextColorDialog dialog(state);
        dialog.show();
        // The bars are moved away from the stored colour first; otherwise an unchanged state would
        // prove nothing.
        dialog.RedBar()->setValue(200);
        dialog.BlueBar()->setValue(0);
        end(dialog);
        EXPECT_FALSE(dialog.isVisible()) << name;
        EXPECT_EQ(dialog.result(), result) << name;
        EXPECT_EQ(state, kStored) << name;
    }
}

}  // namespace
}  // namespace pko
