// CreateDIBitmap reads only inside the GlobalAlloc block its pointers lie
// in; bitmap resources load with their greys mapped to the system colours.
#include "DibBuilder.h"
#include "GdiTestSupport.h"

#include "platform/kernel/AllocationBounds.h"
#include "platform/gdi/BitmapResources.h"
#include "platform/win32/kernel.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace gditest;

namespace {

// A block of the global heap holding a copy of the bytes.
class GlobalBlock {
public:
    // Fixed memory does not move, so the value GlobalAlloc returns is the pointer itself, and the
    // destructor hands that same value to GlobalFree. The block is exactly as long as the bytes,
    // which lets a test shorten the vector to shorten the block.
    explicit GlobalBlock(const std::vector<std::uint8_t>& bytes)
        : m_memory(static_cast<std::uint8_t*>(GlobalAlloc(GMEM_FIXED, bytes.size())))
    {
        std::memcpy(m_memory, bytes.data(), bytes.size());
    }
    ~GlobalBlock() { GlobalFree(m_memory); }
    std::uint8_t* data() const { return m_memory; }

private:
    std::uint8_t* m_memory;
};

// Passes the header inside the block as both header and info, so the two agree, and takes the
// pixels from the same block. A refusal then comes from the sizes or the offset.
HBITMAP Create(const GlobalBlock& block, std::size_t bitsOffset)
{
    auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
    return CreateDIBitmap(platform::gdi::ScreenDC(), &info->bmiHeader, CBM_INIT, block.data() + bitsOffset, info,
                          DIB_RGB_COLORS);
}

TEST(DibBitmap, createsAScreenBitmapFromABlock)
{
    Picture picture = CyclePicture(6, 4, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
    PackedDib dib = BuildDib(picture, {Layout::Indexed8Used16});
    GlobalBlock block(dib.bytes);
    HBITMAP bitmap = Create(block, dib.bitsOffset);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(info.bmBitsPixel, 32);
    const QImage* image = platform::gdi::BitmapImage(bitmap);
    ASSERT_NE(image, nullptr);
    // The colour index is (x + 2y) mod 2, so (1, 0) gives 1, blue, and (0, 1) gives 2 mod 2 = 0,
    // red. The stored bitmap is 32 bits deep although the source has 8.
    EXPECT_EQ(image->pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image->pixel(0, 1), qRgb(255, 0, 0));
    DeleteObject(bitmap);
}

// The bitmap is well formed, but its bytes lie in a vector and not in a GlobalAlloc block. Where
// the pointers lie is thus the only ground for refusing it.
TEST(DibBitmap, refusesPointersOutsideAnyBlock)
{
    PackedDib dib = BuildDib(CyclePicture(2, 2, {qRgb(1, 2, 3)}), {Layout::Rgb24});
    auto* info = reinterpret_cast<const BITMAPINFO*>(dib.bytes.data());
    EXPECT_EQ(CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, dib.bytes.data() + dib.bitsOffset, info,
                             DIB_RGB_COLORS),
              nullptr);
}

TEST(DibBitmap, refusesPixelsInAnotherBlock)
{
    // What a corrupt colour count computes may land in some other block.
    PackedDib dib = BuildDib(CyclePicture(2, 2, {qRgb(1, 2, 3)}), {Layout::Rgb24});
    // A 24-bit layout has neither masks nor a colour table, so byte 40 is exactly where the pixels
    // start. Both halves are live blocks, and what is wrong is only that they are two.
    GlobalBlock header(std::vector<std::uint8_t>(dib.bytes.begin(), dib.bytes.begin() + 40));
    GlobalBlock pixels(std::vector<std::uint8_t>(dib.bytes.begin() + 40, dib.bytes.end()));
    auto* info = reinterpret_cast<const BITMAPINFO*>(header.data());
    EXPECT_EQ(CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, pixels.data(), info, DIB_RGB_COLORS), nullptr);
}

TEST(DibBitmap, refusesPixelsRunningPastTheBlock)
{
    PackedDib dib = BuildDib(CyclePicture(8, 8, {qRgb(1, 2, 3)}), {Layout::Rgb24});
    // Eight pixels of three bytes make rows of 24 bytes, 192 in all. Dropping one byte leaves 191,
    // the smallest possible shortfall.
    dib.bytes.resize(dib.bytes.size() - 1);
    GlobalBlock block(dib.bytes);
    EXPECT_EQ(Create(block, dib.bitsOffset), nullptr);
}

