// Creating, describing and deleting brushes, pens, fonts and bitmaps.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/PainterDC.h"

#include <cstring>

namespace platform::gdi {
namespace {

// Brushes may be given as a system colour index plus one (COLOR_BTNFACE + 1).
constexpr std::uintptr_t kSysColorBrushLimit = COLOR_MENUBAR + 1;

// Gives GetObjectA its size rules: a null buffer asks for the size needed, a buffer too small gets
// nothing and returns 0, and a larger one has only its first sizeof(T) bytes written.
template <class T>
int CopyOut(const T& value, int size, LPVOID buffer)
{
    if (!buffer)
        return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

BITMAP Describe(const BitmapObject& bitmap)
{
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap.image.width();
    info.bmHeight = bitmap.image.height();
    // Monochrome rows are reported padded to 16 bits, so a width of 17 gives 4 bytes. This is the
    // layout callers are told of; the image itself holds 32-bit pixels either way.
    info.bmWidthBytes = bitmap.bitsPixel == 1 ? ((bitmap.image.width() + 15) / 16) * 2 : bitmap.image.width() * 4;
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(bitmap.bitsPixel);
    info.bmBits = nullptr;
    return info;
}

} // namespace

std::shared_ptr<BrushObject> ResolveBrush(HBRUSH handle)
{
    auto value = reinterpret_cast<std::uintptr_t>(handle);
    // Registered handles start at 0x100000, so these small values cannot be mistaken for one.
    // COLOR_BTNFACE + 1 has the one taken off again here; null falls through to the ordinary
    // lookup.
    if (value >= 1 && value <= kSysColorBrushLimit)
        return LookupAs<BrushObject>(GetSysColorBrush(static_cast<int>(value - 1)));
    return LookupAs<BrushObject>(handle);
}

const QImage* BitmapImage(HBITMAP handle)
{
    auto bitmap = LookupAs<BitmapObject>(handle);
    // The local reference ends on return, so the pointer relies on the registry or another holder
    // to keep the bitmap alive.
    return bitmap ? &bitmap->image : nullptr;
}

QRegion RegionOf(HRGN handle)
{
    auto region = LookupAs<RegionObject>(handle);
    return region ? region->region : QRegion();
}

COLORREF BrushColor(HBRUSH handle, bool* ok)
{
    auto brush = ResolveBrush(handle);
    if (ok)
        *ok = brush && !brush->IsNull();
    // 0 is also plain black, so only *ok tells a black brush from a null brush or a bad handle.
    return brush && !brush->IsNull() ? brush->Color() : 0;
}

} // namespace platform::gdi

using namespace platform::gdi;

// Stock objects report success and stay registered, so callers may delete any handle they were
// given. The refusals for contexts and selected bitmaps come before the handle is touched, so a
// failed call leaves it usable.
BOOL DeleteObject(HGDIOBJ handle)
{
    ObjectPtr object = LookupObject(handle);
    if (!object)
        return FALSE;
    if (object->stock)
        return TRUE;
    if (std::dynamic_pointer_cast<DeviceContext>(object)) {
        SetLastError(ERROR_INVALID_HANDLE); // contexts go through DeleteDC
        return FALSE;
    }
    if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object); bitmap && bitmap->selectedInto) {
        SetLastError(ERROR_ACCESS_DENIED); // still selected into a memory context
        return FALSE;
    }
    // The registry was unlocked after the lookup above, so another thread may have removed the
    // handle already; that ends in FALSE.
    return UnregisterObject(handle) ? TRUE : FALSE;
}

// Tries the describable types in turn. Brushes go through Describe so that a system colour brush
// reports its current colour, while pens and fonts copy their stored description. A valid handle
// of another kind, such as a region, ends in ERROR_INVALID_PARAMETER.
int GetObjectA(HGDIOBJ handle, int size, LPVOID buffer)
{
    ObjectPtr object = LookupObject(handle);
    if (!object)
        return 0;
    if (auto bitmap = std::dynamic_pointer_cast<BitmapObject>(object))
        return CopyOut(Describe(*bitmap), size, buffer);
    if (auto brush = std::dynamic_pointer_cast<BrushObject>(object))
        return CopyOut(brush->Describe(), size, buffer);
    if (auto pen = std::dynamic_pointer_cast<PenObject>(object))
        return CopyOut(pen->desc, size, buffer);
    if (auto font = std::dynamic_pointer_cast<FontObject>(object))
        return CopyOut(font->desc, size, buffer);
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle)
{
    ObjectPtr object = LookupObject(handle);
    // For a bad handle the lookup has already set ERROR_INVALID_HANDLE, which goes with the 0.
    return object ? object->type() : 0;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    // The mask keeps the three colour bytes and drops the top one: 0x02123456 is stored as
    // 0x123456.
    return static_cast<HBRUSH>(RegisterObject(std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, color & 0xFFFFFFu, 0})));
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A negative width is stored as 0, which PenObject::Width() later reports as 1.
    LOGPEN desc{static_cast<UINT>(style), POINT{width < 0 ? 0 : width, 0}, color & 0xFFFFFFu};
    return static_cast<HPEN>(RegisterObject(std::make_shared<PenObject>(desc)));
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    if (!font) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HFONT>(RegisterObject(std::make_shared<FontObject>(*font)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    // Starting from zeros matters for the name: at most LF_FACESIZE - 1 characters are copied
    // below, so the last byte stays a terminator. A null face leaves the name empty, and
    // ApplyFamily then picks a generic family.
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = static_cast<BYTE>(italic);
    font.lfUnderline = static_cast<BYTE>(underline);
    font.lfStrikeOut = static_cast<BYTE>(strikeOut);
    font.lfCharSet = static_cast<BYTE>(charSet);
    font.lfOutPrecision = static_cast<BYTE>(outPrecision);
    font.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    font.lfQuality = static_cast<BYTE>(quality);
    font.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face)
        std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    // The context only has to exist; nothing is read from it, and the bitmap gets 32 bits per
    // pixel whatever the context is.
    if (!LookupDC(dc))
        return nullptr;
    // One zero side is enough to make both 1, so 0 x 50 gives a 1 x 1 bitmap. Negative sides pass
    // through and are refused by AllocateScreenImage.
    if (width == 0 || height == 0)
        width = height = 1;
    QImage image = AllocateScreenImage(width, height);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::black); // fresh bitmaps hold black, as on the original
    return static_cast<HBITMAP>(RegisterObject(std::make_shared<BitmapObject>(std::move(image))));
}
