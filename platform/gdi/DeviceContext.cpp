/*
 * Sets up contexts and turns their stored state into somewhere to draw. A new context starts with
 * stock objects, and a memory context also gets a default bitmap to draw on. DrawableRegion
 * narrows the device bounds by the repaint region and the selected clip. DcPainter applies the
 * same state to a QPainter for one operation, either its own on the bitmap or the window's
 * borrowed one, and its destructor puts the borrowed one back as it was.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/ScreenMetrics.h"

namespace platform::gdi {

DeviceContext::DeviceContext(Kind contextKind) : kind(contextKind)
{
    brush.handle = GetStockObject(WHITE_BRUSH);
    brush.object = LookupAs<BrushObject>(brush.handle);
    pen.handle = GetStockObject(BLACK_PEN);
    pen.object = LookupAs<PenObject>(pen.handle);
    font.handle = GetStockObject(SYSTEM_FONT);
    font.object = LookupAs<FontObject>(font.handle);
    if (kind == Kind::Memory) {
        bitmap.handle = DefaultBitmapHandle();
        bitmap.object = LookupAs<BitmapObject>(bitmap.handle);
    }
}

// The bitmap may outlive the context through other shared references. A leftover back pointer
// would dangle and make SelectBitmap refuse the bitmap elsewhere.
DeviceContext::~DeviceContext()
{
    if (bitmap.object && bitmap.object->selectedInto == this)
        bitmap.object->selectedInto = nullptr;
}

QImage* DeviceContext::TargetImage() const
{
    return kind == Kind::Memory && bitmap.object ? &bitmap.object->image : nullptr;
}

QRect DeviceContext::DeviceBounds() const
{
    switch (kind) {
    case Kind::Memory:
        return bitmap.object ? bitmap.object->image.rect() : QRect();
    case Kind::Painter:
        return clientRect;
    case Kind::Screen:
        return QRect(QPoint(0, 0), ScreenSize());
    }
    return {};
}

QRegion DeviceContext::DrawableRegion() const
{
    QRegion region(DeviceBounds());
    if (kind == Kind::Painter)
        region &= paintRegion;
    if (clipRegion)
        region &= *clipRegion;
    return region;
}

std::shared_ptr<DeviceContext> LookupDC(HDC dc)
{
    return LookupAs<DeviceContext>(dc);
}

DcPainter::DcPainter(DeviceContext& dc)
{
    switch (dc.kind) {
    case DeviceContext::Kind::Memory: {
        QImage* image = dc.TargetImage();
        if (!image || image->isNull())
            return;
        m_own.emplace(image);
        m_painter = &*m_own;
        if (dc.clipRegion)
            m_painter->setClipRegion(*dc.clipRegion);
        break;
    }
    case DeviceContext::Kind::Painter:
        // Returning here leaves m_painter null, so Active() is false and the destructor has
        // nothing to restore.
        if (!dc.painter || !dc.painter->isActive())
            return;
        m_painter = dc.painter;
        m_painter->save();
        m_restore = true;
        // Within the client area and the part being repainted, whatever
        // clipping the window system set up itself.
        m_painter->setClipRegion(dc.paintRegion & QRegion(dc.clientRect),
                                 m_painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        if (dc.clipRegion)
            m_painter->setClipRegion(*dc.clipRegion, Qt::IntersectClip);
        break;
    case DeviceContext::Kind::Screen:
        return;
    }
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    // The translation comes after the clips because QPainter reads a clip region in its current
    // coordinates; moving it up would shift the device-pixel clips by the viewport origin.
    m_painter->translate(dc.viewportOrg);
}

DcPainter::~DcPainter()
{
    if (m_restore)
        m_painter->restore();
}

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF FromQRgb(QRgb rgb)
{
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

} // namespace platform::gdi
