/*
 * Drives the in-place field editor through a real order window with synthetic clicks and keys,
 * then compares three things: the editor's text, the stored order record and the receipt fields
 * derived from it. The tests rest on one distinction: typing updates the receipt at once, but the
 * edited field itself is stored when the editor closes, moves on or a command runs. Points are
 * form coordinates, which the fixture turns into viewport positions. Tests of modal commands queue
 * their answer on a timer before running the command, because the command does not return until
 * its dialog closes.
 */
#include "app/field_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/form_view.h"
#include "app/order_window.h"
#include "file_bytes.h"
#include "files/form_appearance_of.h"
#include "form/draw_field_values.h"
#include "form/form_export.h"
#include "form/text_groups.h"
#include "key_typing.h"
#include "order/order_files.h"
#include "payer_fixture.h"
#include "payers/payer_list_dialog.h"
#include "sample_order.h"
#include "text/qt_text.h"

// Failures show texts as texts.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace pko {
namespace {

// The order record holds CP1251 bytes, so they are converted before being compared with the
// QString literals here.
QString Shown(std::string_view cp1251) { return QStringFromCp1251(cp1251); }

using test::Type;

// Collects the regions the viewport paints.
class PaintRecorder final : public QObject {
  public:
    // The regions add up in viewport coordinates until a test clears painted, so clear it just
    // before the action to be measured.
    explicit PaintRecorder(QWidget* viewport) { viewport->installEventFilter(this); }
    QRegion painted;

  protected:
    // Returning false passes the event on, so the viewport still paints itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// Each test gets a shown window on an empty order. A test that needs another order resets window_
// and calls Start again. The reset comes first because the assignment in Start would otherwise
// build the new window while the old one is still alive.
class FieldEditTest : public testing::Test {
  protected:
    void SetUp() override { Start(OrderRecord{}); }

    void Start(const OrderRecord& order) {
        window_ = std::make_unique<OrderWindow>(order, AppearanceSettings{});
        // Not maximised to the small test screen: large enough for the whole form, so no
        // click needs a scroll first.
        window_->showNormal();
        window_->resize(1300, 950);
        // When this fails inside SetUp, GoogleTest skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    FormView& View() const { return window_->View(); }
    const OrderRecord& Record() const { return window_->Record(); }
    // Null while no editor is open. Ask for it again after a click, a Tab or a command rather than
    // keeping the pointer, since these can close the editor or open another. Control() and
    // EditorText() dereference it and so need an open editor.
    FieldEdit* Editor() const { return window_->Editor(); }
    QWidget* Control() const { return Editor()->Control(); }
    QString EditorText() const { return Shown(Editor()->Text()); }
    // Reads the stored record, not the editor: while an editor is open, its field here can still
    // be the old text, which is what many tests compare with EditorText().
    QString Field(std::string_view name) const {
        return Shown(Record().FieldText(OrderFieldIndex(name)));
    }

    // A click at the form point (x, y), scrolled into view first.
    void ClickForm(int x, int y) const {
        // Scrolling comes first because it changes the scroll position that the click point is
        // then computed from.
        View().ScrollIntoView(QRect(x, y, 1, 1));
        QTest::mouseClick(View().viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, y) - View().ScrollPosition());
    }

    // The editor's place on the viewport, which must be its form rectangle at the scroll.
    void ExpectEditorOverItsField() const {
        ASSERT_NE(Editor(), nullptr);
        // With the view scrolled 30 pixels right, an editor whose form rectangle starts at x = 96
        // must stand at x = 66 on the viewport.
        EXPECT_EQ(Editor()->geometry(), Editor()->FormRect().translated(-View().ScrollPosition()));
    }

    // Its start at least; the whole of it where the viewport is wide enough.
    void ExpectEditorInView() const {
        const QRect shown = View().viewport()->rect();
        const QRect editor = Editor()->geometry();
        EXPECT_TRUE(shown.contains(editor.topLeft())) << window_->Current().place;
        // An editor wider than the viewport can never be shown whole, so only its top left corner
        // is required then.
        if (editor.width() <= shown.width()) {
            EXPECT_TRUE(shown.contains(editor)) << window_->Current().place;
        }
    }

