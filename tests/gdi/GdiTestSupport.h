// Small helpers for drawing tests: a memory context with its own bitmap, and
// questions about the pixels that came out.
#pragma once

#include "platform/gdi/PainterDC.h"
#include "platform/win32/gdi.h"

#include <QImage>
#include <QRect>

namespace gditest {

// A memory context holding a fresh bitmap filled with one colour.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    const QImage& image() const { return *platform::gdi::BitmapImage(m_bitmap); }
    COLORREF At(int x, int y) const;
    void Fill(COLORREF color);

private:
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// The bounding box of pixels differing from `background` within `area`
// (the whole image when area is empty); empty when there are none.
QRect InkBounds(const QImage& image, COLORREF background, QRect area = QRect());
// Number of pixels of exactly this colour.
int CountColor(const QImage& image, COLORREF color, QRect area = QRect());

// A font made from a height and face, deleted with the object.
class ScopedFont {
public:
    ScopedFont(int height, const char* face, int weight = FW_NORMAL, int escapement = 0, int width = 0);
    ~ScopedFont() { DeleteObject(m_font); }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    HFONT get() const { return m_font; }

private:
    HFONT m_font;
};

} // namespace gditest
