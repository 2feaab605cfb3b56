// Creating memory contexts, selecting objects and the drawing state.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ScreenMetrics.h"

namespace platform::gdi {
namespace {

// Qt splits a region into non-overlapping rectangles, so a single rectangle means a simple region
// and two or more a complex one.
int RegionType(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The bitmap's back pointer is cleared only when it names this context, which frees the bitmap for
// selection elsewhere. Emptying the slots drops the shared references, so the context's destructor
// later finds no bitmap to detach.
void ReleaseSelections(DeviceContext& dc)
{
    if (dc.bitmap.object && dc.bitmap.object->selectedInto == &dc)
        dc.bitmap.object->selectedInto = nullptr;
    dc.bitmap = {};
    dc.brush = {};
    dc.pen = {};
    dc.font = {};
}

// Both checks come before any change, so a refused selection leaves the context and the two
// bitmaps as they were.
HGDIOBJ SelectBitmap(DeviceContext& dc, HGDIOBJ handle, const std::shared_ptr<BitmapObject>& bitmap)
{
    if (dc.kind != DeviceContext::Kind::Memory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Stock bitmaps carry no owner and may sit in several contexts at once. Selecting a bitmap
    // again into the context that already holds it is allowed.
    if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != &dc) {
        SetLastError(ERROR_INVALID_PARAMETER); // already selected into another context
        return nullptr;
    }
    HGDIOBJ previous = dc.bitmap.handle;
    // Detaching the old bitmap must come before marking the new one: when both are the same
    // bitmap, the reverse order would leave it selected but without an owner.
    if (dc.bitmap.object && dc.bitmap.object->selectedInto == &dc)
        dc.bitmap.object->selectedInto = nullptr;
    if (!bitmap->stock)
        bitmap->selectedInto = &dc;
    dc.bitmap = {handle, bitmap};
    return previous;
}

// The slot holds a shared reference beside the handle, so a selected object stays alive while it
// is selected. The old handle goes back to the caller, who can select it again to restore the
// state.
template <class T>
HGDIOBJ Swap(Selection<T>& slot, HGDIOBJ handle, std::shared_ptr<T> object)
{
    HGDIOBJ previous = slot.handle;
    slot = {handle, std::move(object)};
    return previous;
}

} // namespace

// The painter is borrowed, not owned. DeletePainterDC has to run before the painter is destroyed,
// since the context keeps only a raw pointer to it.
HDC CreatePainterDC(QPainter* painter, const QRect& clientRect, const QRegion& clip)
{
    auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Painter);
    dc->painter = painter;
    dc->clientRect = clientRect;
    dc->paintRegion = clip;
    return static_cast<HDC>(RegisterObject(dc));
}

void DeletePainterDC(HDC handle)
{
    auto dc = LookupDC(handle);
    if (!dc || dc->kind != DeviceContext::Kind::Painter)
        return;
    ReleaseSelections(*dc);
    // Another shared reference may keep the context alive past this call; with a null painter, a
    // DcPainter built on it stays inactive.
    dc->painter = nullptr;
    UnregisterObject(handle);
}

HDC ScreenDC()
{
    // The static initialiser runs once, on the first call, so later calls return the same handle.
    static HDC screen = [] {
        auto dc = std::make_shared<DeviceContext>(DeviceContext::Kind::Screen);
        dc->stock = true;
        return static_cast<HDC>(RegisterObject(dc));
    }();
    return screen;
}

} // namespace platform::gdi

using namespace platform::gdi;

// The reference is only validated, and null is accepted. Nothing is copied from it: the new
// context starts with the default bitmap and stock objects set by its constructor.
HDC CreateCompatibleDC(HDC reference)
{
    if (reference && !LookupDC(reference))
        return nullptr;
    return static_cast<HDC>(RegisterObject(std::make_shared<DeviceContext>(DeviceContext::Kind::Memory)));
}

BOOL DeleteDC(HDC handle)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return FALSE;
    if (dc->kind != DeviceContext::Kind::Memory) {
        SetLastError(ERROR_INVALID_HANDLE); // window and screen contexts are released, not deleted
        return FALSE;
    }
    ReleaseSelections(*dc);
    return UnregisterObject(handle) ? TRUE : FALSE;
}

// The object's dynamic type picks the slot. For bitmaps, brushes, pens and fonts the result is the
// handle selected before; for a region it is the region type cast to a handle, which must not be
// selected back.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ objectHandle)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return nullptr;
    ObjectPtr object = LookupObject(objectHandle);
    if (!object)
        return nullptr;
    if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object))
        return SelectBitmap(*dc, objectHandle, bitmap);
    if (auto brush = std::dynamic_pointer_cast<BrushObject>(object))
        return Swap(dc->brush, objectHandle, brush);
    if (auto pen = std::dynamic_pointer_cast<PenObject>(object))
        return Swap(dc->pen, objectHandle, pen);
    if (auto font = std::dynamic_pointer_cast<FontObject>(object))
        return Swap(dc->font, objectHandle, font);
    if (std::dynamic_pointer_cast<RegionObject>(object)) {
        int type = SelectClipRgn(handle, static_cast<HRGN>(objectHandle));
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(type));
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

