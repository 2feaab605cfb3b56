// DrawText, TextOut and the text measuring functions.
#include "platform/gdi/AnsiText.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Fonts.h"
#include "platform/gdi/TextLayout.h"

#include <QFontInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace platform::gdi;

namespace {

// Tab stops in average letters: with letters 7 pixels wide they lie 56 pixels apart.
constexpr int kTabStopChars = 8;

// Borrowed pointers into the context's font; they must not outlive the selection of that font.
// Callers test the QFont pointer, since it can be null while the object is set.
struct FontContext {
    const FontObject* object = nullptr;
    const QFont* font = nullptr;
};

FontContext FontOf(const DeviceContext& dc)
{
    FontContext out;
    out.object = dc.font.object.get();
    out.font = out.object ? out.object->Font() : nullptr;
    if (!out.font)
        SetLastError(ERROR_INVALID_PARAMETER); // fonts need the running application
    return out;
}

// Line breaks draw as nothing and tabs as spaces outside DrawText's tab
// expansion, so measuring and drawing agree.
QString DisplayText(const char* text, int count)
{
    // For example, "a", tab, "b", CR, LF becomes "a b".
    QString out = AnsiToQString(text, count);
    out.remove('\r');
    out.remove('\n');
    out.replace('\t', ' ');
    return out;
}

void DrawUnderlines(QPainter& painter, const LaidLine& line, const TextMeasure& measure, QPoint baseline,
                    const QColor& color)
{
    const QFontMetrics& metrics = measure.Metrics();
    // At least one pixel, so that the mark doesn't vanish with fonts whose line width rounds to 0.
    int thickness = std::max(1, metrics.lineWidth());
    for (int index : line.underlined) {
        // Measured with the same Advance as the text, so the mark stays under its letter after a
        // tab.
        int x = baseline.x() + measure.Advance(line.text.left(index));
        int width = std::max(1, metrics.horizontalAdvance(line.text.mid(index, 1)));
        painter.fillRect(QRect(x, baseline.y() + metrics.underlinePos(), width, thickness), color);
    }
}

// Draws one line with its baseline starting at `baseline`; tabs, when kept,
// move the following run to its tab stop.
void DrawLine(QPainter& painter, const LaidLine& line, const TextMeasure& measure, QPoint baseline)
{
    // Without expansion the layout has already turned tabs into spaces, and the line can go out in
    // one piece.
    if (!measure.ExpandsTabs()) {
        painter.drawText(baseline, line.text);
        return;
    }
    qsizetype runStart = 0;
    // Runs one step past the end so that the last run is drawn too. With stops at 56 pixels, "ab",
    // tab, "c" draws "ab" at 0 and "c" at 56.
    for (qsizetype i = 0; i <= line.text.size(); ++i) {
        if (i < line.text.size() && line.text[i] != '\t')
            continue;
        if (i > runStart) {
            // Measured from the start of the line, because that is where tab stops are counted
            // from.
            int x = measure.Advance(line.text.left(runStart));
            painter.drawText(baseline + QPoint(x, 0), line.text.mid(runStart, i - runStart));
        }
        runStart = i + 1;
    }
}

// Centring wins if both flags are set. A line wider than the box starts left of it: 140 pixels
// centred in 100 begin at -20.
int LineLeft(UINT format, const QRect& box, int width)
{
    if (format & DT_CENTER)
        return box.left() + (box.width() - width) / 2;
    if (format & DT_RIGHT)
        return box.left() + box.width() - width;
    return box.left();
}

} // namespace

