/*
 * Message boxes and print dialogs shown around a print: they offer a PDF export or a choice of
 * printer, word the failures, and put a question before the preview's print button. Each box runs
 * modally, so the caller goes on only after the user has closed it. Qt's standard dialogs are
 * changed by looking up their child widgets at run time; where no such child is found, the dialog
 * keeps its own button.
 */
#include "app/print_commands.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolBar>

#include "app/kept_printer_setup.h"
#include "form/order_printout.h"

namespace pko {
namespace {

// A relative path, so it is resolved against the process's current directory.
const QString kOrderFolder = QStringLiteral("po");

QString Title() { return QString::fromUtf16(OrderPrintout::kTitle); }

}  // namespace

bool HasPrintQueue() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool OfferPdfExportInstead(QWidget* parent) {
    QMessageBox box(QMessageBox::Warning, Title(),
                    QStringLiteral("Ордер не напечатан: в системе не установлен ни один принтер."),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(
        QStringLiteral("Его можно записать в файл PDF и напечатать там, где принтер есть."));
    QPushButton* exportButton =
        box.addButton(QStringLiteral("Экспорт в PDF..."), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(exportButton);
    box.exec();
    // Escape stands for the only button of the reject role, so leaving the box without a choice
    // gives false.
    return box.clickedButton() == exportButton;
}

void ReportNoPrinterToChoose(QWidget* parent) {
    ShowWarning(parent, QStringLiteral("В системе не установлен ни один принтер: выбирать не из "
                                       "чего."));
}

bool ChoosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Настроить принтер"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setMinMax(1, OrderPrintout::kPageCount);
    // The dialog's own button would read "Print" and print nothing.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* accept = buttons->button(QDialogButtonBox::Ok)) {
            accept->setText(QStringLiteral("Выбрать"));
        }
    }
    return ExecKeepingPaper(dialog, printer) == QDialog::Accepted;
}

QString PdfExportFolder(const QString& lastExportFolder) {
    // The test for an empty string is needed: QDir of an empty path means the current directory,
    // which exists, so an empty string would be returned as the folder.
    if (!lastExportFolder.isEmpty() && QDir(lastExportFolder).exists()) return lastExportFolder;
    QDir().mkpath(kOrderFolder);
    return QDir(kOrderFolder).absolutePath();
}

QString PrintFailure(const QString& printer, const QString& reason) {
    // Both texts go into one arg call. With chained calls a printer named "A%2" would get the
    // reason inserted into its name.
    return QStringLiteral("Не удалось напечатать ордер на принтере «%1»: %2").arg(printer, reason);
}

void AskBeforePreviewPrints(QPrintPreviewDialog& dialog, std::function<bool()> mayPrint) {
    // The print button is the last of the preview's tool bar; it prints as the dialog's own
    // button does on this system, after the question.
    auto* toolBar = dialog.findChild<QToolBar*>();
    if (!toolBar || toolBar->actions().isEmpty()) return;
    QAction* print = toolBar->actions().constLast();
    // Cuts the button's connections to the dialog; otherwise Qt's own handler would still run
    // beside the new one and print without the question.
    QObject::disconnect(print, &QAction::triggered, &dialog, nullptr);
    QObject::connect(print, &QAction::triggered, &dialog,
                     [&dialog, mayPrint = std::move(mayPrint)] {
                         if (!mayPrint()) return;
                         // The print dialog works on the preview's own printer, so what is chosen
                         // here holds for the print that follows. Cancelling it leaves the preview
                         // open.
                         QPrintDialog printDialog(dialog.printer(), &dialog);
                         printDialog.setOption(QAbstractPrintDialog::PrintToFile, false);
                         if (printDialog.exec() != QDialog::Accepted) return;
                         if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
                             preview->print();
                         dialog.accept();
                     });
}

void ShowWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, Title(), text, QMessageBox::NoButton, parent);
    // As the only button it also answers Escape.
    box.addButton(QStringLiteral("Закрыть"), QMessageBox::AcceptRole);
    box.exec();
}

}  // namespace pko
