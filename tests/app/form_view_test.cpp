/*
 * Tests scrolling of the order form: by arrow keys, through the scroll bar ranges, and by window
 * commands that bring an area of the blank into view. One fixture drives a FormView directly, the
 * other reaches it through an OrderWindow. Both size the widget first, let queued scroll bar
 * changes run and then read the viewport, because the expected positions are the blank's size less
 * the visible size. For the commands, label cells come from a recorded paint and field boxes from
 * the field map, and both are compared with the visible rectangle in blank pixels.
 */
#include "app/form_view.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/order_window.h"
#include "form/field_map.h"
#include "form/form_export.h"
#include "recording_canvas.h"
#include "sample_order.h"
#include "text/code_pages.h"

namespace pko {
namespace {

// The size of the picture RenderScreenForm draws. The expected ranges and end positions below are
// computed from it, so it has to change together with the blank.
constexpr int kBlankWidth = 1154;
constexpr int kBlankHeight = 792;

// The scroll area shows or hides its bars through a queued call once the ranges change.
void LetTheBarsSettle() { QCoreApplication::processEvents(); }

// A view of its own, sized exactly: its viewport without scroll bars is `room`.
class FormViewTest : public testing::Test {
  protected:
    void ShowWithRoom(QSize room) {
        // The frame takes its width on both sides, so the outer size is the wanted room plus two
        // frame widths.
        const int frame = 2 * view_.frameWidth();
        view_.resize(room + QSize(frame, frame));
        view_.show();
        LetTheBarsSettle();
    }

    QPoint Press(Qt::Key key, int times = 1) {
        for (int press = 0; press < times; ++press) QTest::keyClick(&view_, key);
        return view_.ScrollPosition();
    }

    // The view is constructed from the record and the appearance, and members are initialised in
    // order of declaration, so these two must stay above it.
    OrderRecord record_ = test::SampleOrder();
    FormAppearance appearance_;
    FormView view_{record_, appearance_};
};

TEST_F(FormViewTest, ArrowKeysScrollAtOnceByTheirStepsAndStopAtTheEndsOfTheRange) {
    ShowWithRoom({600, 400});
    view_.setFocus();
    EXPECT_EQ(Press(Qt::Key_Right), QPoint(10, 0));
    EXPECT_EQ(Press(Qt::Key_Down), QPoint(10, 24));
    EXPECT_EQ(Press(Qt::Key_Left), QPoint(0, 24));
    EXPECT_EQ(Press(Qt::Key_Up), QPoint(0, 0));
    EXPECT_EQ(Press(Qt::Key_Left), QPoint(0, 0));
    EXPECT_EQ(Press(Qt::Key_Up), QPoint(0, 0));

    // Far past both ends: the last step stops with the blank's right and bottom edge in view.
    Press(Qt::Key_Right, 100);
    Press(Qt::Key_Down, 100);
    // Measured rather than taken as 600 by 400, because visible bars can take part of that room.
    // The 100 presses ask for 1000 pixels across and 2400 down, more than the blank has.
    const QSize shown = view_.viewport()->size();
    const QPoint end(kBlankWidth - shown.width(), kBlankHeight - shown.height());
    EXPECT_EQ(view_.ScrollPosition(), end);
    // One step back moves at once from the end, so presses beyond the range are not stored up.
    EXPECT_EQ(Press(Qt::Key_Left), end - QPoint(10, 0));
    EXPECT_EQ(Press(Qt::Key_Up), end - QPoint(10, 24));
}

TEST_F(FormViewTest, KeysOfAFocusedEditorInTheViewportLeaveTheViewWhereItIs) {
    ShowWithRoom({600, 400});
    // Start well inside both ranges, so that a wrong scroll in any direction would change the
    // position instead of stopping at an end.
    view_.horizontalScrollBar()->setValue(100);
    view_.verticalScrollBar()->setValue(96);
    auto* editor = new QLineEdit(QStringLiteral("Иванов"), view_.viewport());
    editor->show();
    editor->setFocus();
    // A widget has keyboard focus only while its window is active, so wait for that before
    // checking the editor.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view_));
    ASSERT_TRUE(editor->hasFocus());
    editor->setCursorPosition(3);

    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down,
                              Qt::Key_PageDown, Qt::Key_PageUp}) {
        QTest::keyClick(editor, key);
    }
    // From 3, one step left and two right give 4.
    EXPECT_EQ(editor->cursorPosition(), 4);  // the editor took the arrows across
    EXPECT_EQ(view_.ScrollPosition(), QPoint(100, 96));
}

