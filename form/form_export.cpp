#include "form/form_export.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cerrno>
#include <span>

#include "io/streams.h"

#include "form/draw_captions.h"
#include "form/draw_field_boxes.h"
#include "form/draw_field_values.h"
#include "form/draw_rules.h"
#include "form/painter_canvas.h"

namespace pko {
namespace {

// A PDF printer's own page: A4 with 10-point margins at 1200 dots per inch, what printing
// to a PDF file gives.
constexpr int kPdfResolution = 1200;
constexpr double kPdfMarginPoints = 10.0;

// Qt turns a PNG's quality q into the compression level (100 - q) * 9 / 91: 80 is level 1,
// several times faster than the default level for a file a few percent larger.
constexpr int kFastPngQuality = 80;

std::filesystem::path FilePath(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

// Writes `bytes` as the output `file` (see WriteOutput): a regular file is replaced only once
// the new one is written whole and on the disk.
Result SaveWhole(FileLayer& files, const QString& file, const QByteArray& bytes) {
    const std::span<const char> data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return WriteOutput(files, FilePath(file), [&](File& output) { return output.Write(data); });
}

}  // namespace

void PaintScreenForm(Canvas& canvas, const OrderRecord& record, const FormAppearance& appearance) {
    // The stacking: boxes over the rules, values over the boxes, the opaque captions last.
    DrawRules(canvas, FormScale::Screen());
    DrawFieldBoxes(canvas, FormScale::Boxes(), FieldMap{});
    DrawScreenFieldValues(canvas, FormScale::Screen(), record, appearance.textWeight,
                          appearance.textColor);
    DrawCaptions(canvas, FormScale::Screen(), OrderLabels{}, appearance.blankWeight);
}

QImage RenderScreenForm(const OrderRecord& record, const FormAppearance& appearance) {
    QImage image(kScreenFormWidth, kScreenFormHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    PaintScreenForm(canvas, record, appearance);
    return image;
}

Result ExportPng(const QString& file, const OrderRecord& record, const FormAppearance& appearance,
                 FileLayer& files) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(kFastPngQuality);
    if (!writer.write(RenderScreenForm(record, appearance))) {
        // Encoding in memory fails only for want of memory; Qt's own words would be English.
        return SystemFailure(ENOMEM, FilePath(file));
    }
    return SaveWhole(files, file, buffer.data());
}

Result ExportPdf(const QString& file, const OrderRecord& record, const FormAppearance& appearance,
                 FileLayer& files) {
    return ExportOrdersPdf(file, std::span(&record, 1), appearance, PageLayout::kOnePerSheet,
                           QString::fromUtf16(OrderPrintout::kTitle), files);
}

Result ExportOrdersPdf(const QString& file, std::span<const OrderRecord> records,
                       const FormAppearance& appearance, PageLayout layout, const QString& title,
                       FileLayer& files) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait,
            QMarginsF(kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints, kPdfMarginPoints),
            QPageLayout::Point));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("pko"));
        if (!OrdersPrintout(records, appearance, layout).PrintPages(writer, 1)) {
            return Failure{.what = kPdfPageNotBegun,
                           .code = 0,
                           .file = FilePath(file),
                           .reason = "не удалось начать страницу PDF",
                           .record = std::nullopt};
        }
    }
    return SaveWhole(files, file, buffer.data());
}

QString ExportFailureMessage(const Failure& failure) {
    return QStringLiteral("Не удалось записать файл «%1»: %2")
        .arg(QFile::decodeName(failure.file.c_str()), QString::fromStdString(failure.reason));
}

}  // namespace pko
