#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace pko::test {

// Renders page `page` (from 1) of a PostScript or PDF file with Ghostscript into an 8-bit
// gray image at dpi. Returns a null image and puts Ghostscript's message in error on failure
// or when there is no such page.
QImage RasterizePage(const QString& path, int page, int dpi, QString& error);

// A pixel is dark when it is nearer black than white.
bool IsDark(const QImage& gray, int x, int y);

// The smallest rectangle holding every dark pixel; a null rectangle for a blank page.
QRect DarkBounds(const QImage& gray);

// The number of dark pixels inside area (clipped to the image).
int CountDark(const QImage& gray, const QRect& area);

// Of the dark pixels of `a` inside area, the share (0..1) that have a dark pixel of `b` within
// one pixel once both are placed by their origins: area is given relative to originA in `a`
// and to originB in `b`. 1 when `a` has no dark pixel there.
double DarkAgreement(const QImage& a, QPoint originA, const QImage& b, QPoint originB,
                     const QRect& area);

}  // namespace pko::test