    std::unique_ptr<OrderWindow> window_;
};

// Checks the hit regions apart from the editor rectangles, which can lie elsewhere: a click at x =
// 300 opens place 42, whose editor starts at x = 590. The neighbouring points 96 and 97, and 290
// and 291, pin down that a region's left border does not belong to it.
TEST_F(FieldEditTest, AClickOpensTheEditorOfThePlaceHitOverItsEditorRectangle) {
    struct Hit {
        QPoint point;
        int place;  // 0: none
        QRect editor;
        bool twoLines;
        int maxLength;
    };
    const std::vector<Hit> hits = {
        {{97, 180}, 1, {96, 170, 370, 18}, false, 36},
        {{96, 180}, 0, {}, false, 0},  // the open region's border
        {{300, 190}, 2, {96, 188, 420, 18}, false, 42},
        {{100, 400}, 9, {97, 388, 67, 36}, true, 13},
        {{500, 400}, 17, {491, 388, 151, 36}, false, 15},  // taller than its 34-pixel box
        {{300, 720}, 42, {590, 714, 190, 18}, false, 19},
        {{291, 760}, 43, {590, 758, 190, 18}, false, 19},
        {{290, 760}, 0, {}, false, 0},
        {{900, 85}, 0, {}, false, 0},  // a receipt copy
        {{700, 600}, 51, {670, 598, 65, 18}, false, 2},
    };
    for (const Hit& hit : hits) {
        ClickForm(hit.point.x(), hit.point.y());
        // A miss must also close the editor the previous row opened, so the order of the rows
        // matters: the second row clicks outside right after the first has opened place 1.
        if (hit.place == 0) {
            EXPECT_EQ(Editor(), nullptr) << hit.point.x() << "," << hit.point.y();
            continue;
        }
        ASSERT_NE(Editor(), nullptr) << hit.point.x() << "," << hit.point.y();
        EXPECT_EQ(window_->Current().place, hit.place);
        // Contained rather than equal, because an editor may be larger than its nominal rectangle
        // in order to cover the printed value.
        EXPECT_TRUE(Editor()->FormRect().contains(hit.editor)) << hit.place;
        ExpectEditorOverItsField();
        EXPECT_TRUE(Editor()->isVisible());
        EXPECT_TRUE(Control()->hasFocus()) << hit.place;
        // A two-line cell is edited in a QPlainTextEdit, which has no maxLength; its limit of 13
        // is tested by typing in the two-line cell test below.
        if (hit.twoLines) {
            EXPECT_NE(qobject_cast<QPlainTextEdit*>(Control()), nullptr) << hit.place;
        } else {
            auto* line = qobject_cast<QLineEdit*>(Control());
            ASSERT_NE(line, nullptr) << hit.place;
            EXPECT_EQ(line->maxLength(), hit.maxLength) << hit.place;
        }
    }
}

TEST_F(FieldEditTest, EditorLoadsTheFieldsTextAndAClickElsewhereStoresIt) {
    window_.reset();
    Start(test::SampleOrder());
    ClickForm(400, 450);  // "Принято от"
    EXPECT_EQ(EditorText(), QStringLiteral("Иванов Иван Иванович"));
    // The text lands after the name already there, so an editor opens with the caret at the end.
    Type(Control(), QStringLiteral(", ИП"));
    EXPECT_EQ(Field("payerName"), QStringLiteral("Иванов Иван Иванович"));

    // Outside every place: the text is stored and no editor opens.
    ClickForm(900, 85);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Field("payerName"), QStringLiteral("Иванов Иван Иванович, ИП"));
    EXPECT_FALSE(window_->Current().active);

