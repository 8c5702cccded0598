/*
 * Runs the choice of a payer from a modal list and puts the chosen name into the order. Two entry
 * points differ in where the payers come from: one locks and prepares the local table, the other
 * reads the names from the office server. Both then pass their store and the names to
 * ChooseFromStore, which shows the list and reads the choice back through SelectedPayerIndex(). A
 * failure on the way is shown in a message box and returns an outcome with orderChanged false.
 */
#include "payers/payer_command.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>

#include "payers/office_payer_store.h"
#include "payers/payer_choice.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_table.h"
#include "payers/table_payer_store.h"

namespace pko {
namespace {

void ShowProblem(QWidget* parent, const std::string& message) {
    QMessageBox::warning(parent, "Выбор плательщика", QString::fromStdString(message));
}

// With room for 42 characters, a name of 60 written short as 50 gives both parts, "из 50 знаков
// вошли первые 42"; written short as 40 it gives only the first, as nothing was cut.
QString ShortenedNameNotice(const PutPayerName& put) {
    if (put.nameLength <= kOrderPayerNameLength) return {};
    const QString start = "Имя плательщика длиннее поля «Принято от»: ";
    const QString cut =
        QString("из %1 знаков вошли первые %2.").arg(put.shortLength).arg(kOrderPayerNameLength);
    if (put.shortLength == put.nameLength) return start + cut;
    const QString brief = "форма собственности записана сокращённо";
    if (put.shortLength <= kOrderPayerNameLength) return start + brief + ".";
    return start + brief + ", и " + cut;
}

}  // namespace

PayerCommandOutcome PayerCommand(QWidget* parent, OrderRecord& order) {
    // Held while the list is open, so another window cannot change the table under it, nor
    // this one under another's.
    DirectoryLock lock;
    if (auto error = LockPayerTable(lock)) {
        ShowProblem(parent, *error);
        return {};
    }
    // Declared after the lock, so destroyed before it on every return.
    DbfTable table;
    std::optional<TextBlock> names;
    std::string notice;
    const auto accept = [](const DbfTable& opened) -> PayerResult {
        if (CanListPayers(opened, 0)) return {};
        return "Таблица плательщиков «" + std::string(kPayerTableName) +
               "» другой структуры: её первое поле не текстовое.";
    };
    PrepareOptions options;
    options.names = &names;
    options.accept = accept;
    options.notice = &notice;
    if (auto error = PreparePayerTable(table, options)) {
        ShowProblem(parent, *error);
        return {};
    }
    TablePayerStore store(table);
    return ChooseFromStore(parent, store, std::move(names), notice, order);
}

PayerCommandOutcome OfficePayerCommand(QWidget* parent, OfficeLink& link, OrderRecord& order) {
    OfficePayerStore store(link);
    // Read before the list opens: a server away is told once, not over an empty list.
    TextBlock names;
    // This listing also fixes which payer each index means to the store, so the same store must
    // serve the list and ReadName.
    if (auto error = store.ReadNames(names)) {
        ShowProblem(parent, *error);
        return {};
    }
    return ChooseFromStore(parent, store, std::move(names), {}, order);
}

PayerCommandOutcome ChooseFromStore(QWidget* parent, PayerStore& store,
                                    std::optional<TextBlock> names, const std::string& notice,
                                    OrderRecord& order) {
    int result = 0;
    {
        PayerListDialog dialog(store, SelectedPayerIndex(), parent, std::move(names));
        // Over the list, once it shows: what was cut and where its copy is.
        if (!notice.empty()) {
            // The zero timer fires only once exec() runs the event loop; exec() blocks, so both
            // captured references outlive the call.
            QTimer::singleShot(0, &dialog, [&dialog, &notice] { ShowProblem(&dialog, notice); });
        }
        result = dialog.exec();
    }
    if (result != PayerListDialog::kPayerChosen) return {};
    std::string name;
    // Read before the order is touched, so a failure leaves it as it was.
    if (auto error = store.ReadName(SelectedPayerIndex(), name)) {
        ShowProblem(parent, *error);
        return {};
    }
    return {true, ShortenedNameNotice(PutPayerIntoOrder(order, name))};
}

}  // namespace pko
