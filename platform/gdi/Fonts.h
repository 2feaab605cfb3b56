// From the platform's font descriptions to Qt fonts, and the metrics the
// drawing API reports. Needs a running QGuiApplication.
#pragma once

#include "platform/win32/gdi.h"

#include <QFont>
#include <QFontMetrics>

namespace platform::gdi {

QFont ToQFont(const LOGFONTA& logFont);

// The average character width the way the original platform counts it: the
// advances of the lower-case letters and the space, weighted by how often
// they occur in English text. Metric-compatible faces then agree with the
// faces they replace.
int AverageCharWidth(const QFont& font);

// Ascent plus descent: the height of a text cell and of one line.
inline int CellHeight(const QFontMetrics& metrics) { return metrics.ascent() + metrics.descent(); }

// The vertical metrics text is laid out with. A font asked for by cell
// height (positive lfHeight) gets exactly that height, split into ascent and
// descent in the face's proportions; others take the face's own.
struct TextCell {
    int ascent = 0;
    int descent = 0;
    int Height() const { return ascent + descent; }
};
TextCell CellOf(const LOGFONTA& logFont, const QFont& font);

} // namespace platform::gdi