    // On the field being edited but beside its editor: stored, and opened again with it.
    ClickForm(700, 720);
    // The field holds 19 characters. The 12 of "Петрова А.С." are already there, so only the first
    // 7 typed ones, "Петрова", still fit.
    Type(Control(), QStringLiteral("Петрова А.С. (и.о.)"));
    // Inside the hit region of place 42 but left of its editor, so the click closes the editor and
    // opens it again on the stored text.
    ClickForm(300, 720);
    EXPECT_EQ(window_->Current().place, 42);
    EXPECT_EQ(Field("chiefAccountantName"), QStringLiteral("Петрова А.С.Петрова"));
    EXPECT_EQ(EditorText(), Field("chiefAccountantName"));
}

TEST_F(FieldEditTest, TypingKeepsTheReceiptInStepAndTheFieldWaitsForTheEditorToClose) {
    ClickForm(400, 450);  // "Принято от"
    Type(Control(), QStringLiteral("Иванов Константинович, директор ООО Заря"));
    EXPECT_EQ(Field("receiptPayerLine1"), QStringLiteral("Иванов "));
    EXPECT_EQ(Field("receiptPayerLine2"), QStringLiteral("Константинович, директор ООО З"));
    EXPECT_EQ(Field("payerName"), QString());

    ClickForm(700, 295);  // "Дата составления"
    EXPECT_EQ(Field("payerName"), QStringLiteral("Иванов Константинович, директор ООО Заря"));
    // Day and month reach the receipt before the year is typed, leaving a trailing space where the
    // year will follow.
    Type(Control(), QStringLiteral("15.06"));
    EXPECT_EQ(Field("receiptMonthYear"), QStringLiteral("июня "));
    Type(Control(), QStringLiteral(".2000"));
    for (const char* day : {"receiptDay", "stampDay"}) EXPECT_EQ(Field(day), QStringLiteral("15"));
    for (const char* date : {"receiptMonthYear", "stampMonthYear"}) {
        EXPECT_EQ(Field(date), QStringLiteral("июня 2000"));
    }

    ClickForm(500, 400);  // "Сумма, руб. коп."
    // The space between the thousands is skipped: 1234 roubles and 56 kopecks. The words wrap
    // sooner on the receipt, so there "четыре" falls on the second line while the order has it on
    // the first.
    Type(Control(), QStringLiteral("1 234,56"));
    EXPECT_EQ(Field("amountWordsLine1"), QStringLiteral("одна тысяча двести тридцать четыре "));
    EXPECT_EQ(Field("receiptWordsLine2"), QStringLiteral("четыре "));
    EXPECT_EQ(Field("receiptRubles"), QStringLiteral("1234"));
    EXPECT_EQ(Field("kopecks"), QStringLiteral("56"));
    // Leaves "1 234,5", which reads as 50 kopecks and not as 5.
    QTest::keyClick(Control(), Qt::Key_Backspace);
    EXPECT_EQ(Field("kopecks"), QStringLiteral("50"));  // one digit is tenths
    EXPECT_EQ(Field("amountText"), QString());
}

TEST_F(FieldEditTest, CopiesTheOrganisationUpTo32AndTheNumberUpTo13Characters) {
    ClickForm(300, 195);  // organisation, second line
    const QString organisation = QStringLiteral("ООО «Ромашка», г. Москва, Мира 1, офис 2");
    // Typed one character at a time, so that the copy is checked after each key. The text has 40
    // characters; from the 33rd on the receipt must stay at the first 32, which end with "Мира 1".
    for (int length = 1; length <= organisation.size(); ++length) {
        Type(Control(), organisation.mid(length - 1, 1));
        EXPECT_EQ(Field("receiptOrgName"), organisation.left(std::min(length, 32))) << length;
    }
    ClickForm(500, 295);  // "Номер документа"
    // Fourteen characters are typed; the final 8 does not reach the receipt.
    Type(Control(), QStringLiteral("2000-12345/678"));
    EXPECT_EQ(Field("receiptDocNumber"), QStringLiteral("2000-12345/67"));
}

// Renders the record before and after each key and requires every pixel that differs to lie in a
// region the viewport really painted. An update rectangle that is too small would leave stale
// pixels on the screen, and shows here as a pixel outside the painted region.
TEST_F(FieldEditTest, EachKeystrokeRepaintsEveryPixelItChanges) {
    struct Typing {
        QPoint point;
        QString text;
    };
    // Й and Ё carry marks above the letter, Щ and Д have tails below it: these are the pixels that
    // a tight repaint rectangle would miss.
    const std::vector<Typing> typings = {
        {{300, 195}, QStringLiteral("ЗАО «Йошкар-Олинский Щит»")},
        {{500, 295}, QStringLiteral("Й-17")},
        {{700, 295}, QStringLiteral("15.06.2000")},
        {{500, 400}, QStringLiteral("999 999 999 999,99")},
        {{400, 450}, QStringLiteral("Йорданов Щукин Щербаков Ёлкин Дударев")},
        {{400, 485}, QStringLiteral("ЙЦУКЕН ЩШГ ЁЛКИ ДДД ЙЙЙ ЩЩЩЩ ЁЁЁЁ ДДДД")},
        {{400, 520}, QStringLiteral("Щ Й Ё Д Щ Й Ё Д Щ Й Ё Д Щ Й Ё Д Щ Й Ё Д Щ Й Ё")},
        {{400, 640}, QStringLiteral("НДС ЙЩЁ")},
        {{700, 720}, QStringLiteral("Щукина Й.Ё.")},
        {{700, 765}, QStringLiteral("Йоткина Щ.Д.")},
    };
    PaintRecorder recorder(View().viewport());
    // Asks for a scrolled view, so that form and viewport coordinates differ wherever the bars
    // have the range for it.
    View().horizontalScrollBar()->setValue(30);
    View().verticalScrollBar()->setValue(20);
    for (const Typing& typing : typings) {
        ClickForm(typing.point.x(), typing.point.y());
        // Lets the paints caused by the click arrive now; otherwise they would count towards the
        // first key and hide a repaint it failed to ask for.
        QTest::qWait(1);
        // Each \b stands for a Backspace key, so removing characters is checked as well as adding
        // them.
        for (const QChar c : typing.text + QStringLiteral("\b\b")) {
            const QImage before = RenderScreenForm(Record(), ToFormAppearance({}));
            recorder.painted = {};
            if (c == QLatin1Char('\b')) {
                QTest::keyClick(Control(), Qt::Key_Backspace);
            } else {
                Type(Control(), c);
            }
            const QImage after = RenderScreenForm(Record(), ToFormAppearance({}));
            // A key that changes nothing on the rendered form, such as one beyond the field's
            // limit, owes no repaint.
            if (before == after) continue;
            // Painting follows later from the event loop, so it has to be waited for.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }, 1000));
            // Back from viewport to form coordinates, in which the two images are compared.
            const QRegion painted = recorder.painted.translated(View().ScrollPosition());
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    if (before.pixel(x, y) == after.pixel(x, y)) continue;
                    // Stops at the first missed pixel instead of reporting each of them.
                    ASSERT_TRUE(painted.contains(QPoint(x, y)))
                        << "pixel " << x << "," << y << " after \"" << QString(c).toStdString()
                        << "\" in the text typed at " << typing.point.x() << ","
                        << typing.point.y();
                }
            }
        }
    }
}

