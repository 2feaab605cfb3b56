/*
 * Keeps packed bitmaps in one table for the whole process and makes GDI bitmaps from them on
 * request. RegisterBitmapResource stores the bytes under an id; LoadImageA copies them out,
 * decodes them, scales the picture if asked and returns a handle to a new bitmap object.
 * LoadBitmapA is the same call at the bitmap's own size. An id has to be registered before it is
 * loaded. The table's mutex is held only while bytes are copied in or out, so decoding and scaling
 * do not block other threads.
 */
#include "platform/gdi/BitmapResources.h"

#include "platform/gdi/DibDecoder.h"
#include "platform/gdi/GdiObjects.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

namespace platform::gdi {
namespace {

struct ResourceTable {
    std::mutex mutex;
    std::map<UINT, std::vector<std::uint8_t>> bitmaps;
};

ResourceTable& Resources()
{
    // Made on first use and never deleted, so it works for static objects that register during
    // start-up and outlives those destroyed at exit.
    static ResourceTable* table = new ResourceTable;
    return *table;
}

// The greys of three-dimensional drawings take the current system colours.
QRgb Map3DColor(QRgb color)
{
    COLORREF replacement;
    // The alpha byte is masked off, so only the colour itself is compared.
    switch (color & 0xFFFFFFu) {
    case 0x808080u:
        replacement = GetSysColor(COLOR_3DSHADOW);
        break;
    case 0xC0C0C0u:
        replacement = GetSysColor(COLOR_3DFACE);
        break;
    case 0xDFDFDFu:
        replacement = GetSysColor(COLOR_3DLIGHT);
        break;
    default:
        return color;
    }
    // COLORREF has red in its lowest byte and QRgb has blue there, so the channels are moved one
    // by one.
    return qRgb(GetRValue(replacement), GetGValue(replacement), GetBValue(replacement));
}

// Hands out a copy, so a registration that replaces the id meanwhile cannot change bytes still
// being decoded.
bool LookupResource(UINT id, std::vector<std::uint8_t>* copy)
{
    std::lock_guard lock(Resources().mutex);
    auto found = Resources().bitmaps.find(id);
    if (found == Resources().bitmaps.end())
        return false;
    *copy = found->second;
    return true;
}

} // namespace

void RegisterBitmapResource(UINT id, const void* dib, std::size_t size)
{
    auto* bytes = static_cast<const std::uint8_t*>(dib);
    std::lock_guard lock(Resources().mutex);
    Resources().bitmaps[id] = bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>();
}

} // namespace platform::gdi

using namespace platform::gdi;

HANDLE LoadImageA(HINSTANCE, LPCSTR name, UINT type, int width, int height, UINT flags)
{
    // Only bitmaps named by a resource id are loaded. The id travels in the pointer value itself,
    // so IS_INTRESOURCE must hold before the cast below.
    if (type != IMAGE_BITMAP || !IS_INTRESOURCE(name) || (flags & LR_LOADFROMFILE) || width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::uint8_t> dib;
    if (!LookupResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), &dib)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    std::size_t bitsOffset = 0;
    DibDecodeOptions options;
    if (flags & LR_LOADMAP3DCOLORS)
        options.mapTableColor = Map3DColor;
    QImage image;
    if (!PackedDibBitsOffset(dib.data(), dib.size(), &bitsOffset) ||
        DecodeDibBlock(dib.data(), dib.size(), bitsOffset, &image, options) != DibError::None) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width > 0 || height > 0) {
        // An extent of 0 keeps the bitmap's own: a 32 by 16 picture asked for at 64 by 0 becomes
        // 64 by 16, without keeping its proportions.
        QSize size(width > 0 ? width : image.width(), height > 0 ? height : image.height());
        // The image made here is dropped at once; it only tests whether the requested size can be
        // had before scaling to it.
        if (AllocateScreenImage(size.width(), size.height()).isNull())
            return nullptr;
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    }
    return RegisterObject(std::make_shared<BitmapObject>(std::move(image)));
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}
