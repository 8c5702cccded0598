#pragma once

#include <QFont>

class QPaintDevice;

#include "form/log_font.h"

namespace pko {

// A QFont fitted to a LogFont by measuring the face: the largest pixel size whose cell
// (ascent + descent) is not taller than the requested height, stretched and spaced so that
// every character advances exactly the requested width. The face is the blank's
// (LoadBlankFaces), the same files on every device; only when those are missing is it asked
// for by the LogFont's name, then "Courier New", "Liberation Mono" and "DejaVu Sans Mono",
// with a monospace hint. No other font is merged in for missing characters: the form's texts are
// CP1251, which these faces hold whole, and looking for fallbacks costs the window's start.
struct MeasuredFont {
    QFont font;
    int cellHeight = 0;  // the requested height; an opaque text fills this much
    int ascent = 0;      // from the cell's top to the baseline
    int advance = 0;     // per character
};

// The fitted font for `request` (its height and width at least 1), measured as `device`
// lays text out: a printer or PDF device can space the same font differently from the
// screen. Each font is measured once per kind and resolution of device and kept for the
// whole run; the reference stays valid until the program ends. Call from the GUI thread only.
const MeasuredFont& MeasureFont(const LogFont& request, QPaintDevice& device);

}  // namespace pko
