#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

#include "form/form_appearance.h"
#include "form/page_layout.h"
#include "order/order_record.h"

class QPrinter;
class QWidget;

namespace pko {

// Orders chosen in the journal to go on paper together, in the journal's order.
struct OrderSelection {
    std::vector<OrderRecord> records;
    QStringList unreadable;  // "«file»: reason" of each file that could not be read
};

// Reads the order files as "Открыть" reads them.
OrderSelection ReadOrderSelection(const std::vector<std::filesystem::path>& files);

// The marked mistakes of the orders, one line each: "№ 12 от 24.12.2026: ..."; empty when
// there are none.
QStringList SelectionMistakes(const std::vector<OrderRecord>& records);

// When some orders are marked or some files cannot be read, says so once, listing them, and
// asks whether to go on with `what` ("Печатать", "Записать в PDF"). True to go on; false,
// having said so, when nothing readable is left.
bool ConfirmSelection(QWidget* parent, const OrderSelection& selection, const QString& what);

// "Печатать выбранные": the orders of `files` as one job on `printer`, after its print
// dialog, laid out as `layout` says; a failure is told. The second form takes the orders
// read already (from the office's register).
void PrintOrderSelection(QWidget* parent, QPrinter& printer, const FormAppearance& appearance,
                         PageLayout layout, const std::vector<std::filesystem::path>& files);
void PrintOrderSelection(QWidget* parent, QPrinter& printer, const FormAppearance& appearance,
                         PageLayout layout, const OrderSelection& selection);

// "PDF выбранных...": the orders of `files` into one PDF file the user names; the dialog
// starts in `lastExportFolder`, which then becomes the file's folder.
void ExportOrderSelectionPdf(QWidget* parent, const FormAppearance& appearance, PageLayout layout,
                             const std::vector<std::filesystem::path>& files,
                             QString& lastExportFolder);
void ExportOrderSelectionPdf(QWidget* parent, const FormAppearance& appearance, PageLayout layout,
                             const OrderSelection& selection, QString& lastExportFolder);

}  // namespace pko
