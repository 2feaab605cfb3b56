// Filling rectangles, the focus rectangle, and reading or setting single pixels.
#include "platform/gdi/DeviceContext.h"

#include <algorithm>

using namespace platform::gdi;

namespace {

QRect FromEdges(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

void Fill(DeviceContext& dc, const QRect& area, COLORREF color)
{
    if (area.isEmpty())
        return;
    DcPainter painter(dc);
    if (painter.Active())
        painter->fillRect(area, ToQColor(color));
}

} // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle)
{
    auto dc = LookupDC(handle);
    auto brush = ResolveBrush(brushHandle);
    if (!dc || !brush || !rect)
        return 0;
    if (!brush->IsNull())
        Fill(*dc, FromEdges(rect->left, rect->top, rect->right, rect->bottom), brush->Color());
    return 1;
}

// Every other pixel of the edge, inverted: drawn twice it is gone again, and
// it shows on any picture, light or dark.
BOOL DrawFocusRect(HDC handle, const RECT* rect)
{
    auto dc = LookupDC(handle);
    if (!dc || !rect)
        return FALSE;
    QRect area = FromEdges(rect->left, rect->top, rect->right, rect->bottom);
    if (area.isEmpty())
        return TRUE;
    DcPainter painter(*dc);
    if (!painter.Active())
        return TRUE;
    painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    auto dot = [&](int x, int y) { painter->fillRect(QRect(x, y, 1, 1), Qt::white); };
    int right = area.right();
    int bottom = area.bottom();
    for (int x = area.left(); x <= right; x += 2) {
        dot(x, area.top());
        if (bottom > area.top())
            dot(x, bottom);
    }
    // The sides keep the same dot pattern as the corners they start from.
    for (int y = area.top() + 2; y < bottom; y += 2) {
        dot(area.left(), y);
        if (right > area.left())
            dot(right, y);
    }
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return FALSE;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    const auto& pen = dc->pen.object;
    const auto& brush = dc->brush.object;
    bool hasBrush = brush && !brush->IsNull();
    if (!pen || pen->IsNull()) {
        // Without an outline the inside stops one pixel short of right and bottom.
        if (hasBrush)
            Fill(*dc, FromEdges(left, top, right - 1, bottom - 1), brush->Color());
        return TRUE;
    }
    QRect outer = FromEdges(left, top, right, bottom);
    if (outer.isEmpty())
        return TRUE;
    int w = pen->Width();
    QRect inner = outer.adjusted(w, w, -w, -w);
    if (hasBrush)
        Fill(*dc, inner, brush->Color());
    // The outline lies inside the rectangle: what the inside leaves over.
    QRegion outline = QRegion(outer).subtracted(inner.isValid() ? QRegion(inner) : QRegion());
    DcPainter painter(*dc);
    if (painter.Active())
        for (const QRect& band : outline)
            painter->fillRect(band, ToQColor(pen->desc.lopnColor));
    return TRUE;
}

COLORREF GetPixel(HDC handle, int x, int y)
{
    auto dc = LookupDC(handle);
    if (!dc || !dc->TargetImage())
        return CLR_INVALID;
    QPoint device = QPoint(x, y) + dc->viewportOrg;
    if (!dc->DrawableRegion().contains(device))
        return CLR_INVALID;
    return FromQRgb(dc->TargetImage()->pixel(device));
}

COLORREF SetPixel(HDC handle, int x, int y, COLORREF color)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return CLR_INVALID;
    QPoint device = QPoint(x, y) + dc->viewportOrg;
    if (!dc->DrawableRegion().contains(device))
        return CLR_INVALID;
    Fill(*dc, QRect(x, y, 1, 1), color);
    return color & 0xFFFFFFu;
}
