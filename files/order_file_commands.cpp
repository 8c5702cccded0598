/*
 * Opens and saves order files through replaceable prompts and keeps the last file with its number
 * and date, so that a later save can propose it again. A save runs in a fixed order: choose a
 * name, complete its extension, ask about a second order of the number, record in the register,
 * write the file, remember it. Recording may change both the number and the file name, so the
 * steps after it use the changed copies. A register that fails does not stop the file from being
 * written, while a declined question does.
 */
#include "files/order_file_commands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <filesystem>

#include "files/yes_no_question.h"
#include "io/default_extension.h"
#include "order/order_files.h"
#include "text/qt_text.h"
#include "words/calendar_date.h"
#include "words/next_order.h"
#include "words/order_number.h"

namespace pko {
namespace {

const QString kOpenTitle = QStringLiteral("Открыть");
const QString kSaveTitle = QStringLiteral("Сохранить");

// Goes through the encoding Qt uses for file names, and FromPath goes back the same way, so a name
// with Cyrillic letters survives the trip in Save.
std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

QString FromPath(const std::filesystem::path& file) { return QFile::decodeName(file.c_str()); }

// "po" of the current directory, made when missing; the current directory itself when it
// cannot be made, so the dialog still opens.
QString OrderFolder() {
    // mkpath also succeeds when the folder already exists, so the fallback below is reached just
    // when it cannot be made.
    const QString folder = QDir::current().absoluteFilePath(QString::fromLatin1(kOrderFolderName));
    if (QDir().mkpath(folder)) return folder;
    return QDir::currentPath();
}

QString ChooseWithFileDialog(QWidget* parent, OrderFileDialog dialog, const QString& proposed) {
    const QString filter = QStringLiteral("Приходный кассовый ордер (*.zet)");
    QFileDialog fileDialog(parent, dialog == OrderFileDialog::kOpen ? kOpenTitle : kSaveTitle);
    fileDialog.setNameFilter(filter);
    // The dialog adds it before it checks the name, so replacing is asked for the real file.
    fileDialog.setDefaultSuffix(QString::fromLatin1(kOrderFileExtension).mid(1));
    if (dialog == OrderFileDialog::kOpen) {
        fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
        fileDialog.setFileMode(QFileDialog::ExistingFile);
        fileDialog.setDirectory(proposed);
    } else {
        fileDialog.setAcceptMode(QFileDialog::AcceptSave);
        fileDialog.setFileMode(QFileDialog::AnyFile);
        // Save proposes a bare folder when the order has neither number nor date; the dialog then
        // starts there with no name filled in.
        if (QFileInfo(proposed).isDir()) {
            fileDialog.setDirectory(proposed);
        } else {
            fileDialog.selectFile(proposed);
        }
    }
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty()) return {};
    return fileDialog.selectedFiles().constFirst();
}

void ShowWarning(QWidget* parent, const QString& title, const QString& message) {
    QMessageBox::warning(parent, title, message);
}

bool Confirm(QWidget* parent, const QString& title, const QString& question) {
    return AskYesNo(parent, QMessageBox::Question, title, question);
}

// `name` in `folder`, or, when a file of that name is there (another order of the same
// number and date), "name (2).zet" and so on: the proposal never replaces another order.
QString FreeFileName(const QDir& folder, const QString& name) {
    // `name` has to end with the extension, which is cut off by length. With "ПКО-18.zet" and
    // "ПКО-18 (2).zet" present, the loop stops at "ПКО-18 (3).zet".
    const QString extension = QString::fromLatin1(kOrderFileExtension);
    const QString stem = name.chopped(extension.size());
    QString file = folder.filePath(name);
    for (int copy = 2; QFileInfo::exists(file); ++copy) {
        file = folder.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(copy).arg(extension));
    }
    return file;
}

