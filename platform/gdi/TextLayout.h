// Breaking a DrawText text into lines: prefix characters, line breaks, word
// wrapping and tab stops. Measures with the font but draws nothing, so it can
// be checked on its own.
#pragma once

#include "platform/win32/gdi.h"

#include <QFontMetrics>
#include <QString>

#include <vector>

namespace platform::gdi {

struct LaidLine {
    QString text;                 // as drawn: prefix marks removed, tabs kept when expanded
    std::vector<int> underlined;  // positions in text of characters marked with "&"
    int width = 0;                // advance of the whole line
};

class TextMeasure {
public:
    // tabStop: distance between tab stops when tabs are expanded (> 0).
    TextMeasure(const QFontMetrics& metrics, bool expandTabs, int tabStop);
    // Advance of text drawn from a line's start, tabs stepping to the next stop.
    int Advance(const QString& text) const;
    bool ExpandsTabs() const { return m_expandTabs; }
    int TabStop() const { return m_tabStop; }
    const QFontMetrics& Metrics() const { return m_metrics; }

private:
    QFontMetrics m_metrics;
    bool m_expandTabs;
    int m_tabStop;
};

// format: the DT_ flags; maxWidth: the rectangle's width, for DT_WORDBREAK.
std::vector<LaidLine> LayoutText(const QString& text, UINT format, int maxWidth, const TextMeasure& measure);

} // namespace platform::gdi
