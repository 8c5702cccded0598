/*
 * Renders one page of a document to gray pixels by running Ghostscript as a child process, and
 * measures the dark ink in such pictures. The measuring functions share one threshold test,
 * IsDark, so they agree on what counts as ink. They read one byte per pixel from raw scan lines
 * and so need the Format_Grayscale8 image that RasterizePage returns.
 */
#include "page_raster.h"

#include <QProcess>
#include <QTemporaryDir>

namespace pko::test {

QImage RasterizePage(const QString& path, int page, int dpi, QString& error) {
    // The folder and the PNG in it go away with dir on return; by then QImage holds the decoded
    // pixels itself.
    QTemporaryDir dir;
    const QString png = dir.path() + QStringLiteral("/page.png");
    QProcess gs;
    gs.setProcessChannelMode(QProcess::MergedChannels);
    gs.start(QStringLiteral("gs"),
             {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
              QStringLiteral("-dNOPAUSE"), QStringLiteral("-dFirstPage=%1").arg(page),
              QStringLiteral("-dLastPage=%1").arg(page), QStringLiteral("-sDEVICE=pnggray"),
              QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + png, path});
    // waitForFinished is also false when gs could not be started, so a machine without gs ends up
    // here, with errorString giving the cause.
    if (!gs.waitForFinished(60000) || gs.exitStatus() != QProcess::NormalExit ||
        gs.exitCode() != 0) {
        error = QStringLiteral("gs failed on %1: %2 %3")
                    .arg(path, gs.errorString(), QString::fromLocal8Bit(gs.readAll()));
        return {};
    }
    QImage image(png);
    // An exit code of 0 does not prove that a page was written, for example when the number lies
    // past the last page.
    if (image.isNull()) {
        error = QStringLiteral("gs wrote no readable page for ") + path;
        return {};
    }
    return image.convertToFormat(QImage::Format_Grayscale8);
}

bool IsDark(const QImage& gray, int x, int y) {
    // A point outside the image counts as not dark, so DarkAgreement may probe neighbours over the
    // edge. Value 127 is dark, 128 is not.
    return gray.valid(x, y) && gray.constScanLine(y)[x] < 128;
}

QRect DarkBounds(const QImage& gray) {
    QRect bounds;
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x) {
            if (IsDark(gray, x, y)) {
                // Uniting with a null rectangle yields the other one, so the first dark pixel
                // starts the bounds.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

int CountDark(const QImage& gray, const QRect& area) {
    int count = 0;
    // Without overlap the result is empty, with bottom above top, and the loops do not run.
    const QRect inside = area & gray.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += IsDark(gray, x, y) ? 1 : 0;
        }
    }
    return count;
}

double DarkAgreement(const QImage& a, QPoint originA, const QImage& b, QPoint originB,
                     const QRect& area) {
    int dark = 0;
    int matched = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!IsDark(a, originA.x() + x, originA.y() + y)) {
                continue;
            }
            ++dark;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    near = IsDark(b, originB.x() + x + dx, originB.y() + y + dy);
                }
            }
            matched += near ? 1 : 0;
        }
    }
    // The measure is one-sided: ink found only in `b` does not lower it. With 200 dark pixels in
    // `a`, 150 of them matched, it is 0.75.
    return dark == 0 ? 1.0 : static_cast<double>(matched) / dark;
}

}  // namespace pko::test