// A field's text as a part of a file name.
QString NamePart(std::string_view cp1251) {
    // Trimming makes a field of spaces count as empty in ProposedOrderFileName. A "/" left in
    // would be read as a folder separator, so "18/1" becomes "18-1".
    QString part = QStringFromCp1251(cp1251).trimmed();
    part.replace(QLatin1Char('/'), QLatin1Char('-'));
    return part;
}

QString Reason(const Failure& error) { return QString::fromStdString(error.reason); }

}  // namespace

OrderFilePrompts FileDialogPrompts() { return {ChooseWithFileDialog, ShowWarning, Confirm}; }

QString ProposedOrderFileName(const OrderRecord& order) {
    const QString number = NamePart(order.docNumber.View());
    const QString date = NamePart(order.docDate.View());
    if (number.isEmpty() && date.isEmpty()) return {};
    QString name = QStringLiteral("ПКО");
    if (!number.isEmpty()) name += QLatin1Char('-') + number;
    if (!date.isEmpty()) name += QStringLiteral(" от ") + date;
    return name + QString::fromLatin1(kOrderFileExtension);
}

OrderFileCommands::OrderFileCommands(OrderFilePrompts prompts)
    : prompts_(std::move(prompts)), folderRegister_(kOrderFolderName) {
    // Each prompt is filled in separately, so a caller may replace just one of them, and the
    // commands can call all three without checking.
    const OrderFilePrompts real = FileDialogPrompts();
    if (!prompts_.chooseFile) prompts_.chooseFile = real.chooseFile;
    if (!prompts_.showFailure) prompts_.showFailure = real.showFailure;
    if (!prompts_.confirm) prompts_.confirm = real.confirm;
}

std::optional<OrderRecord> OrderFileCommands::Open(QWidget* parent) {
    const QString chosen = prompts_.chooseFile(parent, OrderFileDialog::kOpen, OrderFolder());
    if (chosen.isEmpty()) return std::nullopt;
    return OpenFile(parent, chosen);
}

std::optional<OrderRecord> OrderFileCommands::OpenFile(QWidget* parent, const QString& file) {
    OrderRecord record;
    if (const auto failure = ReadOrderFile(ToPath(file), record)) {
        prompts_.showFailure(parent, kOpenTitle,
                             QStringLiteral("Не удалось прочитать файл ордера «%1»: %2")
                                 .arg(file, Reason(*failure)));
        return std::nullopt;
    }
    // Reached only after a successful read: a file that fails to open leaves the proposal for the
    // next save as it was.
    Remember(file, record);
    return record;
}

bool OrderFileCommands::Save(QWidget* parent, const OrderRecord& given) {
    // Cleared before the first early return, so a cancelled save cannot hand out the renumbered
    // order of an earlier one.
    renumbered_.reset();
    const QString folder = OrderFolder();
    // ForgetLastFile clears only the file, so its emptiness has to be tested besides the number
    // and date. After opening № 18 and changing the number to 19, this is false and a new name
    // with 19 is proposed.
    const bool sameOrder = !lastFile_.isEmpty() && given.docNumber.View() == lastNumber_ &&
                           given.docDate.View() == lastDate_;
    const QString name = ProposedOrderFileName(given);
    const QString proposed = sameOrder        ? lastFile_
                             : name.isEmpty() ? folder
                                              : FreeFileName(QDir(folder), name);
    const QString chosen = prompts_.chooseFile(parent, OrderFileDialog::kSave, proposed);
    if (chosen.isEmpty()) return false;
    // A chooser other than the real dialog may return a name without the extension. It is added
    // here because the check, the register and the writing must all get the final path.
    QString file = FromPath(WithDefaultExtension(ToPath(chosen), kOrderFileExtension));
    if (!MaySaveAnotherWithItsNumber(parent, given, file)) return false;
    // A copy, because recording may renumber it; `given` keeps the old number for the comparison
    // after the write.
    OrderRecord record = given;
    if (!RecordInRegister(parent, record, file)) return false;
    if (const auto failure = WriteOrderFile(ToPath(file), record)) {
        prompts_.showFailure(parent, kSaveTitle,
                             QStringLiteral("Не удалось сохранить ордер в файл «%1»: %2")
                                 .arg(file, Reason(*failure)));
        return false;
    }
    // Set only once the file is written, so the caller does not take over a new number from a save
    // that failed.
    if (record.docNumber.View() != given.docNumber.View()) renumbered_ = record;
    Remember(file, record);
    return true;
}

