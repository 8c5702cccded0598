#include "payers/payer_edit_dialog.h"

#include <QKeyEvent>
#include <QMessageBox>

#include "payers/cp866_validator.h"
#include "payers/dialog_keys.h"
#include "text/qt_text.h"
#include "ui_DIALOG_2.h"

namespace pko {

PayerEditDialog::PayerEditDialog(const PayerRecord& buffers, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PayerEditDialog>()), entered_(buffers) {
    ui_->setupUi(this);
    edits_ = {ui_->nameEdit, ui_->addressEdit,    ui_->phoneEdit,     ui_->accountEdit,
              ui_->bankEdit, ui_->bankLine2Edit,  ui_->bankLine3Edit, ui_->innEdit,
              ui_->bikEdit,  ui_->corrAccountEdit};
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        QLineEdit* edit = edits_[k];
        // The table's buffers end in a NUL, so each takes one character less than its field.
        edit->setMaxLength(kPayerFields[k].length - 1);
        auto* validator = new Cp866Validator(edit);
        edit->setValidator(validator);
        edit->setText(QStringFromCp1251(buffers.fields[k]));
        connect(edit, &QLineEdit::inputRejected, this,
                [this, validator] { ShowRefusal(*validator); });
    }
    connect(ui_->enterButton, &QPushButton::clicked, this, &PayerEditDialog::EnterPayer);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &PayerEditDialog::CancelPayerEdit);
}

PayerEditDialog::~PayerEditDialog() = default;

void PayerEditDialog::EnterPayer() {
    PayerRecord entered;
    for (std::size_t k = 0; k < edits_.size(); ++k) {
        // The validators let in only what CP1251 holds.
        entered.fields[k] = Cp1251FromQString(edits_[k]->text()).value_or(std::string());
    }
    entered_ = std::move(entered);
    done(kPayerEntered);
}

void PayerEditDialog::CancelPayerEdit() { done(kPayerEditCancelled); }

void PayerEditDialog::keyPressEvent(QKeyEvent* event) {
    if (PressFocusedButton(*this, *event) || IsEnterKey(*event)) return;
    QDialog::keyPressEvent(event);
}

void PayerEditDialog::ShowRefusal(Cp866Validator& validator) {
    // Typing past the field's length is refused too, silently: that is the limit, not a fault.
    if (validator.Refused().isEmpty()) return;
    const QString refused = validator.Refused();
    validator.ForgetRefused();
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                "Знака «" + refused +
                                    "» нет в кодировке таблицы плательщиков (CP866), "
                                    "его нельзя ввести.",
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace pko
