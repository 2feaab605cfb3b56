// Invalidation, paint contexts and window regions.
#include "platform/gdi/PainterDC.h"
#include "platform/qt/HostWidget.h"
#include "platform/win32/gdi.h"

#include <QRegion>

#include <map>

using namespace platform;

namespace {

QRect ToWidgetRect(Window* w, const RECT* rect)
{
    QRect client = w->ClientRectInWidget();
    if (!rect)
        return client;
    QRect r(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    return r.translated(client.topLeft()).intersected(client);
}

// Repaints still owed by a window, so UpdateWindow repaints only those.
QRegion& Pending(Window* w)
{
    static std::map<HWND, QRegion> pending;
    return pending[w->handle];
}

} // namespace

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    Window* w = FromHandle(handle);
    if (!w || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    if (w->inPaint) {
        paint->hdc = w->paintDC;
        paint->rcPaint = w->paintRect;
        Pending(w) = QRegion();
        return w->paintDC;
    }
    // Painting outside the window system's paint pass draws nowhere; the
    // window is repainted properly at the next pass.
    RECT r;
    GetClientRect(handle, &r);
    HDC dc = CreateCompatibleDC(nullptr);
    paint->hdc = dc;
    paint->rcPaint = r;
    paint->fRestore = TRUE;
    w->widget->update();
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint)
{
    if (paint && paint->fRestore && paint->hdc)
        DeleteDC(paint->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL)
{
    Window* w = FromHandle(handle);
    if (!w)
        return FALSE;
    QRect r = ToWidgetRect(w, rect);
    if (!rect)
        r = w->widget->rect();
    Pending(w) += r;
    w->widget->update(r);
    return TRUE;
}

BOOL UpdateWindow(HWND handle)
{
    Window* w = FromHandle(handle);
    if (!w)
        return FALSE;
    QRegion region = Pending(w);
    Pending(w) = QRegion();
    if (!region.isEmpty() && w->widget->isVisible())
        w->widget->repaint(region);
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN, UINT flags)
{
    if (!FromHandle(handle))
        return FALSE;
    if (flags & RDW_INVALIDATE)
        InvalidateRect(handle, rect, (flags & RDW_ERASE) != 0);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(handle);
    return TRUE;
}

int SetWindowRgn(HWND handle, HRGN region, BOOL redraw)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    // The window owns the region from now on and frees the one it had.
    if (w->region && w->region != region)
        DeleteObject(w->region);
    w->region = region;
    // Headless windows keep the region but have no shape to give it.
    if (!IsHeadless()) {
        if (region)
            w->widget->setMask(gdi::RegionOf(region));
        else
            w->widget->clearMask();
        // Wayland takes the mask as the input region only: what is drawn is
        // shaped by transparent pixels outside the region (the paint clips to it).
        if (IsWayland() && !w->IsChild() && region)
            w->widget->setAttribute(Qt::WA_TranslucentBackground, true);
    }
    if (redraw)
        w->widget->update();
    return 1;
}

// Outside a paint pass a window cannot be drawn on; its context, like the
// screen's, measures text and serves as the reference for compatible objects.
HDC GetDC(HWND) { return gdi::ScreenDC(); }

int ReleaseDC(HWND, HDC) { return 1; }