TEST_F(FieldEditTest, ATwoLineCellTakesTwoLinesUpToItsLimitAndDropsAThird) {
    ClickForm(100, 400);                              // "Дебет"
    EXPECT_EQ(EditorText(), QStringLiteral("\r\n"));  // two empty lines
    // Selects both lines, so the typing replaces the whole cell.
    QTest::keyClick(Control(), Qt::Key_A, Qt::ControlModifier);
    Type(Control(), QStringLiteral("1234567"));
    ClickForm(900, 85);
    // The editor accepts seven characters on a line, but a stored line keeps six.
    EXPECT_EQ(Field("debitLine1"), QStringLiteral("123456"));
    EXPECT_EQ(Field("debitLine2"), QString());

    // A third line can only be pasted; it is dropped.
    ClickForm(100, 400);
    EXPECT_EQ(EditorText(), QStringLiteral("123456\r\n"));
    QTest::keyClick(Control(), Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("50\n51\n52"));
    QTest::keyClick(Control(), Qt::Key_V, Qt::ControlModifier);
    // The three lines come to 10 characters with their breaks, within the limit of 13, so the
    // editor shows them all. The third is lost only when the text is stored.
    EXPECT_EQ(EditorText(), QStringLiteral("50\r\n51\r\n52"));
    ClickForm(900, 85);
    EXPECT_EQ(Field("debitLine1"), QStringLiteral("50"));
    EXPECT_EQ(Field("debitLine2"), QStringLiteral("51"));

    // 13 characters at most, the line break counting two.
    ClickForm(100, 400);
    QTest::keyClick(Control(), Qt::Key_A, Qt::ControlModifier);
    Type(Control(), QStringLiteral("12345"));
    QTest::keyClick(Control(), Qt::Key_Return);
    // 5 characters, 2 for the break and 6 more make 13, so the final 2 is turned away.
    Type(Control(), QStringLiteral("6789012"));
    EXPECT_EQ(EditorText(), QStringLiteral("12345\r\n678901"));
    // A paste is cut to the room left: the selection it replaces counts as room.
    QTest::keyClick(Control(), Qt::Key_Backspace);
    // Two Backspaces leave 11 characters and room for two: "ab" goes in, the line break and "cd"
    // do not.
    QTest::keyClick(Control(), Qt::Key_Backspace);
    QApplication::clipboard()->setText(QStringLiteral("ab\ncd"));
    QTest::keyClick(Control(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(EditorText(), QStringLiteral("12345\r\n6789ab"));
    // No room for a line break: Enter on a full first line says so.
    QTest::keyClick(Control(), Qt::Key_A, Qt::ControlModifier);
    // Twelve characters leave room for one more, but a line break needs two.
    Type(Control(), QStringLiteral("123456789012"));
    EXPECT_EQ(EditorText(), QStringLiteral("123456789012"));
    QTest::keyClick(Control(), Qt::Key_Return);
    EXPECT_EQ(EditorText(), QStringLiteral("123456789012"));
    EXPECT_EQ(Editor()->Hint()->text(), QStringLiteral("Поле заполнено: 13 знаков"));
}

TEST_F(FieldEditTest, AOneLineFieldStopsAtItsCapacityAndSaysSoBesideTheEditor) {
    ClickForm(400, 450);  // "Принято от", 42 characters
    const QString typed = QString(45, QChar(u'Ж'));
    Type(Control(), typed.left(41));
    EXPECT_FALSE(Editor()->Hint()->isVisible());
    // Four more characters: the first fills the field at 42 and the other three are dropped.
    Type(Control(), typed.mid(41));
    EXPECT_EQ(EditorText(), typed.left(42));
    ASSERT_TRUE(Editor()->Hint()->isVisible());
    EXPECT_EQ(Editor()->Hint()->text(), QStringLiteral("Поле заполнено: 42 знака"));
    // Beside the editor, not over it.
    EXPECT_FALSE(Editor()->geometry().intersects(Editor()->Hint()->geometry()));
    QTest::keyClick(Control(), Qt::Key_Backspace);
    EXPECT_FALSE(Editor()->Hint()->isVisible());
    ClickForm(900, 85);
    EXPECT_EQ(Field("payerName"), typed.left(41));

    ClickForm(700, 600);  // kopecks: two characters
    Type(Control(), QStringLiteral("505"));
    EXPECT_EQ(EditorText(), QStringLiteral("50"));
    // The noun follows the number as Russian grammar asks: "знака" after 2 and 42, "знаков" after
    // 13.
    EXPECT_EQ(Editor()->Hint()->text(), QStringLiteral("Поле заполнено: 2 знака"));
    // Opening on a full text is its normal state, not news.
    ClickForm(400, 450);
    // Leaves the kopecks and comes back, so the editor opens on a text already at its limit.
    ClickForm(700, 600);
    EXPECT_FALSE(Editor()->Hint()->isVisible());
}

TEST_F(FieldEditTest, EnterMovesOnAndEscapePutsBackTheTextTheEditorOpenedWith) {
    window_.reset();
    Start(test::SampleOrder());
    ClickForm(400, 450);  // "Принято от", place 24
    const QString opened = EditorText();
    // Qt reports the main Enter key and the one on the keypad as different keys; both must work.
    // Each round ends by typing the opened text back and storing it, so the second starts from the
    // same state.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        ClickForm(400, 450);
        Type(Control(), QStringLiteral(" и К"));
        QTest::keyClick(Control(), key);
        EXPECT_EQ(Field("payerName"), opened + QStringLiteral(" и К"));
        // 27 follows 24 in the Tab order, so Enter goes where Tab would.
        EXPECT_EQ(window_->Current().place, 27);
        EXPECT_TRUE(Control()->hasFocus());
        ClickForm(400, 450);
        QTest::keyClick(Control(), Qt::Key_A, Qt::ControlModifier);
        Type(Control(), opened);
        ClickForm(900, 85);
    }

    // A cell: Enter on the first line starts the second, on the second moves on.
    ClickForm(100, 400);
    QTest::keyClick(Control(), Qt::Key_A, Qt::ControlModifier);
    Type(Control(), QStringLiteral("50"));
    QTest::keyClick(Control(), Qt::Key_Return);
    Type(Control(), QStringLiteral("1"));
    EXPECT_EQ(window_->Current().place, 9);
    QTest::keyClick(Control(), Qt::Key_Return);
    EXPECT_EQ(Field("debitLine1"), QStringLiteral("50"));
    EXPECT_EQ(Field("debitLine2"), QStringLiteral("1"));
    EXPECT_EQ(window_->Current().place, 11);
    // With both lines there, Enter on the first goes to the second.
    QTest::keyClick(Control(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(Control(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(Control(), Qt::Key_Return);
    // The result "12" shows that Enter added no break and put the caret at the end of the second
    // line.
    Type(Control(), QStringLiteral("2"));
    EXPECT_EQ(EditorText(), QStringLiteral("50\r\n12"));

    // Escape puts back the opened text, in one line and in a cell; the receipt follows,
    // and Ctrl+Z takes the Escape back.
    for (const QPoint point : {QPoint(700, 765), QPoint(100, 400)}) {  // cashier, debit cell
        ClickForm(point.x(), point.y());
        const QString loaded = EditorText();
        Type(Control(), QStringLiteral("xyz"));
        const QString typed = EditorText();
        QTest::keyClick(Control(), Qt::Key_Escape);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(EditorText(), loaded);
        // Escape counts as an edit of its own: one Ctrl+Z brings back the typed text, and a second
        // Escape then removes it again before the click stores the field.
        QTest::keyClick(Control(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(EditorText(), typed);
        QTest::keyClick(Control(), Qt::Key_Escape);
        ClickForm(900, 85);
        // The cell is stored as two fields; joined by a line break they compare with the text the
        // editor opened with.
        EXPECT_EQ(point.y() == 765 ? Field("cashierName") : Field("debitLine1") + "\r\n" +
                                                                  Field("debitLine2"),
                  loaded);
    }
    ClickForm(700, 765);
    Type(Control(), QStringLiteral("xyz"));
    QTest::keyClick(Control(), Qt::Key_Escape);
    // Both must be free of "xyz": the receipt had followed the typing and has to follow the Escape
    // as well.
    EXPECT_EQ(Field("receiptCashier"), Field("cashierName"));
}

// Goes through all editable places, so a new place is covered without a change here. An editor
// that left part of the printed value uncovered would show old text around the text being typed.
TEST_F(FieldEditTest, TheEditorCoversItsValueInTheBlanksFieldFace) {
    window_.reset();
    Start(test::SampleOrder());
    const LogFont blank = MakeTextGroupFont(TextGroup::kField, FormScale::Screen(), 0);
    for (const EditablePlace& place : EditablePlaces()) {
        // Two pixels in from the corner, because a region's border does not count as a hit.
        ClickForm(place.hit.left + 2, place.hit.top + 2);
        ASSERT_NE(Editor(), nullptr) << place.place;
        const QRect covered = Editor()->FormRect();
        EXPECT_TRUE(covered.contains(QRect(place.editorX, place.editorY, place.editorWidth,
                                           place.editorHeight)))
            << place.place;
        // A two-line cell has a second field, and its value must be covered as well.
        for (const auto field : {std::optional(place.field), place.secondField}) {
            if (!field) continue;
            const FieldRect value = FieldValueRect(*field, FormScale::Screen());
            EXPECT_LE(covered.top(), value.top) << place.place;
            // QRect::bottom() is the last row inside the rectangle: a top of 388 and a height of
            // 36 give 423. Adding 1 makes it comparable with the exclusive bottom of FieldRect.
            EXPECT_GE(covered.bottom() + 1, value.bottom) << place.place;
        }
        const QFontMetrics metrics(Control()->font());
        // A letter must advance by the character width of the blank's font, or the text would
        // shift when the editor opens or closes.
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("Ж")), blank.width) << place.place;
        // Every line the editor holds shows whole.
        const int lines = place.lines == 2 ? 2 * metrics.lineSpacing() : metrics.height();
        EXPECT_GE(Control()->height(), lines) << place.place;
    }
}

TEST_F(FieldEditTest, RefusesWhatCP1251LacksTypedOrPastedAndKeepsTyping) {
    for (const QPoint point : {QPoint(400, 450), QPoint(100, 400)}) {  // one line, two lines
        ClickForm(point.x(), point.y());
        // The spy is tied to one editor, so it is made after the click that opens it, and its
        // count starts at zero for each place.
        QSignalSpy refused(Editor(), &FieldEdit::CharacterRefused);
        // Ё and №, like € further down, exist in CP1251 and must be accepted although they are not
        // ASCII.
        Type(Control(), QStringLiteral("Ёж №1 "));
        Type(Control(), QStringLiteral("中"));
        ASSERT_EQ(refused.count(), 1);
        EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("中"));
        EXPECT_TRUE(Editor()->Hint()->isVisible());
        EXPECT_EQ(Editor()->Hint()->text(),
                  QStringLiteral("Знак «中» не вводится: такой знак на бланке не печатается."));
        Type(Control(), QStringLiteral("€"));

        // One foreign character refuses the whole paste: "ab" is absent from the text expected
        // below. Length is not the cause, since in the cell 7 characters, the break and these 3
        // make 12 of 13. The signal names only the offending character.
        QApplication::clipboard()->setText(QStringLiteral("ab\u0101"));  // ā
        QTest::keyClick(Control(), Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(refused.count(), 2);
        EXPECT_EQ(refused.at(1).at(0).toString(), QStringLiteral("\u0101"));
        QApplication::clipboard()->setText(QStringLiteral("«»"));
        QTest::keyClick(Control(), Qt::Key_V, Qt::ControlModifier);
        // The cell's empty second line stays.
        EXPECT_EQ(EditorText(),
                  point.y() == 450 ? QStringLiteral("Ёж №1 €«»") : QStringLiteral("Ёж №1 €«»\r\n"));
        EXPECT_EQ(refused.count(), 2);
        // Running into the length limit, even just after a refusal, refuses no character.
        Type(Control(), QStringLiteral("中"));
        // Sixty characters overrun both the 42 of the line and the 13 of the cell; the count must
        // stay at the one refusal just before.
        Type(Control(), QString(60, QLatin1Char('x')));
        EXPECT_EQ(refused.count(), 3);
    }
}

TEST_F(FieldEditTest, UndoInTheEditorGoesBackToTheLoadedTextAndTheReceiptFollows) {
    window_.reset();
    Start(test::SampleOrder());
    for (const QPoint point : {QPoint(700, 765), QPoint(100, 400)}) {  // cashier, debit cell
        ClickForm(point.x(), point.y());
        const QString loaded = EditorText();
        Type(Control(), QStringLiteral("xyz"));
        ASSERT_NE(EditorText(), loaded);
        // More presses than there were keys typed, so the surplus ones show that undo stops at the
        // loaded text and does not empty the editor.
        for (int press = 0; press < 5; ++press) {
            QTest::keyClick(Control(), Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_EQ(EditorText(), loaded);
    }
    ClickForm(700, 765);
    Type(Control(), QStringLiteral("xyz"));
    EXPECT_EQ(Field("receiptCashier"), QStringLiteral("Сидорова Е.В.xyz"));
    QTest::keyClick(Control(), Qt::Key_Z, Qt::ControlModifier);
    // Compared with the editor's present text, so it holds however many characters one undo takes
    // back.
    EXPECT_EQ(Field("receiptCashier"), EditorText());
}

TEST_F(FieldEditTest, TabAndShiftTabStoreAndMoveInTestOrderWrappingAround) {
    // Narrower than the widest editors, but scrolling far enough for the right edge.
    window_->resize(700, 400);
    ClickForm(1000, 760);  // place 50, the last in test order
    Type(Control(), QStringLiteral("Кассир"));
    // Tab stores the field and wraps from the last place, 50, to the first.
    QTest::keyClick(Control(), Qt::Key_Tab);
    EXPECT_EQ(Field("receiptCashier"), QStringLiteral("Кассир"));
    EXPECT_EQ(window_->Current().place, 1);
    ExpectEditorOverItsField();
    ExpectEditorInView();
    EXPECT_TRUE(Control()->hasFocus());

    QTest::keyClick(Control(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window_->Current().place, 50);
    EXPECT_EQ(EditorText(), QStringLiteral("Кассир"));
    // Shift+Tab can arrive as Tab with the modifier or as Backtab, so both forms are tried.
    QTest::keyClick(Control(), Qt::Key_Backtab);
    EXPECT_EQ(window_->Current().place, 49);

    // The whole order, forwards from the first place, in a two-line cell too.
    ClickForm(97 + 100, 180);
    std::vector<int> order;
    // There are 26 places in the Tab order. Each is noted before the key that leaves it, so the
    // 26th press must return to place 1. Place 51 opens on a click but is not in the list.
    for (int press = 0; press < 26; ++press) {
        order.push_back(window_->Current().place);
        QTest::keyClick(Control(), Qt::Key_Tab);
        ExpectEditorOverItsField();
        ExpectEditorInView();
    }
    EXPECT_EQ(order, (std::vector<int>{1,  2,  4,  5,  6,  7,  8,  9,  11, 13, 15, 17, 18, 24,
                                       27, 28, 39, 40, 41, 42, 43, 46, 47, 48, 49, 50}));
    EXPECT_EQ(window_->Current().place, 1);
    // The kopecks after the words are the amount's; Shift+Tab passes them by as well.
    ClickForm(400, 640);  // place 39
    QTest::keyClick(Control(), Qt::Key_Backtab);
    EXPECT_EQ(window_->Current().place, 28);
}

TEST_F(FieldEditTest, TheOpenEditorStaysOverItsFieldWhateverMovesTheView) {
    window_->resize(500, 400);
    ClickForm(300, 190);
    View().horizontalScrollBar()->setValue(40);
    ExpectEditorOverItsField();
    // Scrolls by the bar's own action rather than by setting a value, a second way for the view to
    // move under the editor.
    View().verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ExpectEditorOverItsField();
    window_->RunCommand(248);  // "Дата"
    ExpectEditorOverItsField();
    window_->resize(1300, 950);
    ExpectEditorOverItsField();

    // Arrow keys move the caret of the focused editor, not the view.
    const QPoint scroll = View().ScrollPosition();
    Type(Control(), QStringLiteral("abc"));
    // The caret stands at 3 after "abc"; two steps left and one right put it at 2.
    for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Left, Qt::Key_Right}) {
        QTest::keyClick(Control(), key);
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control())->cursorPosition(), 2);
    // Up and Down have no use in a one-line editor, and Right soon reaches the end of the text;
    // even then the keys must not pass on to the view and scroll it.
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Up, Qt::Key_Right}) {
        QTest::keyClick(Control(), key);
    }
    EXPECT_EQ(View().ScrollPosition(), scroll);
}

// Lets the changes go when the next question asks to save the order.
void DiscardAtTheNextQuestion() {
    // The question box runs its own event loop inside the command, so the answer has to be queued
    // beforehand and fires within that loop. Call this directly before the command: if events are
    // processed in between, the timer finds no box and the test fails.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr) << "no question";
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == QStringLiteral("Нет")) button->click();
        }
    });
}

