/*
 * Moves a printer's name, paper and orientation between QPrinter and a PrinterSetup, and runs the
 * print dialog without losing the paper. Paper travels as a QPageSize key, which SetupOf stores
 * and ApplySetup looks up again.
 */
#include "app/kept_printer_setup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

namespace pko {
namespace {

// Custom is skipped, so a key matching no standard size gives no value and ApplySetup leaves the
// printer's paper alone.
std::optional<QPageSize> PageSizeOfKey(const QString& key) {
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (size != QPageSize::Custom && QPageSize::key(size) == key) return QPageSize(size);
    }
    return std::nullopt;
}

}  // namespace

PrinterSetup SetupOf(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    return {printer.printerName().toStdString(), layout.pageSize().key().toStdString(),
            layout.orientation() == QPageLayout::Landscape};
}

void ApplySetup(const PrinterSetup& setup, QPrinter& printer) {
    const QString name = QString::fromStdString(setup.printer);
    // A printer no longer installed is passed over; paper and orientation still go to the current
    // one.
    if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name)) {
        printer.setPrinterName(name);
    }
    if (const auto size = PageSizeOfKey(QString::fromStdString(setup.paper))) {
        printer.setPageSize(*size);
    }
    printer.setPageOrientation(setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int ExecKeepingPaper(QPrintDialog& dialog, QPrinter& printer) {
    const QPageSize paper = printer.pageLayout().pageSize();
    bool propertiesOpened = false;
    // Without such a button the flag stays false, so an accepted dialog always gets the earlier
    // paper back.
    if (auto* properties = dialog.findChild<QPushButton*>(QStringLiteral("properties"))) {
        QObject::connect(properties, &QPushButton::pressed, &dialog,
                         [&propertiesOpened] { propertiesOpened = true; });
    }
    const int result = dialog.exec();
    if (result == QDialog::Accepted && !propertiesOpened) printer.setPageSize(paper);
    return result;
}

}  // namespace pko
