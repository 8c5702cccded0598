#include "app/field_edit.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

#include "app/cp1251_validator.h"
#include "app/mistake_tint.h"
#include "form/draw_field_values.h"
#include "form/form_scale.h"
#include "form/measured_font.h"
#include "form/text_groups.h"
#include "text/qt_text.h"
#include "words/edited_text.h"

namespace pko {

// What FieldEdit asks of its edit control, whether one line or the two lines of a cell.
class EditControl {
  public:
    virtual ~EditControl() = default;

    // The text in CP1251; the lines of a cell are joined by CR LF.
    virtual std::string Cp1251Text() const = 0;
    // Shows `text` (lines joined by CR LF), the caret at its end. Undoably, as if typed over
    // the whole text, or as a fresh start.
    virtual void Show(const QString& text, bool undoably) = 0;
};

namespace {

constexpr int kFrameWidth = 1;
constexpr int kCellMargin = 1;  // the two-line edit's document margin
const QColor kRefusalColor{0xb0, 0, 0};

// What an edit control tells the FieldEdit around it.
struct EditHooks {
    std::function<void(bool forward)> tab;
    std::function<void(const QString& character)> refused;
    std::function<void()> escape;
    std::function<void()> full;  // typed text dropped for the length limit
};

bool IsEscape(const QEvent& event) {
    return event.type() == QEvent::KeyPress &&
           static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

// Tab and Shift+Tab, which would otherwise move the focus (or type a tab in a cell).
std::optional<bool> TabDirection(const QEvent& event) {
    if (event.type() != QEvent::KeyPress) return std::nullopt;
    const auto& key = static_cast<const QKeyEvent&>(event);
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return std::nullopt;
    if (key.key() == Qt::Key_Backtab) return false;
    if (key.key() == Qt::Key_Tab) return !(key.modifiers() & Qt::ShiftModifier);
    return std::nullopt;
}

// Ctrl+Z when the editor has nothing left to take back: left to the window's shortcut, which
// takes back the order's last step.
bool LeavesUndoToTheOrder(QEvent& event, bool editorCanUndo) {
    if (event.type() != QEvent::ShortcutOverride || editorCanUndo) return false;
    if (!static_cast<QKeyEvent&>(event).matches(QKeySequence::Undo)) return false;
    event.ignore();
    return true;
}

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Text a key types, as opposed to the control characters of editing keys and shortcuts.
bool IsTypedText(const QKeyEvent& event) {
    // A shortcut such as Ctrl+A may carry its letter as text.
    if (event.modifiers() & Qt::ControlModifier) return false;
    const QString text = event.text();
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (!c.isPrint() && !c.isSurrogate()) return false;
    }
    return true;
}

class OneLineEdit final : public QLineEdit, public EditControl {
  public:
    OneLineEdit(int maxLength, EditHooks hooks, QWidget* parent)
        : QLineEdit(parent), hooks_(std::move(hooks)) {
        setFrame(false);
        setMaxLength(maxLength);
        auto* validator = new Cp1251Validator(this);
        setValidator(validator);
        connect(this, &QLineEdit::inputRejected, this, [this, validator] {
            if (const QString refused = validator->TakeRefused(); !refused.isEmpty()) {
                hooks_.refused(refused);
            } else {
                hooks_.full();
            }
        });
    }

    std::string Cp1251Text() const override {
        // The validator lets in only what CP1251 holds.
        return Cp1251FromQString(text()).value_or(std::string());
    }

    void Show(const QString& text, bool undoably) override {
        if (undoably) {
            selectAll();
            insert(text);
        } else {
            setText(text);
        }
    }

  protected:
    bool event(QEvent* event) override {
        if (const auto forward = TabDirection(*event)) {
            hooks_.tab(*forward);
            return true;
        }
        if (LeavesUndoToTheOrder(*event, isUndoAvailable())) return true;
        if (event->type() == QEvent::KeyPress && IsEnter(static_cast<QKeyEvent&>(*event))) {
            hooks_.tab(true);
            return true;
        }
        if (IsEscape(*event)) {
            hooks_.escape();
            return true;
        }
        return QLineEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        QLineEdit::keyPressEvent(event);
        event->accept();
    }

