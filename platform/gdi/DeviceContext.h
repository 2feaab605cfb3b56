// The object behind an HDC: where drawing lands (a memory context's bitmap,
// a window's painter during a paint event, or nowhere for the screen), the
// selected objects and the drawing state.
#pragma once

#include "platform/gdi/GdiObjects.h"

#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <optional>

namespace platform::gdi {

template <class T>
struct Selection {
    HGDIOBJ handle = nullptr;
    std::shared_ptr<T> object;
};

class DeviceContext : public GdiObject {
public:
    enum class Kind { Memory, Painter, Screen };

    explicit DeviceContext(Kind kind);
    ~DeviceContext() override;
    DWORD type() const override { return kind == Kind::Memory ? OBJ_MEMDC : OBJ_DC; }

    // The device area in device pixels: the bitmap, the window's client
    // area or the screen.
    QRect DeviceBounds() const;
    // Where drawing may land, in device pixels.
    QRegion DrawableRegion() const;
    // The selected bitmap's image when this is a memory context.
    QImage* TargetImage() const;

    const Kind kind;
    Selection<BitmapObject> bitmap; // memory contexts
    Selection<BrushObject> brush;
    Selection<PenObject> pen;
    Selection<FontObject> font;

    QPainter* painter = nullptr; // window contexts: the paint event's painter
    QRect clientRect;            // window contexts: the client area
    QRegion paintRegion;         // window contexts: what is being repainted
    std::optional<QRegion> clipRegion; // selected clip region, device pixels

    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    QPoint viewportOrg;
    int stretchMode = BLACKONWHITE;
};

// The context behind a handle, or null with ERROR_INVALID_HANDLE.
std::shared_ptr<DeviceContext> LookupDC(HDC dc);

// A QPainter set up from a context's state for one drawing operation: clip
// region and viewport origin applied, on the memory bitmap or on the
// window's painter (whose own state is saved and restored). Inactive for the
// screen, where drawing is discarded.
class DcPainter {
public:
    explicit DcPainter(DeviceContext& dc);
    ~DcPainter();
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;

    bool Active() const { return m_painter != nullptr; }
    QPainter* operator->() const { return m_painter; }
    QPainter& operator*() const { return *m_painter; }

private:
    std::optional<QPainter> m_own;
    QPainter* m_painter = nullptr;
    bool m_restore = false;
};

QColor ToQColor(COLORREF color);
COLORREF FromQRgb(QRgb rgb);

} // namespace platform::gdi
