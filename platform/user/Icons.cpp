/*
 * Keeps icons as registered heap objects, applies them to windows, draws them into device
 * contexts, and answers the cursor and system-metric calls. An icon handle is the address of its
 * object, and lookups check the set of live icons before dereferencing it, so a null or unknown
 * handle yields no image. Cursor handles are the addresses of two static shapes, recognised by
 * comparison alone.
 */
#include "platform/user/Icons.h"

#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/PainterDC.h"
#include "platform/qt/HostWidget.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/gdi.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QIcon>
#include <QPixmap>

#include <mutex>
#include <set>

namespace platform {
namespace {

struct Icon {
    QImage image;
};

std::set<Icon*>& LiveIcons()
{
    static std::set<Icon*> icons;
    return icons;
}

Icon* FromIcon(HICON handle)
{
    auto* icon = reinterpret_cast<Icon*>(handle);
    return LiveIcons().count(icon) ? icon : nullptr;
}

} // namespace

HICON CreateIconFromImage(const QImage& image)
{
    if (image.isNull())
        return nullptr;
    // One format with an alpha channel for all icons, whatever the source image had.
    auto* icon = new Icon{image.convertToFormat(QImage::Format_ARGB32)};
    LiveIcons().insert(icon);
    return reinterpret_cast<HICON>(icon);
}

// Decoded by the drawing layer's own reader: the image reader of the
// toolkit loads every image-format plugin it has (and their libraries) to
// ask whether one of them takes over BMP, which cost more at start-up than
// the icon itself. Both give the same pixels.
HICON CreateIconFromBmp(const unsigned char* bmpFile, std::size_t size)
{
    QImage image;
    if (!bmpFile || gdi::DecodeBmpFile(bmpFile, size, &image) != gdi::DibError::None)
        return nullptr;
    return CreateIconFromImage(image);
}

const QImage* IconImage(HICON handle)
{
    Icon* icon = FromIcon(handle);
    return icon ? &icon->image : nullptr;
}

void ApplyWindowIcon(Window* window)
{
    if (!window->widget || window->IsChild())
        return;
    QIcon icon;
    // Both sizes go into one QIcon, from which Qt picks per use. Unset handles are skipped; with
    // neither set, an empty icon is applied.
    for (HICON h : {window->iconBig, window->iconSmall})
        if (const QImage* image = IconImage(h))
            icon.addPixmap(QPixmap::fromImage(*image));
    window->widget->setWindowIcon(icon);
}

} // namespace platform

using namespace platform;

BOOL DrawIcon(HDC dc, int x, int y, HICON handle)
{
    const QImage* image = IconImage(handle);
    if (!image || !dc)
        return FALSE;
    // The image is scaled to this square whatever its own size: a 16 by 16 icon is drawn at 32 by
    // 32.
    int size = GetSystemMetrics(SM_CXICON);
    // Icons carry transparency, bitmaps do not: the icon is laid over the
    // context's background colour and copied in.
    QImage composed(size, size, QImage::Format_RGB32);
    composed.fill(gdi::ToQColor(GetBkColor(dc)));
    {
        // The inner scope ends the painter before the finished image is copied.
        QPainter painter(&composed);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, size, size), *image);
    }
    HBITMAP bitmap = CreateCompatibleBitmap(gdi::ScreenDC(), size, size);
    // The pixels are put straight into the bitmap's backing image, hence the cast.
    auto* target = const_cast<QImage*>(gdi::BitmapImage(bitmap));
    if (!target) {
        DeleteObject(bitmap);
        return FALSE;
    }
    *target = composed;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BOOL ok = BitBlt(dc, x, y, size, size, memory, 0, 0, SRCCOPY);
    // The bitmap must be out of the context before either is deleted, as GDI does not delete a
    // selected bitmap.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return ok;
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    // The screen size is fixed and does not follow the real monitor.
    case SM_CXSCREEN:
        return 1280;
    case SM_CYSCREEN:
        return 1024;
    default:
        return 0;
    }
}

namespace {

struct CursorShape {
    Qt::CursorShape shape;
};

CursorShape g_arrow{Qt::ArrowCursor};
CursorShape g_hand{Qt::PointingHandCursor};

} // namespace

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name)
{
    // IDC_HAND is a resource number in pointer form, so it is compared by value and not read as
    // text. Any other name gets the arrow.
    if (name == IDC_HAND)
        return reinterpret_cast<HCURSOR>(&g_hand);
    return reinterpret_cast<HCURSOR>(&g_arrow);
}

HCURSOR SetCursor(HCURSOR cursor)
{
    static HCURSOR current = nullptr;
    HCURSOR previous = current;
    current = cursor;
    auto* shape = reinterpret_cast<CursorShape*>(cursor);
    // Checked before the pointer is dereferenced: a null or foreign handle is remembered as
    // current but changes no widget.
    if (shape != &g_arrow && shape != &g_hand)
        return previous;
    // The shape is set on the widget under the pointer at this moment, not for the whole program.
    if (QWidget* under = QApplication::widgetAt(QCursor::pos()))
        under->setCursor(QCursor(shape->shape));
    return previous;
}