TEST_F(FieldEditTest, ClearingAllFieldsEmptiesTheOpenEditorToo) {
    window_.reset();
    Start(test::SampleOrder());
    for (const QPoint point : {QPoint(400, 450), QPoint(100, 400)}) {
        ClickForm(point.x(), point.y());
        // Makes the order differ again in each round, so the question queued for on the next line
        // does come up.
        Type(Control(), QStringLiteral("новое"));
        DiscardAtTheNextQuestion();
        window_->RunCommand(106);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->Text(), point.y() == 450 ? "" : "\r\n");
        ClickForm(900, 85);
        // The click has just stored the open editor. Comparing the whole record with an empty one
        // shows that it brought none of the old text back.
        EXPECT_EQ(Record().ToImage(), OrderRecord{}.ToImage());
    }
}

// Prompts that choose `file` in either dialog and keep every failure message.
OrderFilePrompts ChoosingPrompts(const QString& file, std::vector<QString>& failures) {
    OrderFilePrompts prompts;
    // The name is copied because the prompts outlive this call. The failures are held by
    // reference, so the caller's vector must still exist whenever a command reports one.
    prompts.chooseFile = [file](QWidget*, OrderFileDialog, const QString&) { return file; };
    prompts.showFailure = [&failures](QWidget*, const QString&, const QString& message) {
        failures.push_back(message);
    };
    return prompts;
}

