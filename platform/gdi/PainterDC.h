// Entry points of the drawing layer for the rest of the platform (the window
// system above all). Internal: includes Qt.
#pragma once

#include "platform/win32/gdi.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

namespace platform::gdi {

// A context that draws through a window's painter during a paint event. The
// painter's coordinates are the window's client coordinates and it stays
// active until DeletePainterDC. GetClipBox answers the bounds of clip.
HDC CreatePainterDC(QPainter* painter, const QRect& clientRect, const QRegion& clip);
void DeletePainterDC(HDC dc);

// The context GetDC(NULL) hands out: it measures text and is the reference
// for compatible contexts and bitmaps; what is drawn on it is discarded.
// It is never deleted; releasing it is a no-op.
HDC ScreenDC();

// The picture of a bitmap (QImage::Format_RGB32), or null for a bad handle.
// Valid until the bitmap is deleted.
const QImage* BitmapImage(HBITMAP bitmap);
// The area of a region in device pixels; empty for a bad handle.
QRegion RegionOf(HRGN region);
QFont ToQFont(const LOGFONTA& font);
QColor ToQColor(COLORREF color);
// The colour of a solid brush, a system colour brush, or a system colour
// index plus one; *ok tells whether the handle was any of those.
COLORREF BrushColor(HBRUSH brush, bool* ok);

// Called after SetSysColors has changed the colours, so that the window
// system can send WM_SYSCOLORCHANGE to every window.
void SetSysColorChangeHook(void (*hook)());

} // namespace platform::gdi
