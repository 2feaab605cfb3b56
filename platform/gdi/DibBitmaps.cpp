// CreateDIBitmap: packed bitmaps to screen-format bitmaps, with every pointer
// checked against the GlobalAlloc block holding the bitmap.
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DibDecoder.h"
#include "platform/kernel/AllocationBounds.h"

#include <cstring>

using namespace platform::gdi;

namespace {

// How many bytes are readable from p to the end of its block; 0 when p lies
// in no known block.
std::size_t ReadableFrom(const void* p, const void** block = nullptr)
{
    const void* base = nullptr;
    std::size_t size = 0;
    if (!p || !platform::kernel::FindAllocationBounds(p, &base, &size))
        return 0;
    if (block)
        *block = base;
    return size - static_cast<std::size_t>(static_cast<const std::uint8_t*>(p) - static_cast<const std::uint8_t*>(base));
}

// A header given apart from the info must describe the same bitmap. The
// header itself is a fixed-size structure; what runs on past fixed sizes (the
// colour table, the pixels) is what needs the block's bounds.
bool HeaderAgrees(const BITMAPINFOHEADER* header, const BITMAPINFO* info)
{
    if (!header || static_cast<const void*>(header) == static_cast<const void*>(info))
        return header != nullptr;
    BITMAPINFOHEADER a, b;
    std::memcpy(&a, header, sizeof a);
    std::memcpy(&b, &info->bmiHeader, sizeof b);
    return a.biWidth == b.biWidth && a.biHeight == b.biHeight && a.biBitCount == b.biBitCount;
}

HBITMAP Uninitialised(const BITMAPINFOHEADER* header)
{
    if (!header) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    BITMAPINFOHEADER h;
    std::memcpy(&h, header, sizeof h);
    long long rows = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
    QImage image = AllocateScreenImage(h.biWidth, rows);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::black);
    return static_cast<HBITMAP>(RegisterObject(std::make_shared<BitmapObject>(std::move(image))));
}

} // namespace

HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    // A null context stands for the screen; the result is in the screen's format either way.
    if (dc && !LookupDC(dc))
        return nullptr;
    if (!(init & CBM_INIT))
        return Uninitialised(header);
    if (usage != DIB_RGB_COLORS || !info || !bits) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Pixels computed from a corrupt colour count may point past the block,
    // perhaps into another one: they must lie in the block of the header.
    const void* infoBlock = nullptr;
    const void* bitsBlock = nullptr;
    std::size_t infoSize = ReadableFrom(info, &infoBlock);
    std::size_t bitsSize = ReadableFrom(bits, &bitsBlock);
    if (infoSize < sizeof(BITMAPINFOHEADER) || bitsSize == 0 || infoBlock != bitsBlock || !HeaderAgrees(header, info)) {
        SetLastError(ERROR_INVALID_PARAMETER); // outside the block, or inconsistent
        return nullptr;
    }
    QImage image;
    DibError error = DecodeDibParts(reinterpret_cast<const std::uint8_t*>(info), infoSize,
                                    static_cast<const std::uint8_t*>(bits), bitsSize, &image);
    if (error != DibError::None) {
        SetLastError(error == DibError::OutOfMemory ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBITMAP>(RegisterObject(std::make_shared<BitmapObject>(std::move(image))));
}
