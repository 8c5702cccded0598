#pragma once

#include <array>
#include <memory>

#include <QDialog>

#include "payers/payer_structure.h"

class QLabel;
class QLineEdit;
namespace Ui {
class PayerEditDialog;
}

namespace pko {

// "DIALOG_2": the ten fields of one payer in ten one-line editors (ids 401..410), each
// taking one character less than its field, and only what the table can hold: typographic
// quotes and dashes become plain ones as they are typed or pasted, another character the
// table lacks is dropped. Both, and a field that is full, are told in a hint beside the
// field, which never takes the focus. Enter moves to the next field, from the last to
// "Ввести"; the tab order runs through the ten fields, "Ввести", "Отменить".
//
// "Ввести" first checks the ИНН, БИК and both accounts (see CheckBankDetails); when a bank
// would reject one, a question names each problem and offers to fix it (back to the first
// such field, the dialog stays open) or to store the texts as they are. exec() returns
// kPayerEntered after "Ввести" and kPayerEditCancelled after "Отменить"; Escape and the close
// box give 0. Only kPayerEntered means the texts are to be stored.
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

    // Editor 401 + k and its hint (k 0..9).
    QLineEdit* FieldEdit(std::size_t k) const { return edits_[k]; }
    QLabel* FieldHint(std::size_t k) const { return hints_[k]; }

  public slots:
    void EnterPayer();       // 413 "Ввести"
    void CancelPayerEdit();  // 412 "Отменить"

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void ShowLimit(std::size_t k);
    void ShowRefusal(std::size_t k, const QString& character);
    bool StoreDespiteProblems(const PayerRecord& entered);

    std::unique_ptr<Ui::PayerEditDialog> ui_;
    std::array<QLineEdit*, kPayerFieldCount> edits_{};
    std::array<QLabel*, kPayerFieldCount> hints_{};
    PayerRecord entered_;
};

}  // namespace pko
