#pragma once

#include <QImage>
#include <QString>

#include <optional>

#include "form/canvas.h"
#include "form/order_printout.h"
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

// Writes RenderScreenForm as a PNG file. The file is replaced only once it is written
// whole. On failure returns a message naming the file and the reason.
std::optional<QString> ExportPng(const QString& file, const OrderRecord& record,
                                 const FormAppearance& appearance);

// Prints the order into a one-page PDF file through OrderPrintout, as the print command
// prints it, at the PDF device's resolution on an A4 page. The file is replaced only once it
// is written whole. On failure returns a message naming the file and the reason.
std::optional<QString> ExportPdf(const QString& file, const OrderRecord& record,
                                 const FormAppearance& appearance);

}  // namespace pko
