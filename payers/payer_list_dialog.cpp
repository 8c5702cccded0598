/*
 * Runs the payer list: searching, sorting, choosing, and changing payers through a PayerStore. The
 * name model maps the rows on view to record numbers, and the two differ as soon as a search or a
 * sort is on, so the handlers carry record numbers and turn them into rows only to highlight. Each
 * change goes to the store first and reaches the model only once the store has accepted it; after
 * a failure the model is filled again from the store. Highlighting goes through SelectRow, which
 * also brings the buttons and the empty-table hint up to date.
 */
#include "payers/payer_list_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "payers/dialog_keys.h"
#include "payers/payer_edit_dialog.h"
#include "payers/payer_name_model.h"
#include "payers/payer_versions.h"
#include "payers/table_payer_store.h"
#include "payers/two_answers.h"
#include "text/code_pages.h"
#include "ui_DIALOG_VFIR1.h"

namespace pko {
namespace {

// Home and End are left out, so in the search line they still move the text cursor.
bool IsListMove(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

PayerListDialog::PayerListDialog(DbfTable& table, std::int32_t& selectedPayerIndex, QWidget* parent,
                                 std::optional<TextBlock> names)
    : PayerListDialog(std::make_unique<TablePayerStore>(table), nullptr, selectedPayerIndex, parent,
                      std::move(names)) {}

PayerListDialog::PayerListDialog(PayerStore& store, std::int32_t& selectedPayerIndex,
                                 QWidget* parent, std::optional<TextBlock> names)
    : PayerListDialog(nullptr, &store, selectedPayerIndex, parent, std::move(names)) {}

// Both public constructors end here, passing either a store to own or one to borrow, the other
// being null. The reference store_ is bound through ownStore_, so ownStore_ must stay declared
// before store_ in the class.
PayerListDialog::PayerListDialog(std::unique_ptr<PayerStore> ownStore, PayerStore* store,
                                 std::int32_t& selectedPayerIndex, QWidget* parent,
                                 std::optional<TextBlock> names)
    : QDialog(parent),
      ui_(std::make_unique<Ui::PayerListDialog>()),
      names_(new PayerNameModel(this)),
      ownStore_(std::move(ownStore)),
      store_(store != nullptr ? *store : *ownStore_),
      selectedPayerIndex_(selectedPayerIndex) {
    ui_->setupUi(this);
    // The model comes first: setting it gives the list a new selection model, the one connected
    // below, and SetUpHeading uses the same model for the heading.
    ui_->payerList->setModel(names_);
    SetUpHeading();
    emptyHint_ = new QLabel(
        QStringLiteral("Плательщиков пока нет: «Новый» добавляет первого, а из файла CSV их "
                       "загружает «pko --payers-import»."),
        this);
    emptyHint_->setObjectName(QStringLiteral("emptyHint"));
    emptyHint_->setWordWrap(true);
    // Placed right below the box that SetUpHeading has just put around the heading and the list,
    // so that call has to come earlier.
    ui_->dialogLayout->insertWidget(ui_->dialogLayout->indexOf(heading_->parentWidget()) + 1,
                                    emptyHint_);
    connect(ui_->chooseButton, &QPushButton::clicked, this, &PayerListDialog::ChoosePayer);
    connect(ui_->editButton, &QPushButton::clicked, this, &PayerListDialog::EditPayer);
    connect(ui_->newButton, &QPushButton::clicked, this, &PayerListDialog::NewPayer);
    connect(ui_->copyButton, &QPushButton::clicked, this, &PayerListDialog::CopyPayer);
    connect(ui_->deleteButton, &QPushButton::clicked, this, &PayerListDialog::DeletePayer);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &PayerListDialog::CancelPayerList);
    connect(ui_->payerList, &QListView::doubleClicked, this, &PayerListDialog::ChoosePayer);
    connect(ui_->searchLine, &QLineEdit::textChanged, this, &PayerListDialog::Narrow);
    connect(ui_->payerList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PayerListDialog::UpdateButtons);
    std::string problem;
    // Names passed in save a read of the store. If reading fails, the dialog still opens, after a
    // message.
    if (names) {
        names_->Show(std::move(*names));
    } else if (!names_->Fill(store_, problem)) {
        ShowProblem(problem);
    }
    // Needs emptyHint_ and the names in place, since it ends in UpdateButtons.
    SelectRow(0);
    ui_->searchLine->setFocus();
}

void PayerListDialog::SetUpHeading() {
    // The heading sits right on top of the list, as a table's would.
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    heading_ = new QHeaderView(Qt::Horizontal, box);
    heading_->setObjectName(QStringLiteral("payerHeading"));
    heading_->setModel(names_);
    heading_->setSectionResizeMode(QHeaderView::Stretch);
    heading_->setFixedHeight(heading_->sizeHint().height());
    heading_->setSectionsClickable(true);
    heading_->setSortIndicator(0, Qt::AscendingOrder);
    heading_->setSortIndicatorShown(false);
    heading_->setToolTip(QStringLiteral("Щелчок: по названию или в порядке таблицы"));
    // The list's position is noted before it is taken out, so the box holding heading and list
    // lands in the same spot of the layout, with stretch 1 to take the spare height.
    const int at = ui_->dialogLayout->indexOf(ui_->payerList);
    ui_->dialogLayout->removeWidget(ui_->payerList);
    column->addWidget(heading_);
    column->addWidget(ui_->payerList);
    ui_->dialogLayout->insertWidget(at, box, 1);
    connect(heading_, &QHeaderView::sectionClicked, this,
            [this] { SortByName(!names_->SortedByName()); });
}

// The highlighted payer is remembered by record number because its row changes with the order.
void PayerListDialog::SortByName(bool byName) {
    const std::int32_t record = SelectedPosition();
    names_->SortByName(byName);
    heading_->setSortIndicatorShown(byName);
    Select(record);
}

// The table's store closes its slot as it ends.
PayerListDialog::~PayerListDialog() = default;

QListView* PayerListDialog::List() const { return ui_->payerList; }

QLineEdit* PayerListDialog::SearchLine() const { return ui_->searchLine; }

// Returns a record number, not a row: with a search on, row 0 may well be record 7.
std::int32_t PayerListDialog::SelectedPosition() const {
    const QModelIndexList selected = ui_->payerList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : names_->RecordAt(selected.front().row());
}

void PayerListDialog::Select(std::int32_t record) { SelectRow(names_->RowOf(record)); }

// A row outside the list, such as -1 or any row of an empty list, clears the highlight.
void PayerListDialog::SelectRow(int row) {
    QListView* list = ui_->payerList;
    if (row < 0 || row >= names_->rowCount()) {
        list->selectionModel()->clear();
    } else {
        const QModelIndex index = names_->index(row);
        list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(index);
    }
    // Called directly because the selection model sends no signal when the selection stays the
    // same. Opening on an empty table is such a case, and the hint and the buttons must still be
    // set.
    UpdateButtons();
}

void PayerListDialog::UpdateButtons() {
    // Counts the records, not the rows on view, so a search without matches does not bring up the
    // hint.
    emptyHint_->setVisible(names_->RecordCount() == 0);
    const bool selected = SelectedPosition() >= 0;
    for (QPushButton* button :
         {ui_->chooseButton, ui_->editButton, ui_->copyButton, ui_->deleteButton}) {
        button->setEnabled(selected);
    }
}

void PayerListDialog::Narrow(const QString& text) {
    names_->SetSearch(text);
    // Highlights the first match, so Enter in the search line chooses it at once.
    SelectRow(0);
}

void PayerListDialog::ShowProblem(const std::string& message) {
    QMessageBox::warning(this, windowTitle(), QString::fromStdString(message));
}

// The caller passes a record number because Fill may change the rows.
void PayerListDialog::ShowFailedChange(const std::string& message, std::int32_t record) {
    ShowProblem(message);
    // A change that failed half-way may have left the table otherwise than the list shows.
    std::string problem;
    if (!names_->Fill(store_, problem)) ShowProblem(problem);
    Select(record);
}

void PayerListDialog::SettleConflict(std::int32_t k, const PayerRecord& ours,
                                     const PayerRecord& theirs) {
    const QString text = "Плательщика «" + names_->Name(k) +
                         "» изменили на другой кассе, пока он был открыт здесь. Ничего не "
                         "записано.\n\n" +
                         QString::fromStdString(PayerVersionsText(ours, theirs)) +
                         "\n\nЗаписать ваш вариант вместо изменённого или оставить тот?";
    if (!AskTwoWays(this, QMessageBox::Warning, windowTitle(), text, "Записать ваш",
                    "Оставить тот")) {
        // Their version is already stored, so only the list's name needs updating. Record texts
        // are CP1251 while the model keeps CP866, hence the conversion.
        names_->SetName(k, AnsiToOemText(theirs.fields[0]).text);
        return;
    }
    // The store now holds their version as the one read: this write replaces it knowingly,
    // and meets a conflict again only when a third change came in meanwhile.
    const PayerWrite again = store_.Write(k, ours);
    // Starts over with the newest foreign version, so the user decides on what the store holds now
    // and not on the version shown before.
    if (again.theirs) return SettleConflict(k, ours, *again.theirs);
    if (again.failure) return ShowFailedChange(*again.failure, k);
    names_->SetName(k, store_.StoredName());
}

void PayerListDialog::ChoosePayer() {
    const std::int32_t record = SelectedPosition();
    // With nothing highlighted the dialog stays open and the caller's index keeps its value.
    if (record < 0) return;
    selectedPayerIndex_ = record;
    done(kPayerChosen);
}

void PayerListDialog::CancelPayerList() { done(kPayerListCancelled); }

std::optional<PayerRecord> PayerListDialog::Edit(const PayerRecord& payer) {
    PayerEditDialog edit(payer, this);
    if (edit.exec() != PayerEditDialog::kPayerEntered) return std::nullopt;
    return edit.Entered();
}

void PayerListDialog::EditPayer() {
    const std::int32_t k = SelectedPosition();
    // The caller's index follows the highlight here too, becoming -1 when there is none, so its
    // value alone does not tell that a payer was chosen; the result of exec() does.
    selectedPayerIndex_ = k;
    if (k < 0) return;
    // Asked before the editor opens, so the user does not type texts that could not be stored.
    if (auto error = store_.RequireChangeable()) return ShowProblem(*error);
    PayerRecord payer;
    if (auto error = store_.Read(k, payer)) return ShowProblem(*error);
    if (const std::optional<PayerRecord> entered = Edit(payer)) {
        const PayerWrite written = store_.Write(k, *entered);
        // A conflict is looked at before a failure, since it is settled by asking the user and not
        // by a plain error message.
        if (written.theirs) {
            SettleConflict(k, *entered, *written.theirs);
        } else if (written.failure) {
            return ShowFailedChange(*written.failure, k);
        } else {
            names_->SetName(k, store_.StoredName());
        }
    }
    // The edited payer stays in view even when its new name no longer matches the search.
    if (names_->RowOf(k) < 0) ui_->searchLine->clear();
    // Must follow the clearing of the search: clear() runs Narrow at once, which highlights row 0.
    Select(k);
}

void PayerListDialog::AddPayer(const PayerRecord& start) {
    if (auto error = store_.RequireChangeable()) return ShowProblem(*error);
    const std::optional<PayerRecord> entered = Edit(start);
    if (!entered) return;
    // Taken before the append: records are numbered from 0, so with 12 payers the new one becomes
    // record 12.
    const std::int32_t added = names_->RecordCount();
    if (auto error = store_.Append(*entered)) {
        return ShowFailedChange(*error, SelectedPosition());
    }
    names_->AppendName(store_.StoredName());
    if (names_->RowOf(added) < 0) ui_->searchLine->clear();
    // Comes last for the same reason as in EditPayer: clearing the search moves the highlight to
    // row 0.
    Select(added);
}

void PayerListDialog::NewPayer() { AddPayer(PayerRecord{}); }

// Only reads here; AddPayer checks that the store can be changed and appends once the edit is
// entered.
void PayerListDialog::CopyPayer() {
    const std::int32_t k = SelectedPosition();
    if (k < 0) return;
    PayerRecord payer;
    if (auto error = store_.Read(k, payer)) return ShowProblem(*error);
    AddPayer(payer);
}

void PayerListDialog::DeletePayer() {
    const std::int32_t k = SelectedPosition();
    selectedPayerIndex_ = k;
    if (k < 0) return;
    if (!AskTwoWays(this, QMessageBox::Question, windowTitle(),
                    "Удалить плательщика «" + names_->Name(k) + "»?", "Да", "Нет")) {
        return;
    }

    // The row is noted while the payer is still in the model. Of five rows, deleting row 1
    // highlights row 1 again and deleting row 4 highlights row 3; deleting the only row gives -1,
    // which clears the highlight.
    const int row = names_->RowOf(k);
    if (auto error = store_.Delete(k)) return ShowFailedChange(*error, k);
    names_->RemoveRecord(k);
    // The entry that took the deleted one's place, the one before after deleting the last.
    SelectRow(row < names_->rowCount() ? row : row - 1);
}

void PayerListDialog::keyPressEvent(QKeyEvent* event) {
    // The focused button comes before the Enter rule below; otherwise Enter on a button such as
    // "Копия" would choose the payer instead.
    if (PressFocusedButton(*this, *event)) return;
    if (IsEnterKey(*event)) {
        ChoosePayer();
        return;
    }
    // The first Escape empties the search; with the line empty, Escape falls through to QDialog,
    // which closes the dialog with 0.
    if (event->key() == Qt::Key_Escape && !ui_->searchLine->text().isEmpty()) {
        ui_->searchLine->clear();
        return;
    }
    if (focusWidget() == ui_->searchLine && IsListMove(*event)) {
        // The list gets the key while the focus stays in the search line, so the user can go on
        // typing after moving the highlight.
        QApplication::sendEvent(ui_->payerList, event);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace pko