// For contexts other than memory ones the bitmap handle is null, because the constructor sets none
// and SelectBitmap refuses them.
HGDIOBJ GetCurrentObject(HDC handle, UINT type)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP:
        return dc->bitmap.handle;
    case OBJ_BRUSH:
        return dc->brush.handle;
    case OBJ_PEN:
        return dc->pen.handle;
    case OBJ_FONT:
        return dc->font.handle;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

COLORREF SetTextColor(HDC handle, COLORREF color)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->textColor;
    // Only the three colour bytes are kept, so 0x02FF0000 is stored as 0x00FF0000. A stored colour
    // can therefore never equal CLR_INVALID, the failure result.
    dc->textColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF GetTextColor(HDC handle)
{
    auto dc = LookupDC(handle);
    return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC handle, COLORREF color)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = dc->bkColor;
    dc->bkColor = color & 0x00FFFFFFu;
    return previous;
}

COLORREF GetBkColor(HDC handle)
{
    auto dc = LookupDC(handle);
    return dc ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(HDC handle, int mode)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return 0;
    // Both accepted modes are nonzero, which keeps 0 free to signal failure.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

int GetBkMode(HDC handle)
{
    auto dc = LookupDC(handle);
    return dc ? dc->bkMode : 0;
}

UINT SetTextAlign(HDC handle, UINT align)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return GDI_ERROR;
    UINT previous = dc->textAlign;
    dc->textAlign = align;
    return previous;
}

UINT GetTextAlign(HDC handle)
{
    auto dc = LookupDC(handle);
    return dc ? dc->textAlign : GDI_ERROR;
}

BOOL SetViewportOrgEx(HDC handle, int x, int y, LPPOINT previous)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return FALSE;
    // The old origin is copied out before it is overwritten; callers that don't need it pass null.
    if (previous)
        *previous = POINT{dc->viewportOrg.x(), dc->viewportOrg.y()};
    dc->viewportOrg = QPoint(x, y);
    return TRUE;
}

BOOL GetViewportOrgEx(HDC handle, LPPOINT origin)
{
    auto dc = LookupDC(handle);
    if (!dc || !origin)
        return FALSE;
    *origin = POINT{dc->viewportOrg.x(), dc->viewportOrg.y()};
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC handle, int dx, int dy, LPPOINT previous)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return FALSE;
    // Going through the setter hands back the origin from before the move: from (10, 5), an offset
    // of (3, -2) reports (10, 5) and stores (13, 3).
    return SetViewportOrgEx(handle, dc->viewportOrg.x() + dx, dc->viewportOrg.y() + dy, previous);
}

int SetStretchBltMode(HDC handle, int mode)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return 0;
    // The accepted modes are consecutive integers, so a range check covers them, and 0 lies
    // outside the range as the failure result.
    if (mode < BLACKONWHITE || mode > HALFTONE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC handle)
{
    auto dc = LookupDC(handle);
    return dc ? dc->stretchMode : 0;
}

int GetClipBox(HDC handle, LPRECT rect)
{
    auto dc = LookupDC(handle);
    if (!dc || !rect)
        return RGN_ERROR;
    QRegion region = dc->DrawableRegion();
    if (region.isEmpty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // The region is in device pixels and the caller expects logical ones, so the origin is
    // subtracted. QRect's right and bottom are inclusive and RECT's exclusive, hence the + 1: a
    // 100 by 50 bitmap with origin (10, 5) gives {-10, -5, 90, 45}.
    QRect box = region.boundingRect().translated(-dc->viewportOrg);
    *rect = RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionType(region);
}

int SelectClipRgn(HDC handle, HRGN regionHandle)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return RGN_ERROR;
    // A null region removes the clip, leaving the context's own bounds as the limit.
    if (!regionHandle) {
        dc->clipRegion.reset();
        return SIMPLEREGION;
    }
    auto region = LookupAs<RegionObject>(regionHandle);
    if (!region)
        return RGN_ERROR;
    // The context keeps its own copy, in device pixels and not shifted by the viewport origin, so
    // later changes to the region object don't reach it.
    dc->clipRegion = region->region;
    // The type describes what can still be drawn on, not the region passed in: one lying wholly
    // outside the bitmap gives NULLREGION.
    return RegionType(dc->DrawableRegion());
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom)
{
    auto dc = LookupDC(handle);
    if (!dc)
        return RGN_ERROR;
    // The rectangle arrives in logical coordinates with right and bottom exclusive. With origin
    // (5, 5), the rectangle 0, 0, 10, 10 covers device pixels 5 to 14 each way.
    QRect area = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(dc->viewportOrg);
    // Without a clip the whole device area is the starting point; either way the result can only
    // shrink.
    QRegion current = dc->clipRegion ? *dc->clipRegion : QRegion(dc->DeviceBounds());
    dc->clipRegion = current & QRegion(area);
    return RegionType(dc->DrawableRegion());
}

int GetDeviceCaps(HDC handle, int index)
{
    // The handle is only checked for validity; the answers are the same for every kind of context.
    if (!LookupDC(handle))
        return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return kScreenDpi;
    case BITSPIXEL:
        return kScreenBitsPerPixel;
    case PLANES:
        return 1;
    case HORZRES:
        return ScreenSize().width();
    case VERTRES:
        return ScreenSize().height();
    case NUMCOLORS:
        return -1;
    default:
        return 0;
    }
}
