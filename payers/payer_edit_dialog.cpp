#include "payers/payer_edit_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "payers/bank_checks.h"
#include "payers/cp866_validator.h"
#include "payers/dialog_keys.h"
#include "payers/two_answers.h"
#include "text/qt_text.h"
#include "ui_DIALOG_2.h"

namespace pko {
namespace {

constexpr int kHintColumn = 2;
// Two lines hold the longest hint; the form's own 240 pixels took three.
constexpr int kHintWidth = 330;
constexpr int kFormHintWidth = 240;
constexpr std::size_t kPhoneField = 2;

QString FullText(int most) {
    return QString("Поле заполнено: больше %1 знаков не войдёт.").arg(most);
}

QString RefusalText(const QString& character) {
    return "Знак «" + character + "» не вводится: в справочнике плательщиков такого знака нет.";
}

// What a field says while nothing else is to be said: a phone number's room is not
// obvious from its box.
QString RestingText(std::size_t k, int most) {
    return k == kPhoneField ? QString("Не больше %1 знаков.").arg(most) : QString();
}

}  // namespace

PayerEditDialog::PayerEditDialog(const PayerRecord& buffers, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PayerEditDialog>()), entered_(buffers) {
    ui_->setupUi(this);
    edits_ = {ui_->nameEdit, ui_->addressEdit,    ui_->phoneEdit,     ui_->accountEdit,
              ui_->bankEdit, ui_->bankLine2Edit,  ui_->bankLine3Edit, ui_->innEdit,
              ui_->bikEdit,  ui_->corrAccountEdit};
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        QLineEdit* edit = edits_[k];
        auto* hint = new QLabel(this);
        hint->setObjectName(edit->objectName() + "Hint");
        hint->setWordWrap(true);
        // As high as its longest text from the start: a hint never moves a row.
        const QRect longest = hint->fontMetrics().boundingRect(QRect(0, 0, kHintWidth, 1000),
                                                               Qt::TextWordWrap, RefusalText("Щ"));
        hint->setFixedSize(kHintWidth, std::max(longest.height(), edit->sizeHint().height()));
        ui_->fieldLayout->addWidget(hint, static_cast<int>(k), kHintColumn);
        hints_[k] = hint;
        // The table's buffers end in a NUL, so each takes one character less than its field.
        edit->setMaxLength(kPayerFields[k].length - 1);
        hint->setText(RestingText(k, edit->maxLength()));
        edit->setValidator(new Cp866Validator(
            [this, k](const QString& character) { ShowRefusal(k, character); }, edit));
        edit->setText(QStringFromCp1251(buffers.fields[k]));
        connect(edit, &QLineEdit::textEdited, this, [this, k] { ShowLimit(k); });
        // Typing into a full field: the character is dropped, the hint says why.
        connect(edit, &QLineEdit::inputRejected, this, [this, k] { ShowLimit(k); });
    }
    resize(width() + kHintWidth - kFormHintWidth, height());
    connect(ui_->enterButton, &QPushButton::clicked, this, &PayerEditDialog::EnterPayer);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &PayerEditDialog::CancelPayerEdit);
}

PayerEditDialog::~PayerEditDialog() = default;

// Said while typing only: a full account number is its normal state, not news at opening.
void PayerEditDialog::ShowLimit(std::size_t k) {
    const QLineEdit* edit = edits_[k];
    hints_[k]->setStyleSheet({});
    hints_[k]->setText(edit->text().size() >= edit->maxLength()
                           ? FullText(edit->maxLength())
                           : RestingText(k, edit->maxLength()));
}

void PayerEditDialog::ShowRefusal(std::size_t k, const QString& character) {
    // Called from inside the editor's change; the hint replaces the limit's text after it.
    QMetaObject::invokeMethod(
        this,
        [this, k, character] {
            hints_[k]->setStyleSheet("color: #b00000;");
            hints_[k]->setText(RefusalText(character));
        },
        Qt::QueuedConnection);
}

bool PayerEditDialog::StoreDespiteProblems(const PayerRecord& entered) {
    const std::vector<BankDetailProblem> problems = CheckBankDetails(entered);
    if (problems.empty()) return true;
    QString text = "Банк не примет эти реквизиты:\n";
    for (const BankDetailProblem& problem : problems) {
        text += "\n• " + QString::fromStdString(problem.reason);
    }
    text += "\n\nИсправить или сохранить как есть?";
    if (AskTwoWays(this, QMessageBox::Warning, "Проверка реквизитов", text, "Сохранить так",
                   "Исправить")) {
        return true;
    }
    QLineEdit* first = edits_[problems.front().field];
    first->setFocus();
    first->selectAll();
    return false;
}

void PayerEditDialog::EnterPayer() {
    PayerRecord entered;
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        // The validators let in only what CP1251 holds.
        entered.fields[k] = Cp1251FromQString(edits_[k]->text()).value_or(std::string());
    }
    if (!StoreDespiteProblems(entered)) return;
    entered_ = std::move(entered);
    done(kPayerEntered);
}

void PayerEditDialog::CancelPayerEdit() { done(kPayerEditCancelled); }

void PayerEditDialog::keyPressEvent(QKeyEvent* event) {
    if (PressFocusedButton(*this, *event)) return;
    if (!IsEnterKey(*event)) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter moves on, as in accounting forms; past the last field to "Ввести".
    const auto field = std::find(edits_.begin(), edits_.end(), focusWidget());
    if (field == edits_.end()) return;
    if (field + 1 == edits_.end()) {
        ui_->enterButton->setFocus(Qt::TabFocusReason);
    } else {
        (*(field + 1))->setFocus(Qt::TabFocusReason);
    }
}

}  // namespace pko
