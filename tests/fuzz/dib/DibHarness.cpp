#include "DibHarness.h"

#include "platform/gdi/DibDecoder.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"
#include "skin/PackedBitmapLayout.h"

#include <cstring>

namespace dibfuzz {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

// Draws the bitmap stretched into a small memory context and back, so that
// a decoded picture is used the way the controls use it.
void Draw(HBITMAP bitmap, int width, int height)
{
    HDC source = CreateCompatibleDC(nullptr);
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateCompatibleBitmap(source, 16, 16);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    HGDIOBJ oldTarget = SelectObject(target, canvas);
    StretchBlt(target, 0, 0, 16, 16, source, 0, 0, width, height, SRCCOPY);
    BitBlt(target, 0, 0, 16, 16, source, width / 2, height / 2, SRCCOPY);
    SelectObject(source, oldSource);
    SelectObject(target, oldTarget);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(canvas);
}

bool LoadLikeTheProgram(const std::uint8_t* data, std::size_t size, Outcome& outcome, QImage& image)
{
    if (size < kFileHeader || data[0] != 'B' || data[1] != 'M')
        return false;
    std::size_t n = size - kFileHeader;
    auto* block = static_cast<std::uint8_t*>(GlobalAlloc(GMEM_FIXED, n));
    if (!block)
        return false;
    std::memcpy(block, data + kFileHeader, n);
    bool loaded = false;
    if (n >= kInfoHeader) {
        // The layer gets the pointer the program would form; for a file the
        // program refuses, one past the block's end stands for every pointer
        // outside it, which the layer must refuse as well.
        std::size_t offset = 0;
        bool accepted = FindPackedBitmapBits(data, block, n, &offset);
        const std::uint8_t* bits = accepted ? block + offset : block + n;
        auto* info = reinterpret_cast<const BITMAPINFO*>(block);
        HBITMAP bitmap = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
        if (bitmap) {
            BITMAP description{};
            GetObjectA(bitmap, sizeof description, &description);
            outcome.width = description.bmWidth;
            outcome.height = description.bmHeight;
            Draw(bitmap, description.bmWidth, description.bmHeight);
            DeleteObject(bitmap);
            loaded = accepted;
        }
        if (loaded)
            platform::gdi::DecodeDibBlock(block, n, offset, &image);
    }
    GlobalFree(block);
    return loaded;
}

} // namespace

Outcome ExerciseBitmapFile(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    QImage loaded;
    outcome.loaded = LoadLikeTheProgram(data, size, outcome, loaded);
    QImage image;
    outcome.decoded = platform::gdi::DecodeBmpFile(data, size, &image) == platform::gdi::DibError::None;
    outcome.samePixels = outcome.loaded && outcome.decoded && loaded == image;
    return outcome;
}

} // namespace dibfuzz
