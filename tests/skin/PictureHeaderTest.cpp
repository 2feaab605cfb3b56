// Bitmap files as picture editors write them: every information header size
// with the colour table after it, pixels where the file header's bfOffBits
// puts them, and the files whose headers say the pixels are not there.
#include "tests/gdi/DibBuilder.h"
#include "tests/skin/SkinHostDialog.h"
#include "tests/skin/SkinTestFiles.h"

#include "tests/skin/NamedRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds bitmap files of 5 x 3 pixels in memory, loads them into the host dialog's picture control
// and compares the snapshot with the colours they were built from. One table crosses five header
// sizes with five colour depths and adds files with a gap before the pixels. Other tests overwrite
// bfOffBits or the header size in a finished file, to see which values are passed over and which
// make the load fail. PictureFor supplies both the file's content and the expected pixels, so the
// two cannot drift apart.
SKINTEST_NAMED_ROWS;

using namespace skintest;
using gditest::Layout;

constexpr int kWidth = 5;
constexpr int kHeight = 3;
constexpr std::size_t kOffBitsAt = 10; // bfOffBits in the file header

struct HeaderCase {
    std::string name;
    Layout layout;
    std::uint32_t headerSize;
    // Extra bytes between the end of the table and the first pixel row; 0 when the pixels follow
    // at once.
    std::size_t gap;
};

gditest::Picture PictureFor(Layout layout)
{
    // One bit per pixel can tell only two colours apart, so the cycle is cut to red and blue, the
    // first two of the longer one.
    if (layout == Layout::Indexed1)
        return gditest::CyclePicture(kWidth, kHeight, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
    return gditest::CyclePicture(kWidth, kHeight,
                                 {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(255, 255, 255)});
}

Bytes FileFor(const HeaderCase& c)
{
    return gditest::BuildBmpFile(gditest::BuildDib(PictureFor(c.layout), {c.layout, false, c.headerSize, c.gap}));
}

class PictureHeaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Open()); }

    // Each call writes over the same picture.bmp, so a second load in one test reads new bytes
    // from the same path. The result is handed back because some callers expect a refusal.
    BOOL Load(const Bytes& bytes)
    {
        dir.WriteBytes("picture.bmp", bytes);
        return host.m_picture.LoadFromFile(dir.ProgramPath("picture.bmp").c_str());
    }

    TempSkinDir dir;
    SkinHostDialog host;
};

class PictureHeaderLayoutTest : public PictureHeaderTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(PictureHeaderLayoutTest, PixelsAreReadWhereTheFileSaysTheyAre)
{
    ASSERT_TRUE(Load(FileFor(GetParam())));
    // The control gets the picture's own size, so nothing is stretched and one control pixel
    // stands for one file pixel.
    host.Place(host.m_picture, 0, 0, kWidth, kHeight);
    QImage shot = host.Snapshot();
    const gditest::Picture expected = PictureFor(GetParam().layout);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            QRgb c = expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            EXPECT_EQ(PixelAt(shot, x, y), RGB(qRed(c), qGreen(c), qBlue(c))) << x << "," << y;
        }
}

std::vector<HeaderCase> HeaderRows()
{
    struct Depth {
        const char* name;
        Layout layout;
    };
    const Depth depths[] = {{"1Bit", Layout::Indexed1}, {"4Bit", Layout::Indexed4}, {"8Bit", Layout::Indexed8},
                            {"24Bit", Layout::Rgb24},   {"32Bit", Layout::Rgb32}};
    std::vector<HeaderCase> rows;
    // Five sizes by five depths give 25 rows, named like Header40_1Bit. googletest takes these as
    // test names, so they must be unique and hold only letters, digits and underscores.
    for (std::uint32_t size : {40u, 52u, 56u, 108u, 124u})
        for (const Depth& depth : depths)
            rows.push_back({"Header" + std::to_string(size) + "_" + depth.name, depth.layout, size, 0});
    // Pixels further on than the table ends, as some editors align them.
    rows.push_back({"Header40_4Bit_Gap", Layout::Indexed4, 40, 2});
    rows.push_back({"Header40_24Bit_Gap", Layout::Rgb24, 40, 6});
    rows.push_back({"Header52_16BitMasks_Gap", Layout::Bitfields565, 52, 4});
    rows.push_back({"Header108_8Bit_Gap", Layout::Indexed8, 108, 64});
    rows.push_back({"Header124_32BitMasks_Gap", Layout::V5Bitfields32, 124, 84});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Headers, PictureHeaderLayoutTest, ::testing::ValuesIn(HeaderRows()),
                         [](const auto& info) { return info.param.name; });