TEST(DibBitmap, refusesAHeaderThatDisagreesWithTheInfo)
{
    PackedDib dib = BuildDib(CyclePicture(4, 4, {qRgb(1, 2, 3)}), {Layout::Rgb24});
    GlobalBlock block(dib.bytes);
    auto* info = reinterpret_cast<const BITMAPINFO*>(block.data());
    BITMAPINFOHEADER other = info->bmiHeader;
    other.biWidth = 400;
    EXPECT_EQ(CreateDIBitmap(nullptr, &other, CBM_INIT, block.data() + dib.bitsOffset, info, DIB_RGB_COLORS), nullptr);
    // With the width put right, the same separate header is accepted. The comparison is therefore
    // of the values in the two headers, not of their addresses.
    other.biWidth = 4;
    HBITMAP same = CreateDIBitmap(nullptr, &other, CBM_INIT, block.data() + dib.bitsOffset, info, DIB_RGB_COLORS);
    EXPECT_NE(same, nullptr);
    DeleteObject(same);
    // Only the last argument differs from the call that just succeeded, so the palette mode itself
    // is what is refused.
    EXPECT_EQ(CreateDIBitmap(nullptr, &other, CBM_INIT, block.data() + dib.bitsOffset, info, DIB_PAL_COLORS), nullptr);
}

TEST(DibBitmap, withoutInitGivesABlackBitmapOfTheHeadersSize)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 5;
    // A negative height means rows stored from the top. The bitmap gets the absolute value, 7
    // rows.
    header.biHeight = -7;
    header.biBitCount = 24;
    HBITMAP bitmap = CreateDIBitmap(nullptr, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    const QImage* image = platform::gdi::BitmapImage(bitmap);
    EXPECT_EQ(image->size(), QSize(5, 7));
    EXPECT_EQ(image->pixel(4, 6), qRgb(0, 0, 0));
    DeleteObject(bitmap);
    // An oversized width is refused even though there are no pixel bytes to check it against.
    header.biWidth = 100000;
    EXPECT_EQ(CreateDIBitmap(nullptr, &header, 0, nullptr, nullptr, DIB_RGB_COLORS), nullptr);
}

// Small blocks come from the heap, skin-bitmap sizes are mapped whole, very
// large ones come from the heap again: the same promises for all.
class GlobalMemorySizes : public ::testing::TestWithParam<std::size_t> {};

// Runs once for each size listed below. The bounds must be those that were asked for, whichever
// way the memory was obtained.
TEST_P(GlobalMemorySizes, blocksKnowTheirBoundsUntilFreed)
{
    const std::size_t bytes = GetParam();
    auto* block = static_cast<char*>(GlobalAlloc(GPTR, bytes));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 0) << "GPTR zeroes the block";
    EXPECT_EQ(block[bytes - 1], 0) << "GPTR zeroes the block";
    block[bytes - 1] = 1;
    const void* base = nullptr;
    std::size_t size = 0;
    // A pointer into the middle must lead back to the start of the block and to the size
    // requested, not to one rounded up by the allocator.
    ASSERT_TRUE(platform::kernel::FindAllocationBounds(block + 10, &base, &size));
    EXPECT_EQ(base, block);
    EXPECT_EQ(size, bytes);
    // The range is half open: the last byte belongs to the block and the address one past it does
    // not. Null may be passed for results that are not wanted.
    EXPECT_TRUE(platform::kernel::FindAllocationBounds(block + bytes - 1, nullptr, nullptr));
    EXPECT_FALSE(platform::kernel::FindAllocationBounds(block + bytes, nullptr, nullptr));
    EXPECT_EQ(GlobalFree(block), nullptr);
    // The freed address is only looked up, never read through.
    EXPECT_FALSE(platform::kernel::FindAllocationBounds(block + 10, nullptr, nullptr));
    int local = 0;
    // GlobalFree answers null on success and the pointer it was given on failure.
    EXPECT_EQ(GlobalFree(&local), &local) << "freeing foreign memory fails";
}