int DrawTextA(HDC handle, LPCSTR text, int count, LPRECT rect, UINT format)
{
    auto dc = LookupDC(handle);
    if (!dc || !text || !rect)
        return 0;
    FontContext font = FontOf(*dc);
    if (!font.font)
        return 0;
    QFontMetrics metrics(*font.font);
    // Tab stops only matter when tabs are expanded; measuring the average
    // letter takes some thirty glyph lookups, on every label's paint.
    const bool expandTabs = format & DT_EXPANDTABS;
    // The stop of 1 is only a filler, as Advance doesn't use it unless tabs are expanded.
    TextMeasure measure(metrics, expandTabs, expandTabs ? kTabStopChars * AverageCharWidth(*font.font) : 1);
    const int lineHeight = font.object->CellHeight();
    // A rectangle with swapped edges counts as having no width or height here, instead of a
    // negative one.
    const QRect box(rect->left, rect->top, std::max<LONG>(0, rect->right - rect->left),
                    std::max<LONG>(0, rect->bottom - rect->top));
    std::vector<LaidLine> lines = LayoutText(AnsiToQString(text, count), format, box.width(), measure);
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;

    int top = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = rect->top + (static_cast<int>(rect->bottom - rect->top) - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = rect->bottom - lineHeight;
    }
    // Measured from the rectangle's top to the end of the text, so the centred line above answers
    // 7 + 16 = 23.
    const int answer = (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? top - rect->top + textHeight
                                                                                        : textHeight;
    // Only measures: right and bottom are moved to fit the text, left and top stay, and nothing is
    // drawn. The height excludes any vertical offset, so it can be less than the answer.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const LaidLine& line : lines)
            widest = std::max(widest, line.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + textHeight;
        return answer;
    }

    DcPainter painter(*dc);
    if (!painter.Active())
        return answer;
    // Narrows a clip that is already set; without one the box itself becomes the clip.
    if (!(format & DT_NOCLIP))
        painter->setClipRect(box, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter->setFont(*font.font);
    const QColor textColor = ToQColor(dc->textColor);
    painter->setPen(textColor);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LaidLine& line = lines[i];
        QPoint cell(LineLeft(format, box, line.width), top + static_cast<int>(i) * lineHeight);
        // Painted before the text, and only as wide as the line itself, not the box.
        if (dc->bkMode == OPAQUE)
            painter->fillRect(QRect(cell, QSize(line.width, lineHeight)), ToQColor(dc->bkColor));
        // Qt places text by its baseline, while the layout counts from the top of the cell.
        QPoint baseline = cell + QPoint(0, font.object->Ascent());
        DrawLine(*painter, line, measure, baseline);
        DrawUnderlines(*painter, line, measure, baseline, textColor);
    }
    return answer;
}

BOOL TextOutA(HDC handle, int x, int y, LPCSTR text, int count)
{
    auto dc = LookupDC(handle);
    if (!dc || (!text && count != 0) || count < -1)
        return FALSE;
    FontContext font = FontOf(*dc);
    if (!font.font)
        return FALSE;
    QString shown = DisplayText(text, count);
    QFontMetrics metrics(*font.font);
    const int width = metrics.horizontalAdvance(shown);
    const int ascent = font.object->Ascent();
    const int descent = font.object->Descent();

    // The reference point, in the text's own (turned) frame.
    int left = 0;
    // The mask covers the whole horizontal field. TA_CENTER includes the bit of TA_RIGHT, so
    // testing single bits would take centred text for right-aligned.
    switch (dc->textAlign & TA_CENTER) {
    case TA_RIGHT: left = -width; break;
    case TA_CENTER: left = -width / 2; break;
    default: break;
    }
    // The baseline's distance below the reference point. With ascent 13 and descent 3 it is 13 for
    // top, 0 for baseline and -3 for bottom alignment.
    int baseline = ascent; // TA_TOP
    switch (dc->textAlign & TA_BASELINE) {
    case TA_BASELINE: baseline = 0; break;
    case TA_BOTTOM: baseline = -descent; break;
    default: break;
    }

    DcPainter painter(*dc);
    if (!painter.Active())
        return TRUE;
    // Moved before turning, so that the text turns about its reference point and not about the
    // origin.
    painter->translate(x, y);
    // Escapement turns counter-clockwise on screen; Qt turns clockwise.
    double degrees = font.object->desc.lfEscapement / 10.0;
    // Escapement is in tenths of a degree: 900 is a quarter turn, while 3600 is a full one and
    // needs no rotation.
    if (std::fmod(degrees, 360.0) != 0.0)
        painter->rotate(-degrees);
    // Drawn in the turned frame, so the background follows the text's slant.
    if (dc->bkMode == OPAQUE)
        painter->fillRect(QRect(left, baseline - ascent, width, ascent + descent), ToQColor(dc->bkColor));
    painter->setFont(*font.font);
    painter->setPen(ToQColor(dc->textColor));
    painter->drawText(QPoint(left, baseline), shown);
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC handle, LPCSTR text, int count, LPSIZE size)
{
    auto dc = LookupDC(handle);
    if (!dc || !size || count < 0 || (!text && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontContext font = FontOf(*dc);
    if (!font.font)
        return FALSE;
    QFontMetrics metrics(*font.font);
    // Goes through the same replacement as TextOutA, so the width matches what is drawn. Empty
    // text has width 0 but keeps the full cell height.
    size->cx = metrics.horizontalAdvance(DisplayText(text, count));
    size->cy = font.object->CellHeight();
    return TRUE;
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRICA* out)
{
    auto dc = LookupDC(handle);
    if (!dc || !out)
        return FALSE;
    FontContext font = FontOf(*dc);
    if (!font.font)
        return FALSE;
    const LOGFONTA& desc = font.object->desc;
    QFontMetrics metrics(*font.font);
    // Filled in locally and copied at the end; a failed call leaves the caller's structure
    // untouched.
    TEXTMETRICA tm{};
    tm.tmAscent = font.object->Ascent();
    tm.tmDescent = font.object->Descent();
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // The part of the cell beyond the font's pixel size: a cell of 16 with a size of 13 gives 3.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - font.font->pixelSize());
    tm.tmExternalLeading = std::max(0, metrics.leading());
    tm.tmAveCharWidth = AverageCharWidth(*font.font);
    tm.tmMaxCharWidth = metrics.maxWidth();
    // A weight of 0 means "don't care" in LOGFONT and is reported as normal.
    tm.tmWeight = desc.lfWeight > 0 ? desc.lfWeight : FW_NORMAL;
    tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = desc.lfItalic;
    tm.tmUnderlined = desc.lfUnderline;
    tm.tmStruckOut = desc.lfStrikeOut;
    // The low bit set means variable pitch; 0x06 says an outline (TrueType) face.
    bool fixed = QFontInfo(*font.font).fixedPitch();
    // The pitch comes from the font Qt really chose, the family from the high four bits of the
    // request. A variable FF_SWISS font gives 0x20 | 0x06 | 1 = 0x27.
    tm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 0x06 | (desc.lfPitchAndFamily & 0xF0));
    tm.tmCharSet = desc.lfCharSet;
    *out = tm;
    return TRUE;
}
