#include "payers/payer_command.h"

#include <QMessageBox>
#include <QString>
#include <QTimer>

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
    int result = 0;
    {
        PayerListDialog dialog(table, SelectedPayerIndex(), parent, std::move(names));
        // Over the list, once it shows: what was cut and where its copy is.
        if (!notice.empty()) {
            QTimer::singleShot(0, &dialog, [&dialog, &notice] { ShowProblem(&dialog, notice); });
        }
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
