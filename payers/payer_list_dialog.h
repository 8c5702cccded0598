#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QDialog>

#include "dbf/dbf_table.h"
#include "payers/payer_store.h"
#include "payers/payer_structure.h"
#include "payers/text_block.h"

class QHeaderView;
class QLabel;
class QLineEdit;
class QListView;
namespace Ui {
class PayerListDialog;
}

namespace pko {

class PayerNameModel;

// "DIALOG_VFIR1": the names of the payers (field 1 of every record, in record order) in the
// list 101 under a search line that narrows it at each keystroke to the names containing
// the typed text (any case); over the payers of a PayerStore (the payer table or the office's
// server), with "Выбор" 102, "Редак." 103, "Новый" 106, "Копия" 107, "Удал." 104 and "Отмена" 105.
// "Выбор", "Редак.", "Копия" and "Удал." act on the highlighted payer, wherever it lies in the
// table, and are disabled while none is highlighted. "Новый" starts from empty fields and "Копия"
// from the highlighted payer's; either appends only when the edit is entered. "Удал." asks
// first and highlights the next payer. A click on the list's heading shows the names in
// alphabetical order, another click in the table's; the table itself keeps its order. An
// empty table is told, with how to add a payer. The payers change through the store only.
// A payer another desk changed since the list read it is not overwritten: the edit is told
// so, shows both versions and lets the user keep the other desk's or store their own.
//
// exec() returns kPayerChosen after "Выбор" (also Enter in the list or the search line, or a
// double click) with the chosen record in `selectedPayerIndex`, kPayerListCancelled after
// "Отмена", 0 after Escape with an empty search line or the close box (Escape with text in
// it clears the search). Table failures are shown in a message; the list always shows what
// the table holds.
class PayerListDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kPayerChosen = 1;
    static constexpr int kPayerListCancelled = 4;

    // Over the payer table: `table` has it open in slot 0 (see PreparePayerTable) with a character
    // field first; both references must outlive the dialog. The list shows the first payer
    // highlighted. `names`, when given, are the names PreparePayerTable gathered for this
    // table: the list shows them without reading the table again.
    PayerListDialog(DbfTable& table, std::int32_t& selectedPayerIndex, QWidget* parent = nullptr,
                    std::optional<TextBlock> names = std::nullopt);
    // Over `store`, which must outlive the dialog; `names`, when given, are its ReadNames.
    PayerListDialog(PayerStore& store, std::int32_t& selectedPayerIndex, QWidget* parent = nullptr,
                    std::optional<TextBlock> names = std::nullopt);
    ~PayerListDialog() override;  // closes slot 0 of a table it was given

    QListView* List() const;
    QLineEdit* SearchLine() const;
    const PayerNameModel& Names() const { return *names_; }

    // The record of the highlighted payer, -1 when none is.
    std::int32_t SelectedPosition() const;
    // Highlights the shown payer of `record`; nothing when it is not shown.
    void Select(std::int32_t record);

  public slots:
    void ChoosePayer();      // 102
    void EditPayer();        // 103
    void NewPayer();         // 106
    void CopyPayer();        // 107
    void DeletePayer();      // 104
    void CancelPayerList();  // 105

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void SetUpHeading();
    void SortByName(bool byName);
    void Narrow(const QString& text);
    void SelectRow(int row);
    void UpdateButtons();
    // Runs the edit dialog on `payer`; the texts entered, or nullopt when not entered.
    std::optional<PayerRecord> Edit(const PayerRecord& payer);
    void AddPayer(const PayerRecord& start);
    void ShowProblem(const std::string& message);
    // Shows why a change failed and lists the table again, highlighting `record`.
    void ShowFailedChange(const std::string& message, std::int32_t record);
    // Another desk changed payer k: shows both versions and stores ours when the user says so
    // (asking again when a third change came in meanwhile); the list then shows the version
    // the store keeps.
    void SettleConflict(std::int32_t k, const PayerRecord& ours, const PayerRecord& theirs);

    PayerListDialog(std::unique_ptr<PayerStore> ownStore, PayerStore* store,
                    std::int32_t& selectedPayerIndex, QWidget* parent,
                    std::optional<TextBlock> names);

    std::unique_ptr<Ui::PayerListDialog> ui_;
    PayerNameModel* names_;
    QHeaderView* heading_ = nullptr;  // "Предприятие": a click sorts by name or not
    QLabel* emptyHint_ = nullptr;     // how to add a payer, while there is none
    std::unique_ptr<PayerStore> ownStore_;  // over a table the dialog was given
    PayerStore& store_;
    std::int32_t& selectedPayerIndex_;
};

}  // namespace pko
