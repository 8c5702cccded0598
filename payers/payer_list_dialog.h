#pragma once

#include <cstdint>
#include <memory>

#include <QDialog>

#include "dbf/dbf_table.h"

class QListWidget;
namespace Ui {
class PayerListDialog;
}

namespace pko {

// "DIALOG_VFIR1": the names of the payers (field 1 of every record, in record order) in the
// list 101, over the payer table open in slot 0 of `table`, with "Выбор" 102, "Редак." 103,
// "Новый" 106, "Удал." 104 and "Отмена" 105. List positions are record numbers.
//
// exec() returns kPayerChosen after "Выбор" (also Enter in the list or a double click) with
// the chosen position in `selectedPayerIndex`, kPayerListCancelled after "Отмена", 0 after
// Escape or the close box. "Выбор" with nothing selected does nothing. Table failures are
// shown in a message; the list always shows what the table holds.
class PayerListDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kPayerChosen = 1;
    static constexpr int kPayerListCancelled = 4;

    // `table` has the payer table open in slot 0 (see PreparePayerTable) with a character
    // field first; both references must outlive the dialog. The list shows position 0
    // selected.
    PayerListDialog(DbfTable& table, std::int32_t& selectedPayerIndex, QWidget* parent = nullptr);
    ~PayerListDialog() override;  // closes slot 0

    QListWidget* List() const;

    // The selected position, -1 when nothing is selected.
    int SelectedPosition() const;

  public slots:
    void ChoosePayer();      // 102
    void EditPayer();        // 103
    void NewPayer();         // 106
    void DeletePayer();      // 104
    void CancelPayerList();  // 105

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void FillList();
    void Select(int position);
    void ShowProblem(const QString& message);

    std::unique_ptr<Ui::PayerListDialog> ui_;
    DbfTable& table_;
    std::int32_t& selectedPayerIndex_;
    int editOutcome_ = 0;  // of the last "Редак.": 0, or kPayerEntered when it was entered
};

}  // namespace pko
