/*
 * Writes the order to one fixed file as the window closes and turns each failed write into a
 * question for the user. The loop in KeepOrderOnClose ends when a write succeeds, when the user
 * gives up, or when stopAsking says so. The question comes in as a function, so the loop does not
 * depend on a message box; UnkeptOrderBox supplies the real one.
 */
#include "app/last_order_on_close.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>

namespace pko {

QString UnkeptOrderMessage(const std::filesystem::path& file, const Failure& error) {
    // The two-string form of arg fills both places in one pass, so a "%2" inside the file name
    // stays as it is.
    return QStringLiteral("Не удалось записать ордер в файл «%1»: %2.")
        .arg(QDir::current().absoluteFilePath(QFile::decodeName(file.c_str())),
             QString::fromStdString(error.reason));
}

AskUnkeptOrder UnkeptOrderBox() {
    return [](QWidget* parent, const QString& message) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Закрытие"),
                        message + QStringLiteral("\n\nБез этого файла ордер на экране при "
                                                 "следующем запуске не вернётся."),
                        QMessageBox::NoButton, parent);
        QPushButton* saveAs =
            box.addButton(QStringLiteral("Сохранить как..."), QMessageBox::AcceptRole);
        QPushButton* retry = box.addButton(QStringLiteral("Повторить"), QMessageBox::ActionRole);
        QPushButton* discard =
            box.addButton(QStringLiteral("Закрыть без сохранения"), QMessageBox::DestructiveRole);
        box.setDefaultButton(saveAs);
        // Escape and the window's close button then count as a retry, so dismissing the box never
        // discards the order.
        box.setEscapeButton(retry);
        box.exec();
        if (box.clickedButton() == saveAs) return UnkeptOrderAnswer::kSaveAs;
        if (box.clickedButton() == discard) return UnkeptOrderAnswer::kCloseUnsaved;
        return UnkeptOrderAnswer::kRetry;
    };
}

bool KeepOrderOnClose(QWidget* parent, const OrderRecord& record,
                      const std::filesystem::path& lastOrderFile, OrderFileCommands& orderFiles,
                      const AskUnkeptOrder& ask, const std::function<bool()>& stopAsking,
                      QString& failure) {
    failure.clear();
    QString savedAs;
    for (;;) {
        const Result error = WriteOrderFile(lastOrderFile, record);
        if (!error) return true;
        // Set before stopAsking is consulted, so every return of false leaves a message. A success
        // after a failed attempt leaves the old message in place: go by the return value.
        failure = UnkeptOrderMessage(lastOrderFile, *error);
        if (stopAsking()) return false;
        QString question = failure;
        if (!savedAs.isEmpty()) {
            question += QStringLiteral(" Ордер сохранён в файле «%1».").arg(savedAs);
        }
        const UnkeptOrderAnswer answer = ask(parent, question);
        // Asked again before the answer is acted on: a box closed by a termination signal would
        // otherwise read as a retry and bring up the next question.
        if (stopAsking()) return false;
        switch (answer) {
            case UnkeptOrderAnswer::kCloseUnsaved:
                return false;
            case UnkeptOrderAnswer::kSaveAs:
                // Saving elsewhere does not end the loop: the break leaves only the switch, and
                // lastOrderFile is tried again. An unsuccessful save keeps the name of an earlier
                // one.
                if (orderFiles.Save(parent, record)) savedAs = orderFiles.LastFile();
                break;
            case UnkeptOrderAnswer::kRetry:
                break;
        }
    }
}

}  // namespace pko