  private:
    EditHooks hooks_;
};

// The two lines of a cell. QPlainTextEdit has no length limit or validator of its own, so
// it checks what is typed, pasted and composed before it gets in.
class TwoLineEdit final : public QPlainTextEdit, public EditControl {
  public:
    TwoLineEdit(int maxLength, EditHooks hooks, QWidget* parent)
        : QPlainTextEdit(parent), maxLength_(maxLength), hooks_(std::move(hooks)) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        document()->setDocumentMargin(kCellMargin);
        // The editor is as tall as both lines: scrolling could only hide the first.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
            if (value != 0) verticalScrollBar()->setValue(0);
        });
    }

    // Typing goes on where the text ends, on the first line while the second is empty.
    void Show(const QString& shown, bool undoably) override {
        QString text = shown;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (undoably) {
            QTextCursor all(document());
            all.select(QTextCursor::Document);
            all.insertText(text);
        } else {
            setPlainText(text);
        }
        moveCursor(QTextCursor::End);
        if (textCursor().block().text().isEmpty() && textCursor().blockNumber() > 0) {
            moveCursor(QTextCursor::PreviousBlock);
            moveCursor(QTextCursor::EndOfBlock);
        }
    }

    std::string Cp1251Text() const override {
        std::string text;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            if (block != document()->begin()) text += kEditorLineBreak;
            // Only CP1251 characters get in.
            text += Cp1251FromQString(block.text()).value_or(std::string());
        }
        return text;
    }

  protected:
    bool event(QEvent* event) override {
        if (const auto forward = TabDirection(*event)) {
            hooks_.tab(*forward);
            return true;
        }
        if (LeavesUndoToTheOrder(*event, document()->isUndoAvailable())) return true;
        if (IsEscape(*event)) {
            hooks_.escape();
            return true;
        }
        return QPlainTextEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        if (IsEnter(*event)) {
            StartSecondLineOrMoveOn();
            return;
        }
        if (IsTypedText(*event) && !Admits(event->text())) return;
        QPlainTextEdit::keyPressEvent(event);
        event->accept();
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) return;
        QString text = source->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (!Cp1251Holds(text)) return;
        // Like a one-line edit, a paste longer than the room left is cut to it.
        const int room = maxLength_ - (Length() - SelectedLength());
        int kept = 0;
        for (int counted = 0; kept < text.size(); ++kept) {
            counted += Weight(text[kept]);
            if (counted > room) break;
        }
        if (kept > 0) insertPlainText(text.left(kept));
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        const QString commit = event->commitString();
        if (commit.isEmpty() || Admits(commit)) {
            QPlainTextEdit::inputMethodEvent(event);
            return;
        }
        QInputMethodEvent refused(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&refused);
    }

  private:
    void StartSecondLineOrMoveOn() {
        if (textCursor().blockNumber() > 0) {
            hooks_.tab(true);
        } else if (document()->blockCount() > 1) {
            moveCursor(QTextCursor::NextBlock);
            moveCursor(QTextCursor::EndOfBlock);
        } else {
            // A plain line break whatever the modifiers: Shift+Enter would make a soft one.
            const QString lineBreak = QStringLiteral("\n");
            if (Fits(lineBreak)) {
                insertPlainText(lineBreak);
            } else {
                hooks_.full();
            }
        }
    }

    // A line break is stored as two characters.
    static int Weight(QChar c) { return c == QLatin1Char('\n') ? 2 : 1; }

    static int Length(const QString& text) {
        int length = 0;
        for (const QChar c : text) length += Weight(c);
        return length;
    }

    int Length() const {
        // characterCount() holds one separator per line, the last line's included.
        return document()->characterCount() - 1 + document()->blockCount() - 1;
    }

    int SelectedLength() const {
        QString selected = textCursor().selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        return Length(selected);
    }

    bool Fits(const QString& text) const {
        return Length() - SelectedLength() + Length(text) <= maxLength_;
    }

    bool Cp1251Holds(const QString& text) const {
        const QString refused = FirstCharacterOutsideCp1251(text);
        if (refused.isEmpty()) return true;
        hooks_.refused(refused);
        return false;
    }

    bool Admits(const QString& text) const {
        if (!Cp1251Holds(text)) return false;
        if (Fits(text)) return true;
        hooks_.full();
        return false;
    }

    int maxLength_;
    EditHooks hooks_;
};

// The face the blank's values are drawn with on the screen.
QFont EditorFont(std::int32_t weight, QWidget& device) {
    return MeasureFont(MakeTextGroupFont(TextGroup::kField, FormScale::Screen(), weight), device)
        .font;
}

// The editor rectangle stretched over the height of the field's value on the blank, and
// tall enough for its lines in `font`.
QRect CoveringRect(const CurrentField& field, const QFont& font) {
    int top = field.y;
    int bottom = field.y + field.height;
    if (const EditablePlace* place = FindEditablePlace(field.place)) {
        for (const auto shown : {std::optional(place->field), place->secondField}) {
            if (!shown) continue;
            const FieldRect value = FieldValueRect(*shown, FormScale::Screen());
            if (value == FieldRect{}) continue;
            top = std::min(top, value.top);
            bottom = std::max(bottom, value.bottom);
        }
    }
    const QFontMetrics metrics(font);
    const int lines =
        field.twoLines ? 2 * metrics.lineSpacing() + 2 * kCellMargin : metrics.height();
    bottom = std::max(bottom, top + lines + 2 * kFrameWidth);
    return {field.x, top, field.width, bottom - top};
}

