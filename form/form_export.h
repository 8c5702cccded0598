#pragma once

#include <QImage>
#include <QString>

#include <span>

#include "form/canvas.h"
#include "form/order_printout.h"
#include "form/orders_printout.h"
#include "io/file_layer.h"
#include "io/result.h"
#include "order/order_record.h"

namespace pko {

// The whole blank on the screen, in pixels: form units 577 x 396 at two pixels each.
inline constexpr int kScreenFormWidth = 1154;
inline constexpr int kScreenFormHeight = 792;

// The window's picture of the order, in screen pixels with the form's origin at (0, 0):
// the rules, a cream box under every field place, the values in the user's weight and
// colour, and the captions over everything. The window and the PNG export both draw
// through this.
void PaintScreenForm(Canvas& canvas, const OrderRecord& record, const FormAppearance& appearance);

// PaintScreenForm on a white image of the whole form.
QImage RenderScreenForm(const OrderRecord& record, const FormAppearance& appearance);

// `Failure::what` of a PDF whose page could not be begun; every other failure of an export is
// the system's.
inline constexpr int kPdfPageNotBegun = 1;

// Writes RenderScreenForm as a PNG file, as every output is written (WriteOutput): a regular
// file is replaced only once the new one is written whole, "-" is standard output. On failure
// (any write, flush or close error) returns it, naming `file`; the old file is then whole.
Result ExportPng(const QString& file, const OrderRecord& record, const FormAppearance& appearance,
                 FileLayer& files = PosixFiles());

// Prints the order into a one-page PDF file through OrderPrintout, as the print command
// prints it, at the PDF device's resolution on an A4 page; written and reported as ExportPng.
Result ExportPdf(const QString& file, const OrderRecord& record, const FormAppearance& appearance,
                 FileLayer& files = PosixFiles());

// Prints `records`, in their order, into one PDF file through OrdersPrintout, laid out as
// `layout` says, on A4 pages as ExportPdf; the document is named `title`. One order on one
// sheet is exactly ExportPdf's page. Written and reported as ExportPng.
Result ExportOrdersPdf(const QString& file, std::span<const OrderRecord> records,
                       const FormAppearance& appearance, PageLayout layout, const QString& title,
                       FileLayer& files = PosixFiles());

// What the user is told of a failed export: the file and the reason.
QString ExportFailureMessage(const Failure& failure);

}  // namespace pko