// 791348 is the block of the 638 x 413 bitmap decoded below: 638 * 3 = 1914 bytes, padded to 1916,
// times 413 rows is 791308, plus the 40-byte header.
INSTANTIATE_TEST_SUITE_P(Sizes, GlobalMemorySizes,
                         ::testing::Values(std::size_t{64}, std::size_t{256 * 1024}, std::size_t{791348},
                                           std::size_t{40} << 20));

// A skin's background (a 24-bit file of about 800 KiB decoded into 1 MiB):
// every pixel as in the file, and the file's last row short is still refused.
TEST(DibBitmap, decodesASkinSizedBitmapWhole)
{
    Picture picture = CyclePicture(638, 413, {qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(1, 2, 3), qRgb(90, 80, 70)});
    PackedDib dib = BuildDib(picture, {Layout::Rgb24});
    GlobalBlock block(dib.bytes);
    HBITMAP bitmap = Create(block, dib.bitsOffset);
    ASSERT_NE(bitmap, nullptr);
    const QImage* image = platform::gdi::BitmapImage(bitmap);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->size(), QSize(638, 413));
    // Mismatches are counted so that a broken decoder gives one failure and not up to 263494 of
    // them.
    int wrong = 0;
    for (int y = 0; y < 413; ++y)
        for (int x = 0; x < 638; ++x)
            wrong += image->pixel(x, y) != picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    EXPECT_EQ(wrong, 0);
    QImage copy = *image; // shared, then changed apart from the bitmap
    // QImage shares its pixels until one side writes, so this call gives the copy pixels of its
    // own. After the bitmap is deleted only the copy may be read, since the image pointer belongs
    // to the bitmap.
    copy.setPixel(0, 0, qRgb(9, 9, 9));
    EXPECT_EQ(image->pixel(0, 0), picture[0][0]);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(9, 9, 9)) << "a copy outlives the bitmap";
    EXPECT_EQ(copy.pixel(637, 412), picture[412][637]);

    // The byte removed is one of the two padding bytes of the last stored row. Even a row whose
    // pixels are all present is refused when its padding is cut.
    dib.bytes.resize(dib.bytes.size() - 1);
    GlobalBlock shortBlock(dib.bytes);
    EXPECT_EQ(Create(shortBlock, dib.bitsOffset), nullptr);
}

TEST(BitmapResource, loadsByIdAndMapsTheThreeDimensionalGreys)
{
    Picture picture = {{qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(223, 223, 223), qRgb(10, 20, 30)}};
    PackedDib dib = BuildDib(picture, {Layout::Indexed4});
    platform::gdi::RegisterBitmapResource(4711, dib.bytes.data(), dib.bytes.size());

    HBITMAP mapped = static_cast<HBITMAP>(LoadImageA(nullptr, MAKEINTRESOURCEA(4711), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    ASSERT_NE(mapped, nullptr);
    const QImage* image = platform::gdi::BitmapImage(mapped);
    // The expected colour is asked of the system, so the test holds for any colour scheme. A
    // COLORREF has red in its low byte and a QRgb has blue there, hence the rebuilding channel by
    // channel.
    auto expect = [&](int x, int color) {
        COLORREF c = GetSysColor(color);
        EXPECT_EQ(image->pixel(x, 0), qRgb(GetRValue(c), GetGValue(c), GetBValue(c))) << x;
    };
    expect(0, COLOR_3DSHADOW);
    expect(1, COLOR_3DFACE);
    expect(2, COLOR_3DLIGHT);
    // A colour that is none of the three greys passes through unchanged.
    EXPECT_EQ(image->pixel(3, 0), qRgb(10, 20, 30));

    HBITMAP plain = LoadBitmapA(nullptr, MAKEINTRESOURCEA(4711));
    ASSERT_NE(plain, nullptr);
    // LoadBitmapA takes no flags and maps nothing, so the middle grey keeps its value from the
    // resource.
    EXPECT_EQ(platform::gdi::BitmapImage(plain)->pixel(1, 0), qRgb(192, 192, 192));
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(4712), IMAGE_BITMAP, 0, 0, 0), nullptr);
    // The id is registered, but as a bitmap, so asking for an icon finds nothing.
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(4711), IMAGE_ICON, 0, 0, 0), nullptr);
    DeleteObject(mapped);
    DeleteObject(plain);
}

} // namespace