bool OrderFileCommands::MaySaveAnotherWithItsNumber(QWidget* parent, const OrderRecord& record,
                                                    const QString& file) {
    const std::optional<OrderNumber> number = ReadOrderNumber(record.docNumber.View());
    const std::optional<CalendarDate> date = ParseTypedDate(record.docDate.View());
    // Numbers are compared within a year, so without a readable number and date there is nothing
    // to look up and the save goes on unasked.
    if (!number || !date) return true;
    const std::optional<std::string> other =
        Register().OtherWithNumber(record, *number, date->year, ToPath(file));
    if (!other) return true;
    return prompts_.confirm(parent, kSaveTitle,
                            QStringLiteral("Ордер № %1 за %2 год уже есть: «%3». Сохранить ещё "
                                           "один?")
                                .arg(NamePart(record.docNumber.View()))
                                .arg(date->year)
                                .arg(QFile::decodeName(QByteArray::fromStdString(*other))));
}

bool OrderFileCommands::RecordInRegister(QWidget* parent, OrderRecord& record, QString& file) {
    // Each agreed number is recorded anew, since another desk may take it while the question is
    // open: 18 is taken, 19 is offered and taken too, then the next free one is offered. The loop
    // ends when the order is recorded, the register fails, no free number is known or the user
    // declines.
    for (;;) {
        const RecordAnswer answer = Register().Record(record, ToPath(file));
        switch (answer.kind) {
            case RecordAnswer::Kind::kRecorded:
                return true;
            case RecordAnswer::Kind::kFailed:
                // The file is the cashier's copy either way.
                prompts_.showFailure(parent, kSaveTitle, QString::fromStdString(answer.message));
                return true;
            case RecordAnswer::Kind::kNumberTaken:
                break;
        }
        if (!answer.nextFree) {
            prompts_.showFailure(parent, kSaveTitle, QString::fromStdString(answer.message));
            return false;
        }
        const QString next = QString::fromStdString(FormatOrderNumber(*answer.nextFree));
        QString question = QString::fromStdString(answer.message).trimmed();
        // Closes the register's sentence before the question is added: "Номер занят" becomes
        // "Номер занят.", a blank line and "Сохранить ордер под № 19?".
        if (!question.isEmpty() && !question.endsWith(QLatin1Char('.'))) question += '.';
        question += QStringLiteral("\n\nСохранить ордер под № %1?").arg(next);
        if (!prompts_.confirm(parent, kSaveTitle, question)) return false;
        // Must be taken before Renumber, which changes the number this name is built from.
        const QString oldProposal = ProposedOrderFileName(record);
        Renumber(record, *answer.nextFree);
        // The name the dialog proposed carries the old number: it follows the new one.
        if (!oldProposal.isEmpty() && QFileInfo(file).fileName() == oldProposal) {
            // The user never saw this name in the dialog and was not asked about replacing it, so
            // it has to be a free one in the folder already chosen.
            file = FreeFileName(QFileInfo(file).dir(), ProposedOrderFileName(record));
        }
    }
}

// Keeps the texts as typed, and Save compares them exactly: "18" retyped as "018" counts as
// another order.
void OrderFileCommands::Remember(const QString& file, const OrderRecord& record) {
    lastFile_ = file;
    lastNumber_ = record.docNumber.Str();
    lastDate_ = record.docDate.Str();
}

}  // namespace pko
