#include "DibHarness.h"

#include "platform/gdi/DibDecoder.h"
#include "platform/win32/gdi.h"
#include "platform/win32/kernel.h"

#include <cstring>

namespace dibfuzz {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Where the program expects the pixels: after the 40-byte header and a
// colour table of biClrUsed entries (2^n when 0 at up to 8 bits; at more
// bits biClrUsed, plus 3 masks for BI_BITFIELDS). Computed wide, as the
// program's offset may be far beyond the block.
unsigned long long ProgramBitsOffset(const std::uint8_t* block)
{
    unsigned bitCount = block[14] | block[15] << 8;
    std::uint32_t compression = ReadU32(block + 16);
    unsigned long long colors = ReadU32(block + 32);
    if (bitCount <= 8) {
        if (colors == 0)
            colors = 1ull << bitCount;
    } else if (compression == BI_BITFIELDS) {
        colors += 3;
    }
    return kInfoHeader + 4 * colors;
}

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

bool LoadLikeTheProgram(const std::uint8_t* data, std::size_t size, Outcome& outcome)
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
        // Beyond the block the pointer would be meaningless; the program
        // forms it all the same, and any address outside the block must be
        // refused. One past the block's end stands for all of them.
        unsigned long long offset = ProgramBitsOffset(block);
        const std::uint8_t* bits = offset <= n ? block + offset : block + n;
        auto* info = reinterpret_cast<const BITMAPINFO*>(block);
        HBITMAP bitmap = CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, bits, info, DIB_RGB_COLORS);
        if (bitmap) {
            BITMAP description{};
            GetObjectA(bitmap, sizeof description, &description);
            outcome.width = description.bmWidth;
            outcome.height = description.bmHeight;
            Draw(bitmap, description.bmWidth, description.bmHeight);
            DeleteObject(bitmap);
            loaded = true;
        }
    }
    GlobalFree(block);
    return loaded;
}

} // namespace

Outcome ExerciseBitmapFile(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    outcome.loaded = LoadLikeTheProgram(data, size, outcome);
    QImage image;
    outcome.decoded = platform::gdi::DecodeBmpFile(data, size, &image) == platform::gdi::DibError::None;
    return outcome;
}

} // namespace dibfuzz
