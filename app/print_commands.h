#pragma once

#include <QString>

#include <functional>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace pko {

// The dialogs of the print commands: none of them prints anything itself.

// Whether the print system has a queue to print on.
bool HasPrintQueue();

// Tells the user that no printer is installed, so nothing can be printed, and offers the PDF
// export instead. True when the user takes the offer.
bool OfferPdfExportInstead(QWidget* parent);

// Tells the user that no printer is installed to choose from.
void ReportNoPrinterToChoose(QWidget* parent);

// The print dialog for choosing `printer` and its options for later prints: its accept button
// reads "Выбрать" and prints nothing. True when the user chose.
bool ChoosePrinter(QPrinter& printer, QWidget* parent);

// The folder the PDF export dialog starts in: that of the last export, else "po" (created
// when missing).
QString PdfExportFolder(const QString& lastExportFolder);

// The message for a print on `printer` that failed for `reason`, the print system's own words.
QString PrintFailure(const QString& printer, const QString& reason);

// Has the print button of `dialog` ask `mayPrint` first: it prints, through the print dialog,
// only when that answers true.
void AskBeforePreviewPrints(QPrintPreviewDialog& dialog, std::function<bool()> mayPrint);

// A warning about `text` in a message box whose button is Russian whatever the locale.
void ShowWarning(QWidget* parent, const QString& text);

}  // namespace pko