QString CharactersText(int count) {
    const int lastTwo = count % 100;
    const int last = count % 10;
    const char* noun = "знаков";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) noun = "знак";
        if (last >= 2 && last <= 4) noun = "знака";
    }
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(noun));
}

}  // namespace

FieldEdit::FieldEdit(const CurrentField& field, std::int32_t textWeight, QWidget* viewport)
    : QWidget(viewport), field_(field) {
    EditHooks hooks{[this](bool forward) { emit TabPressed(forward); },
                    [this](const QString& character) { ShowRefusal(character); },
                    [this] { RestoreOpenedText(); }, [this] { ShowFull(); }};
    const int maxLength = field.textLimit - 1;
    if (field.twoLines) {
        auto* edit = new TwoLineEdit(maxLength, std::move(hooks), this);
        connect(edit, &QPlainTextEdit::textChanged, this, &FieldEdit::TextChanged);
        control_ = edit;
        edit_ = edit;
    } else {
        auto* edit = new OneLineEdit(maxLength, std::move(hooks), this);
        connect(edit, &QLineEdit::textChanged, this, &FieldEdit::TextChanged);
        control_ = edit;
        edit_ = edit;
    }
    connect(this, &FieldEdit::TextChanged, this, &FieldEdit::FollowText);
    control_->setFont(EditorFont(textWeight, *viewport));
    formRect_ = CoveringRect(field, control_->font());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    layout->addWidget(control_);
    setFocusProxy(control_);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    resize(formRect_.size());

    hint_ = new QLabel(viewport);
    hint_->setObjectName(QStringLiteral("fieldEditHint"));
    hint_->setForegroundRole(QPalette::ToolTipText);
    hint_->setBackgroundRole(QPalette::ToolTipBase);
    hint_->setAutoFillBackground(true);
    hint_->setFrameShape(QFrame::Box);
    hint_->setMargin(2);
    // Clicks go through to the form under it, as if it were not there.
    hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint_->hide();
}

// The hint is the viewport's, not this widget's: it goes with the editor.
FieldEdit::~FieldEdit() { delete hint_; }

std::string FieldEdit::Text() const { return edit_->Cp1251Text(); }

void FieldEdit::SetText(std::string_view cp1251) {
    openedText_ = cp1251;
    const QSignalBlocker quiet(control_);
    edit_->Show(QStringFromCp1251(cp1251), false);
    hint_->hide();
}

void FieldEdit::RestoreOpenedText() {
    if (Text() == openedText_) return;
    // Through the control's own editing, so Ctrl+Z takes the restoring back; its change
    // signal tells the owner.
    edit_->Show(QStringFromCp1251(openedText_), true);
}

void FieldEdit::SetMistake(const QString& mistake) {
    if (mistake == mistake_) return;
    mistake_ = mistake;
    QPalette tinted = parentWidget()->palette();
    if (!mistake.isEmpty()) tinted.setColor(QPalette::Base, kMistakeTint);
    setPalette(tinted);
    control_->setPalette(tinted);
    control_->setToolTip(mistake);
}

void FieldEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FieldEdit::moveEvent(QMoveEvent*) {
    if (hint_->isVisible()) PlaceHint();
}

void FieldEdit::hideEvent(QHideEvent*) { hint_->hide(); }

void FieldEdit::FollowText() {
    // A text at the limit says so whichever way it got there; any other change ends a hint.
    if (static_cast<int>(Text().size()) >= field_.textLimit - 1) {
        ShowFull();
    } else {
        hint_->hide();
    }
}

void FieldEdit::ShowFull() {
    ShowHint(QStringLiteral("Поле заполнено: ") + CharactersText(field_.textLimit - 1), false);
}

void FieldEdit::ShowHint(const QString& text, bool refusal) {
    hint_->setText(text);
    QPalette colours = palette();
    if (refusal) colours.setColor(QPalette::ToolTipText, kRefusalColor);
    hint_->setPalette(colours);
    hint_->adjustSize();
    PlaceHint();
    hint_->show();
    hint_->raise();
}

void FieldEdit::PlaceHint() {
    // Under the editor, or over it where the viewport ends below.
    QPoint at = geometry().bottomLeft() + QPoint(0, 1);
    if (at.y() + hint_->height() > hint_->parentWidget()->height()) {
        at.setY(y() - hint_->height());
    }
    hint_->move(at);
}

void FieldEdit::ShowRefusal(const QString& character) {
    emit CharacterRefused(character);
    ShowHint(
        QStringLiteral("Знак «%1» не вводится: такой знак на бланке не печатается.").arg(character),
        true);
}

}  // namespace pko
