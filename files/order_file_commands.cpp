#include "files/order_file_commands.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include <filesystem>

#include "files/default_extension.h"
#include "order/order_files.h"

namespace pko {
namespace {

const QString kOpenTitle = QStringLiteral("Открыть");
const QString kSaveTitle = QStringLiteral("Сохранить");

std::filesystem::path ToPath(const QString& file) {
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

QString FromPath(const std::filesystem::path& file) { return QFile::decodeName(file.c_str()); }

// "po" of the current directory, made when missing; the current directory itself when it
// cannot be made, so the dialog still opens.
QString OrderFolder() {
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

QString Reason(const FileError& error) { return QString::fromStdString(error.reason); }

}  // namespace

OrderFilePrompts FileDialogPrompts() { return {ChooseWithFileDialog, ShowWarning}; }

OrderFileCommands::OrderFileCommands(OrderFilePrompts prompts) : prompts_(std::move(prompts)) {}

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
    lastFile_ = file;
    return record;
}

bool OrderFileCommands::Save(QWidget* parent, const OrderRecord& record) {
    const QString folder = OrderFolder();
    const QString chosen = prompts_.chooseFile(parent, OrderFileDialog::kSave,
                                               lastFile_.isEmpty() ? folder : lastFile_);
    if (chosen.isEmpty()) return false;
    const QString file = FromPath(WithDefaultExtension(ToPath(chosen), kOrderFileExtension));
    if (const auto failure = WriteOrderFile(ToPath(file), record)) {
        prompts_.showFailure(parent, kSaveTitle,
                             QStringLiteral("Не удалось сохранить ордер в файл «%1»: %2")
                                 .arg(file, Reason(*failure)));
        return false;
    }
    lastFile_ = file;
    return true;
}

}  // namespace pko
