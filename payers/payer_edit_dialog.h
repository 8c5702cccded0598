#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "payers/payer_structure.h"

class QLineEdit;
namespace Ui {
class PayerEditDialog;
}

namespace pko {

class Cp866Validator;

// "DIALOG_2": the ten fields of one payer in ten one-line editors (ids 401..410), each
// taking one character less than its field, and only characters the table can hold; a
// refused character is named in a message. exec() returns kPayerEntered after "Ввести" and
// kPayerEditCancelled after "Отменить"; Escape and the close box give 0, and Enter presses
// only a focused button. Only kPayerEntered means the texts are to be stored.
class PayerEditDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kPayerEntered = 411;
    static constexpr int kPayerEditCancelled = 412;

    // `buffers`: the texts to show, CP1251.
    explicit PayerEditDialog(const PayerRecord& buffers, QWidget* parent = nullptr);
    ~PayerEditDialog() override;

    // The texts as "Ввести" read them, CP1251; the shown texts until then.
    const PayerRecord& Entered() const { return entered_; }

    // Editor 401 + k (k 0..9).
    QLineEdit* FieldEdit(std::size_t k) const { return edits_[k]; }

  public slots:
    void EnterPayer();       // 413 "Ввести"
    void CancelPayerEdit();  // 412 "Отменить"

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowRefusal(Cp866Validator& validator);

    std::unique_ptr<Ui::PayerEditDialog> ui_;
    std::array<QLineEdit*, kPayerFieldCount> edits_{};
    PayerRecord entered_;
};

}  // namespace pko