TEST_F(FormViewTest, ScrollRangesFollowTheBlankAndTheViewport) {
    // Bar thickness depends on the style in use, so the cases take it from the size hints.
    const int bar = view_.verticalScrollBar()->sizeHint().width();
    const int barHeight = view_.horizontalScrollBar()->sizeHint().height();
    struct Case {
        const char* name;
        QSize room;  // the viewport's size without scroll bars
        bool across;
        bool down;
    };
    // With room for 1154 by 791 the missing row calls for a vertical bar, which leaves less than
    // 1154 across and so calls for the horizontal one too. With barHeight spare rows, the
    // horizontal bar still leaves 792 and no second bar appears.
    const Case cases[] = {
        {"a small window", {620, 420}, true, true},
        {"the blank exactly", {kBlankWidth, kBlankHeight}, false, false},
        {"a large window", {1400, 1000}, false, false},
        // A bar for one direction takes the room the other needed.
        {"one pixel too low", {kBlankWidth, kBlankHeight - 1}, true, true},
        {"one pixel too narrow", {kBlankWidth - 1, kBlankHeight}, true, true},
        {"too narrow, tall enough for a bar",
         {kBlankWidth - 5, kBlankHeight + barHeight},
         true,
         false},
        {"too low, wide enough for a bar", {kBlankWidth + bar, kBlankHeight - 5}, false, true},
    };
    // One view through every size, as a window is resized: bars shown for one size must not
    // stay for the next.
    for (const Case& c : cases) {
        ShowWithRoom(c.room);
        const QScrollBar* across = view_.horizontalScrollBar();
        const QScrollBar* down = view_.verticalScrollBar();
        const QSize shown = view_.viewport()->size();
        // The vertical bar costs width and the horizontal bar costs height, hence the crossed
        // flags.
        EXPECT_EQ(shown, c.room - QSize(c.down ? bar : 0, c.across ? barHeight : 0)) << c.name;
        EXPECT_EQ(across->isVisible(), c.across) << c.name;
        EXPECT_EQ(down->isVisible(), c.down) << c.name;
        EXPECT_EQ(across->minimum(), 0) << c.name;
        EXPECT_EQ(down->minimum(), 0) << c.name;
        // The largest value puts the blank's last column at the viewport's edge. A viewport of
        // 1400 would give a negative number, so the range stays at 0.
        EXPECT_EQ(across->maximum(), std::max(0, kBlankWidth - shown.width())) << c.name;
        EXPECT_EQ(down->maximum(), std::max(0, kBlankHeight - shown.height())) << c.name;
        EXPECT_EQ(across->pageStep(), shown.width()) << c.name;
        EXPECT_EQ(down->pageStep(), shown.height()) << c.name;
    }
}

// A label or field place of the blank, in screen pixels.
struct Shown {
    std::string what;
    QRect rect;
};

// Every occurrence of the caption `utf8` as the screen paint draws it.
std::vector<Shown> CaptionCells(const std::string& utf8) {
    test::RecordingCanvas canvas;
    PaintScreenForm(canvas, OrderRecord{}, FormAppearance{});
    std::vector<Shown> cells;
    for (const test::RecordedText& text : canvas.OpsOf<test::RecordedText>()) {
        // The canvas records CP1251 bytes while the caption is UTF-8. The whole text must match,
        // and the result is empty if no recorded text does.
        if (Cp1251ToUtf8(text.text) != utf8) continue;
        // CP1251 has one byte per character, so the byte count is the number of character cells: 9
        // for "Основание", which takes 18 bytes in UTF-8.
        const int width = static_cast<int>(text.text.size()) * text.font.width;
        cells.push_back({utf8, QRect(text.x, text.y, width, text.font.height)});
    }
    return cells;
}

Shown PlaceBox(int place) {
    // The right and bottom edges are exclusive, while a QRect made from two points includes both.
    // A box from 96 to 466 covers columns 96 to 465, a width of 370.
    const FieldRect box = FieldPlaceRect(place);
    return {"place " + std::to_string(place),
            QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1))};
}