TEST_F(PictureHeaderTest, OffsetIntoTheHeaderOrTableIsPassedOver)
{
    // 54 is where the colour table begins, 74 lies 20 bytes into it and 1 is inside the file
    // header. None of them can be the start of the pixels, so the file must load as if the offset
    // were right.
    for (std::uint32_t offBits : {14u + 40u, 14u + 40u + 20u, 1u}) {
        Bytes bytes = FileFor({"", Layout::Indexed4, 40, 0});
        gditest::PutU32(bytes, kOffBitsAt, offBits);
        ASSERT_TRUE(Load(bytes)) << offBits;
        host.Place(host.m_picture, 0, 0, kWidth, kHeight);
        EXPECT_EQ(PixelAt(host.Snapshot(), 0, 0), RGB(255, 0, 0)) << offBits;
        EXPECT_EQ(PixelAt(host.Snapshot(), 1, 0), RGB(0, 0, 255)) << offBits;
    }
}

struct RefusedCase {
    const char* name;
    // The lambdas in the table capture nothing, so a plain function pointer can hold them; the
    // bytes are built only when the test runs.
    Bytes (*file)();
};

class PictureHeaderRefusalTest : public PictureHeaderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(PictureHeaderRefusalTest, RefusedFileKeepsThePreviousPicture)
{
    const COLORREF green = RGB(0, 160, 0);
    // This green differs from the 0, 255, 0 of the built files, so pixels of a refused file could
    // not pass for it.
    ASSERT_TRUE(Load(SolidBmp(kWidth, kHeight, green)));
    host.Place(host.m_picture, 0, 0, kWidth, kHeight);
    EXPECT_FALSE(Load(GetParam().file()));
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{0, 0, kWidth, kHeight}, green));
}

Bytes WithOffBits(const HeaderCase& c, std::uint32_t offBits)
{
    Bytes bytes = FileFor(c);
    gditest::PutU32(bytes, kOffBitsAt, offBits);
    return bytes;
}

Bytes WithHeaderSize(std::uint32_t size)
{
    Bytes bytes = FileFor({"", Layout::Rgb24, 40, 0});
    // The header's own size is its first field, right behind the 14 bytes of the file header. Only
    // the number changes; the bytes after it are still those of a 40-byte header.
    gditest::PutU32(bytes, 14, size);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureHeaderRefusalTest,
    ::testing::Values(
        RefusedCase{"OffBitsPastTheEnd",
                    [] { return WithOffBits({"", Layout::Rgb32, 124, 0}, 0x7FFFFFF0u); }},
        RefusedCase{"OffBitsAtTheEnd",
                    [] {
                        HeaderCase c{"", Layout::Indexed8, 40, 0};
                        // An offset equal to the file's size is the first position with no byte
                        // behind it.
                        return WithOffBits(c, static_cast<std::uint32_t>(FileFor(c).size()));
                    }},
        RefusedCase{"OffBitsLeavingTooFewRows",
                    [] {
                        HeaderCase c{"", Layout::Rgb24, 108, 0};
                        // A row of five 3-byte pixels takes 15 bytes, padded to 16, so three rows
                        // need 48. This offset leaves 8.
                        return WithOffBits(c, static_cast<std::uint32_t>(FileFor(c).size() - 8));
                    }},
        RefusedCase{"CoreHeader12", [] { return WithHeaderSize(12); }},
        RefusedCase{"Header64", [] { return WithHeaderSize(64); }},
        RefusedCase{"HeaderLargerThanTheFile", [] { return WithHeaderSize(0x10000); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
