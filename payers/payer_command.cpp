#include "payers/payer_command.h"

#include <QMessageBox>
#include <QString>

#include "payers/payer_choice.h"
#include "payers/payer_list_dialog.h"
#include "payers/payer_table.h"

namespace pko {
namespace {

void ShowProblem(QWidget* parent, const std::string& message) {
    QMessageBox::warning(parent, "Выбор плательщика", QString::fromStdString(message));
}

QString ShortenedNameNotice(const PutPayerName& put) {
    if (put.nameLength <= kOrderPayerNameLength) return {};
    const QString start = "Имя плательщика длиннее поля «Принято от»: ";
    const QString cut = QString("из %1 знаков вошли первые %2.")
                            .arg(put.shortLength)
                            .arg(kOrderPayerNameLength);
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
    DbfTable table;
    std::optional<TextBlock> names;
    if (auto error = PreparePayerTable(table, &names)) {
        ShowProblem(parent, *error);
        return {};
    }
    if (!CanListPayers(table, 0)) {
        table.CloseTable(0);
        ShowProblem(parent, "Таблица плательщиков «" + std::string(kPayerTableName) +
                                "» другой структуры: её первое поле не текстовое.");
        return {};
    }
    int result = 0;
    {
        PayerListDialog dialog(table, SelectedPayerIndex(), parent, std::move(names));
        result = dialog.exec();
    }
    if (result != PayerListDialog::kPayerChosen) return {};
    PutPayerName put;
    if (auto error = TakePayer(table, SelectedPayerIndex(), order, put)) {
        ShowProblem(parent, *error);
        return {};
    }
    return {true, ShortenedNameNotice(put)};
}

}  // namespace pko
