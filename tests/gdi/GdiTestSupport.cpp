/*
 * Gives drawing tests a bitmap to draw on and ways to question its pixels. A canvas selects its
 * own bitmap into a memory context, so whatever is drawn through that context can be read straight
 * from the bitmap's image. The pixel helpers compare colours without alpha, and both treat an
 * empty area as the whole image.
 */
#include "GdiTestSupport.h"

#include <cstring>

namespace gditest {

Canvas::Canvas(int width, int height, COLORREF fill)
{
    m_dc = CreateCompatibleDC(nullptr);
    // Made to match the screen, since in GDI a new memory context holds a monochrome bitmap and
    // would yield another one.
    m_bitmap = CreateCompatibleBitmap(platform::gdi::ScreenDC(), width, height);
    m_previous = SelectObject(m_dc, m_bitmap);
    Fill(fill);
}

Canvas::~Canvas()
{
    // The bitmap must be out of the context before either is deleted.
    SelectObject(m_dc, m_previous);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

COLORREF Canvas::At(int x, int y) const
{
    QRgb p = image().pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

void Canvas::Fill(COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, image().width(), image().height()};
    POINT origin;
    // Moves the origin to (0, 0) for the fill and puts it back afterwards, so a shifted origin
    // cannot leave a strip unpainted.
    SetViewportOrgEx(m_dc, 0, 0, &origin);
    FillRect(m_dc, &all, brush);
    SetViewportOrgEx(m_dc, origin.x, origin.y, nullptr);
    DeleteObject(brush);
}

QRect InkBounds(const QImage& image, COLORREF background, QRect area)
{
    if (area.isEmpty())
        area = image.rect();
    QRgb bg = qRgb(GetRValue(background), GetGValue(background), GetBValue(background));
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != (bg & 0xFFFFFF))
                box |= QRect(x, y, 1, 1);
    return box;
}

int CountColor(const QImage& image, COLORREF color, QRect area)
{
    if (area.isEmpty())
        area = image.rect();
    QRgb wanted = qRgb(GetRValue(color), GetGValue(color), GetBValue(color)) & 0xFFFFFF;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == wanted;
    return count;
}

ScopedFont::ScopedFont(int height, const char* face, int weight, int escapement, int width)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfEscapement = lf.lfOrientation = escapement;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    m_font = CreateFontIndirectA(&lf);
}

} // namespace gditest
