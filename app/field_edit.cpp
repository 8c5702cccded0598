#include "app/field_edit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>

#include <functional>
#include <optional>

#include "app/cp1251_validator.h"
#include "app/mistake_tint.h"
#include "form/log_font.h"
#include "form/measured_font.h"
#include "text/qt_text.h"
#include "words/edited_text.h"

namespace pko {
namespace {

// The boxes of the form are 18 pixels high: a one-pixel frame leaves 16 for a line.
constexpr int kFrameWidth = 1;
constexpr int kLineHeight = 16;

// What an edit control tells the FieldEdit around it.
struct EditHooks {
    std::function<void(bool forward)> tab;
    std::function<void(const QString& character)> refused;
};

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
bool IsTypedText(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        if (!c.isPrint() && !c.isSurrogate()) return false;
    }
    return true;
}

class OneLineEdit final : public QLineEdit {
  public:
    OneLineEdit(int maxLength, EditHooks hooks, QWidget* parent)
        : QLineEdit(parent), hooks_(std::move(hooks)) {
        setFrame(false);
        setMaxLength(maxLength);
        auto* validator = new Cp1251Validator(this);
        setValidator(validator);
        // A refusal at the length limit is the limit itself, not worth a word.
        connect(this, &QLineEdit::inputRejected, this, [this, validator] {
            if (const QString refused = validator->TakeRefused(); !refused.isEmpty()) {
                hooks_.refused(refused);
            }
        });
    }

  protected:
    bool event(QEvent* event) override {
        if (const auto forward = TabDirection(*event)) {
            hooks_.tab(*forward);
            return true;
        }
        if (LeavesUndoToTheOrder(*event, isUndoAvailable())) return true;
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
class TwoLineEdit final : public QPlainTextEdit {
  public:
    TwoLineEdit(int maxLength, EditHooks hooks, QWidget* parent)
        : QPlainTextEdit(parent), maxLength_(maxLength), hooks_(std::move(hooks)) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        document()->setDocumentMargin(1);
    }

    std::string Cp1251Text() const {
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
        return QPlainTextEdit::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        event->accept();
        if (IsEnter(*event)) {
            // A plain line break whatever the modifiers: Shift+Enter would make a soft one.
            const QString lineBreak = QStringLiteral("\n");
            if (Fits(lineBreak)) insertPlainText(lineBreak);
            return;
        }
        const QString typed = event->text();
        if (IsTypedText(typed) && !Admits(typed)) return;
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

    bool Admits(const QString& text) const { return Cp1251Holds(text) && Fits(text); }

    int maxLength_;
    EditHooks hooks_;
};

QFont EditorFont(QWidget& device) {
    LogFont request;
    request.height = kLineHeight;
    request.faceName = kFormFaceName;
    return MeasureFont(request, device).font;
}

}  // namespace

FieldEdit::FieldEdit(const CurrentField& field, QWidget* viewport)
    : QWidget(viewport), field_(field) {
    EditHooks hooks{[this](bool forward) { emit TabPressed(forward); },
                    [this](const QString& character) { ShowRefusal(character); }};
    const int maxLength = field.textLimit - 1;
    if (field.twoLines) {
        auto* edit = new TwoLineEdit(maxLength, std::move(hooks), this);
        connect(edit, &QPlainTextEdit::textChanged, this, &FieldEdit::TextChanged);
        control_ = edit;
    } else {
        auto* edit = new OneLineEdit(maxLength, std::move(hooks), this);
        connect(edit, &QLineEdit::textChanged, this, &FieldEdit::TextChanged);
        control_ = edit;
    }
    control_->setFont(EditorFont(*viewport));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrameWidth, kFrameWidth, kFrameWidth, kFrameWidth);
    layout->addWidget(control_);
    setFocusProxy(control_);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    resize(field.width, field.height);
}

std::string FieldEdit::Text() const {
    if (const auto* cell = dynamic_cast<const TwoLineEdit*>(control_)) return cell->Cp1251Text();
    // The validator lets in only what CP1251 holds.
    return Cp1251FromQString(static_cast<const QLineEdit*>(control_)->text())
        .value_or(std::string());
}

void FieldEdit::SetText(std::string_view cp1251) {
    const QSignalBlocker quiet(control_);
    if (auto* cell = dynamic_cast<TwoLineEdit*>(control_)) {
        QString text = QStringFromCp1251(cp1251);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        cell->setPlainText(text);
        // Typing goes on where the text ends: on the first line while the second is empty.
        cell->moveCursor(QTextCursor::End);
        if (cell->textCursor().block().text().isEmpty()) {
            cell->moveCursor(QTextCursor::PreviousBlock);
            cell->moveCursor(QTextCursor::EndOfBlock);
        }
    } else {
        static_cast<QLineEdit*>(control_)->setText(QStringFromCp1251(cp1251));
    }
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

void FieldEdit::ShowRefusal(const QString& character) {
    emit CharacterRefused(character);
    QToolTip::showText(mapToGlobal(QPoint(0, height())),
                       QStringLiteral("Знака «%1» нет в кодировке бланка (CP1251), его нельзя "
                                      "ввести.")
                           .arg(character),
                       this);
}

}  // namespace pko