TEST_F(FieldEditTest, SavingStoresTheEditorsTextFirstAndLeavesTheEditorOpen) {
    window_.reset();
    Start(test::SampleOrder());
    std::vector<QString> failures;
    window_->OrderFiles() =
        OrderFileCommands(ChoosingPrompts(QStringLiteral("po/saved"), failures));
    ClickForm(400, 450);
    Type(Control(), QStringLiteral(", ИП"));
    window_->RunCommand(103);  // "Сохранить"
    EXPECT_TRUE(failures.empty());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(window_->Current().place, 24);
    EXPECT_EQ(EditorText(), QStringLiteral("Иванов Иван Иванович, ИП"));

    OrderRecord saved;
    // The result tests true on an error, hence ASSERT_FALSE for success.
    ASSERT_FALSE(ReadOrderFile("po/saved.zet", saved));
    EXPECT_EQ(Shown(saved.payerName.View()), QStringLiteral("Иванов Иван Иванович, ИП"));
    EXPECT_EQ(saved.ToImage(), Record().ToImage());
}

TEST_F(FieldEditTest, OpeningShowsTheOpenedOrdersTextInTheOpenEditor) {
    OrderRecord other = test::SampleOrder();
    // Words that do not match the amount stay as the file has them.
    other.amountWordsLine1 = "x";
    std::filesystem::create_directory("po");
    ASSERT_FALSE(WriteOrderFile("po/other.zet", other));
    test::WriteFileBytes("po/short.zet", std::string(100, '\x05'));

    std::vector<QString> failures;
    ClickForm(400, 450);
    Type(Control(), QStringLiteral("набрано в прежний ордер"));
    window_->OrderFiles() =
        OrderFileCommands(ChoosingPrompts(QStringLiteral("po/short.zet"), failures));
    DiscardAtTheNextQuestion();
    window_->RunCommand(102);  // "Открыть" of a file too short: nothing changes
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].contains(QStringLiteral("po/short.zet")));
    EXPECT_EQ(EditorText(), QStringLiteral("набрано в прежний ордер"));
    // The failed opening still stored the editor's text in the record, as the commands do before
    // they start.
    EXPECT_EQ(Field("payerName"), QStringLiteral("набрано в прежний ордер"));

    window_->OrderFiles() =
        OrderFileCommands(ChoosingPrompts(QStringLiteral("po/other.zet"), failures));
    DiscardAtTheNextQuestion();
    window_->RunCommand(102);
    // Still the one failure from the short file, so the second opening reported none.
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(Record().ToImage(), other.ToImage());
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), QStringLiteral("Иванов Иван Иванович"));
    ClickForm(900, 85);
    // Closing the editor writes its text into the record once more; it must be the opened order's
    // text, not what was typed before.
    EXPECT_EQ(Record().ToImage(), other.ToImage());
}

