// The commands of OrderWindow that change the order as steps that can be taken back: a new
// order, undo and redo, VAT, the recent orders and the journal, and the marks of values that
// cannot be right.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QUndoStack>

#include "app/field_edit.h"
#include "app/form_view.h"
#include "app/office_desk.h"
#include "app/order_questions.h"
#include "app/order_selection.h"
#include "app/order_window.h"
#include "app/print_commands.h"
#include "app/vat_rate_dialog.h"
#include "journal/journal_dialog.h"
#include "journal/order_journal.h"
#include "office/office_register.h"
#include "order/form_place.h"
#include "order/order_files.h"
#include "text/qt_text.h"
#include "words/next_order.h"
#include "words/receipt_sync.h"
#include "words/typed_amount.h"
#include "words/typed_mistakes.h"
#include "words/vat_text.h"

namespace pko {
namespace {

QString FileName(const std::filesystem::path& file) { return QFile::decodeName(file.c_str()); }

// Whether `a` and `b` hold the same typed values: the copies derived from them do not count,
// since opening an editor may derive them anew.
bool SameTypedFields(const OrderRecord& a, const OrderRecord& b) {
    for (const EditablePlace& place : EditablePlaces()) {
        if (a.FieldText(place.field) != b.FieldText(place.field)) return false;
        if (place.secondField &&
            a.FieldText(*place.secondField) != b.FieldText(*place.secondField)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void OrderWindow::TakeStep(const QString& text) {
    history_.Record(text, lastStep_, record_);
    lastStep_ = record_;
}

void OrderWindow::ReplaceOrder(const OrderRecord& order) {
    record_ = order;
    lastStep_ = order;
    ShowRecordInEditor();
    RepaintForm();
}

bool OrderWindow::MayReplaceOrder() {
    StoreEditorText();
    // An empty order loses nothing.
    if (SameTypedFields(record_, unchangedOrder_) || SameTypedFields(record_, OrderRecord())) {
        return true;
    }
    switch (AskToSaveOrder(this, record_)) {
        case SaveAnswer::kSave:
            return SaveToFile();
        case SaveAnswer::kDiscard:
            return true;
        case SaveAnswer::kCancel:
            break;
    }
    return false;
}

void OrderWindow::NewOrder() {
    if (!MayReplaceOrder()) return;
    const CalendarDate today = today_();
    const HighestNumber highest = orderFiles_.Register().HighestNumberOfYear(record_, today.year);
    // Without the register's answer the order on the screen gives the number; the cashier is
    // told, since another desk may hold it already.
    if (highest.failure) ShowWarning(this, QString::fromStdString(*highest.failure));
    record_ = NextOrder(record_, today, highest.number);
    KeepAsUnchanged();
    orderFiles_.ForgetLastFile();
    ShowRecordInEditor();
    TakeStep(QStringLiteral("Новый ордер"));
    RepaintForm();
}

void OrderWindow::Undo() {
    // What is typed in the open editor is the last step.
    StoreEditorText();
    history_.Stack().undo();
}

void OrderWindow::Redo() {
    StoreEditorText();
    history_.Stack().redo();
}

void OrderWindow::FillVat() {
    StoreEditorText();
    // The amount is checked before the rate is asked for: a rate chosen for nothing is lost.
    const std::string_view amount = record_.amountText.View();
    if (!TypedAmountInKopecks(amount)) {
        ShowWarning(this, amount.empty()
                              ? QStringLiteral("Сумма не заполнена: НДС считается от суммы.")
                              : QStringLiteral("Сумму «%1» не прочитать как рубли и копейки: НДС "
                                               "не посчитан. Исправьте сумму и повторите.")
                                    .arg(QStringFromCp1251(amount)));
        return;
    }
    // The rates of the order's day; today's for an order without a date that is right.
    const std::optional<CalendarDate> date = ParseTypedDate(record_.docDate.View());
    const CalendarDate day = date && !DateMistake(record_.docDate.View()) ? *date : today_();
    const std::optional<VatRate> rate = AskVatRate(this, VatRatesOn(day));
    if (!rate) return;
    const std::string text = *VatText(amount, *rate);
    record_.including = text;
    pko::SyncReceipt(record_, FormPlace::kIncluding, text);
    ShowRecordInEditor();
    TakeStep(QStringLiteral("НДС"));
    RepaintForm();
}

void OrderWindow::OpenOrderFile(const std::filesystem::path& file) {
    if (!MayReplaceOrder()) return;
    const QString name = FileName(file);
    if (auto opened = orderFiles_.OpenFile(this, name)) {
        record_ = *opened;
        KeepAsUnchanged();
        ShowRecordInEditor();
        TakeStep(QStringLiteral("Открыть"));
        RememberOrderFile(name);
    }
    view_->setFocus();
    RepaintForm();
}

void OrderWindow::ShowJournal() {
    if (office_) {
        ShowRegisterJournal();
        return;
    }
    // The selections print and export as the window's own order does: its printer, its
    // appearance, the page layout chosen.
    JournalDialog::SelectionActions actions;
    actions.print = [this](QWidget* parent, const std::vector<std::filesystem::path>& files) {
        PrintOrderSelection(parent, Printer(), formAppearance_, pageLayout_, files);
    };
    actions.exportPdf = [this](QWidget* parent, const std::vector<std::filesystem::path>& files) {
        ExportOrderSelectionPdf(parent, formAppearance_, pageLayout_, files, lastExportFolder_);
    };
    if (const auto file = RunOrderJournal(this, kOrderFolderName, std::move(actions))) {
        OpenOrderFile(*file);
    }
}

void OrderWindow::ShowRegisterJournal() {
    std::optional<OrderJournal> journal = office_->ReadJournal(this);
    if (!journal) return;
    JournalDialog::SelectionActions actions;
    actions.printRecorded = [this](QWidget* parent, const std::vector<std::int64_t>& ids) {
        PrintOrderSelection(parent, Printer(), formAppearance_, pageLayout_,
                            office_->ReadOrders(ids));
    };
    actions.exportRecordedPdf = [this](QWidget* parent, const std::vector<std::int64_t>& ids) {
        ExportOrderSelectionPdf(parent, formAppearance_, pageLayout_, office_->ReadOrders(ids),
                                lastExportFolder_);
    };
    JournalDialog dialog(std::move(*journal), this, {}, std::move(actions));
    if (dialog.exec() != QDialog::Accepted) return;
    const OrderJournal& shown = dialog.Journal();
    const std::size_t row = dialog.ChosenRow();
    // This desk's own file, when it still holds that order: saving it again replaces its
    // record. Another machine's path may name a file of another order here, even one of the
    // same number and date in another organisation.
    const std::filesystem::path file = shown.File(row);
    OrderRecord local;
    if (file.is_absolute() && !ReadOrderFile(file, local) &&
        local.docNumber.View() == shown.Text(row, JournalText::kNumber) &&
        local.docDate.View() == shown.Text(row, JournalText::kDate) &&
        OrderOrganisation(local) == shown.Organisation(row)) {
        OpenOrderFile(file);
        return;
    }
    if (!MayReplaceOrder()) return;
    const std::optional<OrderRecord> recorded = office_->ReadOrder(this, shown.RegisterId(row));
    if (!recorded) return;
    record_ = *recorded;
    KeepAsUnchanged();
    orderFiles_.ForgetLastFile();
    ShowRecordInEditor();
    TakeStep(QStringLiteral("Открыть"));
    view_->setFocus();
    RepaintForm();
}

void OrderWindow::RememberOrderFile(const QString& file) {
    recent_.Remember(QFile::encodeName(file).toStdString());
    // Losing the list is not worth a message: the orders themselves are safe.
    static_cast<void>(SaveRecentOrders(recent_, recentFile_));
}

void OrderWindow::RebuildRecentMenu() {
    recentMenu_->clear();
    if (recent_.Files().empty()) {
        recentMenu_->addAction(QStringLiteral("(пусто)"))->setEnabled(false);
        return;
    }
    int number = 0;
    for (const std::filesystem::path& file : recent_.Files()) {
        const QString name = FileName(file);
        QAction* action = recentMenu_->addAction(
            QStringLiteral("&%1 %2").arg(++number).arg(QFileInfo(name).fileName()));
        action->setToolTip(name);
        connect(action, &QAction::triggered, this, [this, file, name] {
            if (!QFileInfo(name).isFile()) {
                recent_.Forget(file);
                static_cast<void>(SaveRecentOrders(recent_, recentFile_));
                ShowWarning(this, QStringLiteral("Файла ордера «%1» больше нет; он убран из "
                                                 "списка последних ордеров.")
                                      .arg(name));
                return;
            }
            OpenOrderFile(file);
        });
    }
}

void OrderWindow::UpdateMistakeMarks() {
    const auto shown = [this](int place, std::string_view stored) {
        return editor_ && current_.place == place ? editor_->Text() : std::string(stored);
    };
    std::vector<FormView::MistakeMark> marks;
    const struct {
        int place;
        std::optional<std::string_view> mistake;
    } checks[] = {
        {FormPlace::kDocDate, DateMistake(shown(FormPlace::kDocDate, record_.docDate.View()))},
        {FormPlace::kAmountText,
         AmountMistake(shown(FormPlace::kAmountText, record_.amountText.View()))},
    };
    for (const auto& check : checks) {
        const QString mistake =
            check.mistake ? QString::fromUtf8(check.mistake->data(),
                                              static_cast<qsizetype>(check.mistake->size()))
                          : QString();
        if (editor_ && current_.place == check.place) editor_->SetMistake(mistake);
        if (mistake.isEmpty()) continue;
        const FieldRect box = FieldPlaceRect(check.place);
        marks.push_back(
            {QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)), mistake});
    }
    view_->SetMistakeMarks(std::move(marks));
}

}  // namespace pko