struct AreaCase {
    int command;
    QPoint corner;  // the area's top-left on the blank
    std::vector<std::string> labels;
    std::vector<int> places;
};

const std::vector<AreaCase>& AreaCases() {
    static const std::vector<AreaCase> cases = {
        {241, {444, 252}, {"Номер документа"}, {7}},
        {242, {490, 322}, {"Сумма, руб. коп."}, {17}},
        {244, {94, 170}, {"организация", "структурное подразделение", "по ОКПО"}, {1, 2, 4, 5, 6}},
        {245, {94, 444}, {"Принято от"}, {24}},
        {246, {94, 480}, {"Основание"}, {27, 28}},
        {247, {94, 664}, {"Приложение"}, {41}},
        {248, {608, 252}, {"Дата составления"}, {8}},
    };
    return cases;
}

class FieldsCommandTest : public testing::Test {
  protected:
    // Shows the window with a view of `size` and runs `command`; returns the part of the blank
    // in view.
    QRect ShowArea(QSize size, int command) {
        // Leave any maximised state first, so that the resize takes effect. The bars must settle
        // before the command runs, since the scroll ranges limit where it can go.
        window_.showNormal();
        window_.resize(size);
        LetTheBarsSettle();
        window_.RunCommand(command);
        // One scroll unit is one pixel of the blank, so position and viewport size together form a
        // rectangle in blank coordinates.
        return {window_.View().ScrollPosition(), window_.View().viewport()->size()};
    }

    // One window serves all the areas of a test, so a command starts from wherever the previous
    // one left the view and must still reach the same place.
    OrderWindow window_{test::SampleOrder(), AppearanceSettings{}};
};

TEST_F(FieldsCommandTest, ShowTheCornerOfTheirArea10PixelsInAsFarAsTheRangeAllows) {
    for (const AreaCase& c : AreaCases()) {
        const QRect shown = ShowArea({640, 480}, c.command);
        // With a viewport of 600 by 400 the end would be (554, 392). Command 242 then gets the
        // (480, 312) it asks for, while 247 asks for (84, 654) and stops at (84, 392).
        const QPoint end(kBlankWidth - shown.width(), kBlankHeight - shown.height());
        const QPoint expected(std::min(c.corner.x() - 10, end.x()),
                              std::min(c.corner.y() - 10, end.y()));
        EXPECT_EQ(shown.topLeft(), expected) << c.command;
        // The labels start and the fields begin inside the small view.
        for (const std::string& label : c.labels) {
            const std::vector<Shown> cells = CaptionCells(label);
            ASSERT_FALSE(cells.empty()) << label;
            // A caption may be drawn more than once on the blank, so one matching cell is enough.
            // Its left edge must be in view over the full height; the rest may run past the small
            // view.
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                                    [&](const Shown& cell) {
                                        return shown.contains(cell.rect.topLeft()) &&
                                               shown.contains(cell.rect.bottomLeft());
                                    }))
                << c.command << " " << label;
        }
        for (const int place : c.places) {
            EXPECT_TRUE(shown.contains(PlaceBox(place).rect.topLeft()))
                << c.command << " " << place;
        }
    }
}

TEST_F(FieldsCommandTest, ShowTheirLabelsAndFieldsWholeWhereTheyFit) {
    for (const AreaCase& c : AreaCases()) {
        const QRect shown = ShowArea({900, 620}, c.command);
        for (const std::string& label : c.labels) {
            // A caption that was not drawn gives an empty list, for which any_of is false, so the
            // check fails then too.
            const std::vector<Shown> cells = CaptionCells(label);
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(),
                                    [&](const Shown& cell) { return shown.contains(cell.rect); }))
                << c.command << " " << label;
        }
        for (const int place : c.places) {
            EXPECT_TRUE(shown.contains(PlaceBox(place).rect)) << c.command << " " << place;
        }
    }
}

TEST_F(FieldsCommandTest, LeaveTheViewAtTheOriginWhenTheWholeBlankIsShown) {
    // Here the viewport is larger than the blank, both ranges are 0, and the origin is the one
    // position a command can reach.
    for (const AreaCase& c : AreaCases()) {
        EXPECT_EQ(ShowArea({1400, 1000}, c.command).topLeft(), QPoint(0, 0)) << c.command;
    }
}

}  // namespace
}  // namespace pko
