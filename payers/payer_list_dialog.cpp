#include "payers/payer_list_dialog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QStringList>

#include "payers/dialog_keys.h"
#include "payers/payer_edit_dialog.h"
#include "payers/payer_table.h"
#include "text/qt_text.h"
#include "ui_DIALOG_VFIR1.h"

namespace pko {
namespace {

constexpr int kSlot = 0;

QString Message(const std::string& utf8) { return QString::fromStdString(utf8); }

const char kWrongStructure[] =
    "Таблица плательщиков другой структуры: в ней нет десяти полей плательщика, "
    "поэтому её записи здесь не редактируются и не добавляются.";

}  // namespace

PayerListDialog::PayerListDialog(DbfTable& table, std::int32_t& selectedPayerIndex, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::PayerListDialog>()),
      table_(table),
      selectedPayerIndex_(selectedPayerIndex) {
    ui_->setupUi(this);
    connect(ui_->chooseButton, &QPushButton::clicked, this, &PayerListDialog::ChoosePayer);
    connect(ui_->editButton, &QPushButton::clicked, this, &PayerListDialog::EditPayer);
    connect(ui_->newButton, &QPushButton::clicked, this, &PayerListDialog::NewPayer);
    connect(ui_->deleteButton, &QPushButton::clicked, this, &PayerListDialog::DeletePayer);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &PayerListDialog::CancelPayerList);
    connect(ui_->payerList, &QListWidget::itemDoubleClicked, this, &PayerListDialog::ChoosePayer);
    FillList();
    Select(0);
}

PayerListDialog::~PayerListDialog() { table_.CloseTable(kSlot); }

QListWidget* PayerListDialog::List() const { return ui_->payerList; }

int PayerListDialog::SelectedPosition() const {
    const QList<QListWidgetItem*> selected = ui_->payerList->selectedItems();
    return selected.isEmpty() ? -1 : ui_->payerList->row(selected.front());
}

void PayerListDialog::FillList() {
    const std::uint32_t count = table_.Info(kSlot).recordCount;
    QStringList names;
    names.reserve(static_cast<qsizetype>(count));
    for (std::uint32_t n = 0; n < count; ++n) {
        if (auto error = table_.ReadRecord(kSlot, static_cast<std::int32_t>(n))) {
            ShowProblem(
                Message("Не удалось прочитать таблицу плательщиков " + TableMessage(*error)));
            break;
        }
        names.append(QStringFromCp1251(CurrentPayerName(table_, kSlot)));
    }
    ui_->payerList->clear();
    ui_->payerList->addItems(names);
}

void PayerListDialog::Select(int position) {
    QListWidget* list = ui_->payerList;
    if (position < 0 || position >= list->count()) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
}

void PayerListDialog::ShowProblem(const QString& message) {
    QMessageBox::warning(this, windowTitle(), message);
}

void PayerListDialog::ChoosePayer() {
    const int position = SelectedPosition();
    if (position < 0) return;
    selectedPayerIndex_ = position;
    done(kPayerChosen);
}

void PayerListDialog::CancelPayerList() { done(kPayerListCancelled); }

void PayerListDialog::EditPayer() {
    const int k = SelectedPosition();
    selectedPayerIndex_ = k;
    editOutcome_ = 0;
    if (k < 0) return;
    if (!HasPayerStructure(table_, kSlot)) {
        ShowProblem(kWrongStructure);
        return;
    }
    if (auto error = table_.ReadRecord(kSlot, k)) {
        ShowProblem(Message("Не удалось прочитать плательщика " + TableMessage(*error)));
        return;
    }
    PayerEditDialog edit(RecordToPayerBuffers(table_), this);
    if (edit.exec() == PayerEditDialog::kPayerEntered) {
        std::optional<std::string> error = PayerBuffersToRecord(table_, edit.Entered());
        if (!error) {
            if (auto written = table_.WriteRecord(kSlot, k)) error = TableMessage(*written);
        }
        if (error) {
            ShowProblem(Message("Плательщик не сохранён. " + *error));
        } else {
            editOutcome_ = PayerEditDialog::kPayerEntered;
            ui_->payerList->item(k)->setText(QStringFromCp1251(edit.Entered().fields[0]));
        }
    }
    Select(k);
}

void PayerListDialog::NewPayer() {
    if (!HasPayerStructure(table_, kSlot)) {
        ShowProblem(kWrongStructure);
        return;
    }
    // The new payer starts as a copy of the current record: the last one listed, or the one
    // edited last.
    const std::uint32_t count = table_.Info(kSlot).recordCount;
    TableResult error = table_.WriteRecord(kSlot, static_cast<std::int32_t>(count));
    if (!error) {
        table_.SetRecordCount(kSlot, count + 1);
        error = table_.UpdateHeader(kSlot);
        if (error) {
            table_.SetRecordCount(kSlot, count);
            static_cast<void>(table_.UpdateHeader(kSlot));
        }
    }
    if (error) {
        ShowProblem(Message("Не удалось добавить плательщика " + TableMessage(*error)));
        return;
    }
    ui_->payerList->addItem(QStringFromCp1251(CurrentPayerName(table_, kSlot)));
    Select(ui_->payerList->count() - 1);
    EditPayer();
    if (editOutcome_ != PayerEditDialog::kPayerEntered) DeletePayer();
}

void PayerListDialog::DeletePayer() {
    const int k = SelectedPosition();
    selectedPayerIndex_ = k;
    if (k < 0) return;
    if (auto error = table_.DeleteRecords(kSlot, k, 1)) {
        ShowProblem(Message("Не удалось удалить плательщика " + TableMessage(*error)));
        FillList();
        Select(k);
        return;
    }
    delete ui_->payerList->takeItem(k);
    Select(k - 1);
}

void PayerListDialog::keyPressEvent(QKeyEvent* event) {
    if (PressFocusedButton(*this, *event)) return;
    if (IsEnterKey(*event)) {
        ChoosePayer();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace pko