TEST_F(FieldEditTest, AChosenPayerReplacesWhatTheOpenEditorHeld) {
    // Puts a payer in the list, so that the dialog has a row 0 to select.
    test::AppendPayers({test::SamplePayer("Сидоров Пётр Ильич")});
    ClickForm(400, 450);
    Type(Control(), QStringLiteral("набрано до выбора"));
    // Queued before the command, because the list is modal and RunCommand returns only after it
    // closes.
    QTimer::singleShot(0, [] {
        auto* list = qobject_cast<PayerListDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        list->Select(0);
        list->ChoosePayer();
    });
    window_->RunCommand(105);  // "Плательщик"
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(EditorText(), QStringLiteral("Сидоров Пётр Ильич"));
    ClickForm(900, 85);
    // The click stored the editor, so the text typed before the choice would have come back here
    // if the editor had kept it.
    EXPECT_EQ(Field("payerName"), QStringLiteral("Сидоров Пётр Ильич"));
}

TEST_F(FieldEditTest, PrintingPreviewAndExportStoreTheOpenEditorsTextFirst) {
    ClickForm(400, 450);
    for (const int command : {101, 107, 108}) {  // "Печатать", preview, PDF export
        // The text differs for each command, so one stored by an earlier round cannot pass for
        // this one.
        const QString typed = QStringLiteral("Плательщик ") + QString::number(command);
        QTest::keyClick(Control(), Qt::Key_A, Qt::ControlModifier);
        Type(Control(), typed);
        // Each command's dialog sees the order as stored; it is closed unused.
        QString seen;
        QTimer::singleShot(0, [this, &seen] {
            // Read while the dialog is still open, which proves that the text was stored before
            // the dialog appeared and not after it closed.
            seen = Field("payerName");
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->close();
        });
        window_->RunCommand(command);
        EXPECT_EQ(seen, typed) << command;
        // The editor survives each command, so the next round types into it without another click.
        ASSERT_NE(Editor(), nullptr);
    }
}

TEST_F(FieldEditTest, ClosingTheWindowStoresTheOpenEditorsText) {
    ClickForm(400, 450);
    Type(Control(), QStringLiteral("Иванов"));
    // Destroys the window with the editor still open; no click or key has stored the text.
    // LoadLastOrder then reads back what the closing window saved.
    window_.reset();
    OrderRecord saved;
    LoadLastOrder(saved);
    EXPECT_EQ(Shown(saved.payerName.View()), QStringLiteral("Иванов"));
}

}  // namespace
}  // namespace pko
