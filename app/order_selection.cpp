/*
 * Sends several orders out as one print job or one PDF. The files are read into an OrderSelection,
 * which parts the readable records from the lines about failures; one question then covers both
 * the mistakes and the skipped files, and only the records go on to the printout. The overloads
 * taking paths just read and pass the result to those taking a selection, so both ways meet the
 * same checks.
 */
#include "app/order_selection.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "app/print_commands.h"
#include "form/form_export.h"
#include "form/orders_printout.h"
#include "io/default_extension.h"
#include "order/order_files.h"
#include "text/qt_text.h"
#include "words/typed_mistakes.h"

namespace pko {
namespace {

// The length is passed along because a string_view need not end in a null.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// More lines than a message box shows stand for themselves by their count.
constexpr qsizetype kListedLines = 15;

// Keeps the first kListedLines lines and counts the rest: 18 lines give 15 and "... и ещё 3",
// while exactly 15 get no tail.
QString Listed(const QStringList& lines) {
    QStringList shown = lines.mid(0, kListedLines);
    if (lines.size() > kListedLines) {
        shown << QStringLiteral("... и ещё %1").arg(lines.size() - kListedLines);
    }
    return shown.join(QLatin1Char('\n'));
}

}  // namespace

OrderSelection ReadOrderSelection(const std::vector<std::filesystem::path>& files) {
    OrderSelection selection;
    selection.records.reserve(files.size());
    for (const std::filesystem::path& file : files) {
        // A fresh record for each file, so nothing of a failed read can reach the next order.
        OrderRecord record;
        if (const auto failure = ReadOrderFile(file, record)) {
            // Both values go into one arg() call: with chained calls, a "%2" inside a file name
            // would be taken for a placeholder.
            selection.unreadable << QStringLiteral("«%1»: %2")
                                        .arg(QFile::decodeName(file.filename().c_str()),
                                             FromUtf8(failure->reason));
            continue;
        }
        selection.records.push_back(record);
    }
    return selection;
}

QStringList SelectionMistakes(const std::vector<OrderRecord>& records) {
    QStringList lines;
    for (const OrderRecord& record : records) {
        QStringList mistakes;
        for (const std::string& mistake : OrderMistakes(record)) mistakes << FromUtf8(mistake);
        if (mistakes.isEmpty()) continue;
        // An order takes one line however many mistakes it has, so the limit in Listed counts
        // orders here, not mistakes.
        lines << QStringLiteral("№ %1 от %2: %3")
                     .arg(QStringFromCp1251(record.docNumber.View()),
                          QStringFromCp1251(record.docDate.View()),
                          mistakes.join(QLatin1Char(' ')));
    }
    return lines;
}

bool ConfirmSelection(QWidget* parent, const OrderSelection& selection, const QString& what) {
    const QString title = QString::fromUtf16(OrderPrintout::kTitle);
    // Comes before the mistakes are looked for: with no record left there is nothing to go on
    // with, so the user is told rather than asked.
    if (selection.records.empty()) {
        ShowWarning(parent, QStringLiteral("Ни один из выбранных ордеров не читается:\n%1")
                                .arg(Listed(selection.unreadable)));
        return false;
    }
    const QStringList mistakes = SelectionMistakes(selection.records);
    if (mistakes.isEmpty() && selection.unreadable.isEmpty()) return true;
    QStringList parts;
    if (!mistakes.isEmpty()) {
        parts << QStringLiteral("В выбранных ордерах отмечены ошибки:\n%1").arg(Listed(mistakes));
    }
    if (!selection.unreadable.isEmpty()) {
        parts << QStringLiteral("Не читаются и будут пропущены:\n%1")
                     .arg(Listed(selection.unreadable));
    }
    QMessageBox box(QMessageBox::Question, title, parts.join(QStringLiteral("\n\n")),
                    QMessageBox::NoButton, parent);
    QPushButton* go = box.addButton(what, QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.exec();
    // Escape or closing the box leaves another button, or none, as the clicked one, so only a
    // press of `go` confirms.
    return box.clickedButton() == go;
}

void PrintOrderSelection(QWidget* parent, QPrinter& printer, const FormAppearance& appearance,
                         PageLayout layout, const std::vector<std::filesystem::path>& files) {
    // The temporary selection lives until the call returns, so the reference stays valid while the
    // dialogs are open.
    PrintOrderSelection(parent, printer, appearance, layout, ReadOrderSelection(files));
}

void PrintOrderSelection(QWidget* parent, QPrinter& printer, const FormAppearance& appearance,
                         PageLayout layout, const OrderSelection& selection) {
    if (!ConfirmSelection(parent, selection, QStringLiteral("Печатать"))) return;
    if (!HasPrintQueue()) {
        ShowWarning(parent,
                    QStringLiteral("Ордера не напечатаны: в системе не установлен ни один "
                                   "принтер. Их можно записать в PDF (\"PDF выбранных...\")."));
        return;
    }
    const OrdersPrintout printout(selection.records, appearance, layout);
    QPrintDialog dialog(&printer, parent);
    // Printing to a file and page ranges are switched off, so the dialog offers the selection only
    // as a whole and on a printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return;
    // The printer's name is read after the dialog, so a failure names the printer chosen there.
    if (const auto failure = printout.Print(printer, OrdersJobName(selection.records))) {
        ShowWarning(parent, PrintFailure(printer.printerName(), *failure));
    }
}

void ExportOrderSelectionPdf(QWidget* parent, const FormAppearance& appearance, PageLayout layout,
                             const std::vector<std::filesystem::path>& files,
                             QString& lastExportFolder) {
    ExportOrderSelectionPdf(parent, appearance, layout, ReadOrderSelection(files),
                            lastExportFolder);
}

void ExportOrderSelectionPdf(QWidget* parent, const FormAppearance& appearance, PageLayout layout,
                             const OrderSelection& selection, QString& lastExportFolder) {
    if (!ConfirmSelection(parent, selection, QStringLiteral("Записать в PDF"))) return;
    QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("PDF выбранных ордеров"),
                                                PdfExportFolder(lastExportFolder),
                                                QStringLiteral("PDF (*.pdf)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return;
    // encodeName and decodeName carry the name through std::string and back in the file system's
    // encoding.
    file = QFile::decodeName(
        WithDefaultExtension(QFile::encodeName(file).toStdString(), ".pdf").c_str());
    if (const auto failure = ExportOrdersPdf(file, selection.records, appearance, layout,
                                             OrdersJobName(selection.records))) {
        ShowWarning(parent, ExportFailureMessage(*failure));
        return;
    }
    // Reached only after a successful write: a cancelled or failed export leaves the folder as it
    // was. For "/a/b/orders.pdf" it becomes "/a/b".
    lastExportFolder = QFileInfo(file).absolutePath();
}

}  // namespace pko
