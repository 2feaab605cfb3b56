// The picture static: stretching the picture to the control, repainting
// only the part asked for, the bitmap layouts it reads, the files it
// refuses, and text over the picture.
#include "tests/skin/SkinHostDialog.h"
#include "tests/skin/SkinTestFiles.h"

#include "platform/testing/Testing.h"

#include <QPainter>
#include <QWidget>

#include "tests/skin/NamedRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Loads bitmaps built in memory into the host dialog's picture control and compares its pixels
// with the functions that made them. Good files show stretching, partial repainting and the
// reading of colour tables and masks. Damaged files are loaded over a good picture, which must
// stay, except where the file reads well but no bitmap can be made from it: then the button face
// colour shows. Tests that look at pixels place the control first, because its size decides how
// the picture is stretched. Two more cover text over the picture and SetBitmap.
SKINTEST_NAMED_ROWS;

using namespace skintest;

// 640 x 480 in blocks of 80 x 80, each block its own colour.
constexpr int kBlock = 80;
// With bx from 0 to 7 and by from 0 to 5, red runs from 20 to 230 and green from 20 to 220. No
// channel overflows a byte and no two blocks share a colour.
COLORREF BlockColor(int bx, int by) { return RGB(20 + bx * 30, 20 + by * 40, 200); }
COLORREF BlockPicture(int x, int y) { return BlockColor(x / kBlock, y / kBlock); }

class PictureStaticTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.Open()); }

    // Loads a file written into the temporary folder.
    BOOL Load(const std::string& name, const Bytes& bytes)
    {
        dir.WriteBytes(name, bytes);
        return host.m_picture.LoadFromFile(dir.ProgramPath(name).c_str());
    }

    TempSkinDir dir;
    SkinHostDialog host;
};

struct StretchCase {
    const char* name;
    int width;
    int height;
};

class PictureStretchTest : public PictureStaticTest, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(PictureStretchTest, PictureFillsTheControlInBothDirections)
{
    const int width = GetParam().width;
    const int height = GetParam().height;
    ASSERT_TRUE(Load("page.bmp", Bmp24(640, 480, BlockPicture)));
    host.Place(host.m_picture, 10, 10, width, height);
    QImage shot = host.Snapshot();
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            // Looks at the middle of each block, away from edges where stretching may mix colours.
            // At 1000 x 100, block 3,2 has its middle at 280, 200 in the picture, which gives 10 +
            // 437 = 447 and 10 + 41 = 51. Multiplying before dividing keeps the integer result
            // close.
            int x = 10 + (bx * kBlock + kBlock / 2) * width / 640;
            int y = 10 + (by * kBlock + kBlock / 2) * height / 480;
            EXPECT_EQ(PixelAt(shot, x, y), BlockColor(bx, by)) << "block " << bx << "," << by;
        }
    // The picture ends where the control ends.
    EXPECT_EQ(PixelAt(shot, 10 + width - 1, 10 + height - 1), BlockColor(7, 5));
    EXPECT_EQ(PixelAt(shot, 10, 10), BlockColor(0, 0));
}

// The second size widens the picture and flattens it at once, so a stretch that kept the
// proportions would miss the expected blocks.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureStretchTest,
                         ::testing::Values(StretchCase{"HalfSize", 320, 240}, StretchCase{"OutOfProportion", 1000, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureStaticTest, RepaintOfTheRightHalfCopiesOnlyTheRightHalf)
{
    ASSERT_TRUE(Load("page.bmp", Bmp24(640, 480, BlockPicture)));
    host.Place(host.m_picture, 0, 0, 320, 240);
    QWidget* widget = platform::testing::WidgetOf(host.m_picture.m_hWnd);
    QImage image(320, 240, QImage::Format_RGB32);
    // Block colours all have a blue of 200, so a pixel that still holds this value was not
    // painted.
    const QRgb untouched = qRgb(1, 2, 3);
    image.fill(untouched);
    // The region is drawn with its top left at the offset: the right half stays in place.
    widget->render(&image, QPoint(160, 0), QRegion(160, 0, 160, 240));
    for (int by = 0; by < 6; ++by)
        for (int bx = 0; bx < 8; ++bx) {
            // Block middles at half size: column 3 falls on x = 140 and column 4 on x = 180, one
            // on each side of the border at 160.
            int x = (bx * kBlock + kBlock / 2) / 2;
            int y = (by * kBlock + kBlock / 2) / 2;
            if (bx < 4)
                EXPECT_EQ(image.pixel(x, y), untouched) << "block " << bx << "," << by;
            else
                EXPECT_EQ(PixelAt(image, x, y), BlockColor(bx, by)) << "block " << bx << "," << by;
        }
}

// A 4 x 2 picture of eight colours, exact in every layout below.
const COLORREF kEight[] = {RGB(0, 0, 0),     RGB(255, 0, 0),   RGB(0, 255, 0),     RGB(0, 0, 255),
                           RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255),   RGB(255, 255, 255)};
// Row by row, four to a row: x = 1, y = 1 is entry 5, cyan. Its channels are 0 or 255, the two
// ends of a channel, which 5 or 6 bits can hold as well.
COLORREF EightAt(int x, int y) { return kEight[y * 4 + x]; }

std::vector<COLORREF> Table(int entries)
{
    // Entries after the eighth get a grey that is not in kEight, so a wrong index shows up. The
    // loop writes eight entries without a check, so the table must have at least that many.
    std::vector<COLORREF> table(static_cast<std::size_t>(entries), RGB(9, 9, 9));
    for (int i = 0; i < 8; ++i)
        table[static_cast<std::size_t>(i)] = kEight[i];
    return table;
}

struct LayoutCase {
    const char* name;
    std::function<Bytes()> file;
};

class PictureLayoutTest : public PictureStaticTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PictureLayoutTest, PixelsAreFoundAfterHeaderAndTable)
{
    ASSERT_TRUE(Load("layout.bmp", GetParam().file()));
    host.Place(host.m_picture, 0, 0, 4, 2);
    QImage shot = host.Snapshot();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(PixelAt(shot, x, y), EightAt(x, y)) << x << "," << y;
}

// Gives each pixel the index of its own colour in the table, in the same order as EightAt.
auto EightIndex = [](int x, int y) { return static_cast<std::uint8_t>(y * 4 + x); };

// With 8 bits per pixel a colour count of 0 means the full 256 entries. The row with 16 says so in
// the header, and its pixels start 240 x 4 = 960 bytes earlier than after a full table.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureLayoutTest,
    ::testing::Values(LayoutCase{"Rgb24NoTable", [] { return Bmp24(4, 2, EightAt); }},
                      LayoutCase{"Indexed8FullTable", [] { return Bmp8(4, 2, Table(256), 0, EightIndex); }},
                      LayoutCase{"Indexed8ClrUsed16", [] { return Bmp8(4, 2, Table(16), 16, EightIndex); }},
                      LayoutCase{"Bitfields565", [] { return Bmp16Bitfields565(4, 2, EightAt); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::function<Bytes()> file; // null: no file at all
};

class PictureRefusalTest : public PictureStaticTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PictureRefusalTest, RefusedFileKeepsThePreviousPicture)
{
    const COLORREF green = RGB(0, 160, 0);
    ASSERT_TRUE(Load("good.bmp", SolidBmp(40, 20, green)));
    host.Place(host.m_picture, 0, 0, 40, 20);
    // A row made with nullptr holds an empty std::function, which tests as false and would throw
    // if called.
    BOOL loaded = GetParam().file ? Load("bad.bmp", GetParam().file())
                                  : host.m_picture.LoadFromFile(dir.ProgramPath("absent.bmp").c_str());
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{0, 0, 40, 20}, green));
}

Bytes Truncated()
{
    Bytes bytes = SolidBmp(40, 20, RGB(200, 0, 0));
    // The headers still promise the seven bytes cut from the end of the pixels.
    bytes.resize(bytes.size() - 7);
    return bytes;
}

Bytes WrongSignature()
{
    Bytes bytes = SolidBmp(40, 20, RGB(200, 0, 0));
    bytes[1] = 'A';
    return bytes;
}

Bytes ColorTablePastEnd()
{
    Bytes bytes = Bmp8(4, 2, Table(16), 16, EightIndex);
    // The count is stored low byte first, so this one byte turns 16 into 255. The table would then
    // take 1020 bytes, while only 64 bytes of table and 8 of pixels follow the header.
    bytes[kBiClrUsedOffset] = 0xFF; // 255 entries claimed, 16 written
    return bytes;
}

Bytes HugeColorCount()
{
    Bytes bytes = Bmp8(4, 2, Table(16), 16, EightIndex);
    // The count becomes 0xFFFFFFFF. Times 4 bytes an entry, it wraps in 32 bits to 0xFFFFFFFC,
    // which is -4 as a signed number, so a size check done in 32 bits could be fooled.
    for (int i = 0; i < 4; ++i)
        bytes[kBiClrUsedOffset + static_cast<std::size_t>(i)] = 0xFF;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureRefusalTest,
    ::testing::Values(RefusalCase{"Missing", nullptr}, RefusalCase{"Truncated", Truncated},
                      RefusalCase{"WrongSignature", WrongSignature}, RefusalCase{"ColorTablePastEnd", ColorTablePastEnd},
                      RefusalCase{"HugeColorCount", HugeColorCount},
                      RefusalCase{"ShorterThanFileHeader", [] { return Bytes{'B', 'M', 1, 2, 3}; }},
                      RefusalCase{"HeaderCutShort", [] {
                                      Bytes bytes = SolidBmp(4, 2, RGB(1, 1, 1));
                                      // Keeps the file header and half of the 40-byte information
                                      // header, which ends right after biCompression.
                                      bytes.resize(14 + 20);
                                      return bytes;
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureStaticTest, BitmapThatCannotBeMadeLeavesNoPicture)
{
    ASSERT_TRUE(Load("good.bmp", SolidBmp(40, 20, RGB(0, 160, 0))));
    host.Place(host.m_picture, 0, 0, 40, 20);
    Bytes unknownCompression = SolidBmp(40, 20, RGB(200, 0, 0));
    // biCompression lies 16 bytes into the information header, behind the 14 bytes of the file
    // header. The file is otherwise whole, so it fails later than the refused ones, when the old
    // picture is already gone.
    unknownCompression[14 + 16] = 9;
    EXPECT_FALSE(Load("odd.bmp", unknownCompression));
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{0, 0, 40, 20}, ::GetSysColor(COLOR_BTNFACE)));
}

TEST_F(PictureStaticTest, WithoutPictureShowsTheButtonFaceColour)
{
    host.Place(host.m_picture, 0, 0, 30, 30);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{0, 0, 30, 30}, ::GetSysColor(COLOR_BTNFACE)));

    const INT index = COLOR_BTNFACE;
    // Kept so that it can be put back at the end, since SetSysColors does not change the colour
    // for this control alone.
    const COLORREF original = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF changed = RGB(90, 30, 60);
    ::SetSysColors(1, &index, &changed);
    // Nothing was loaded or placed in between, so the control must not hold on to an older copy of
    // the colour.
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{0, 0, 30, 30}, changed));
    ::SetSysColors(1, &index, &original);
}

TEST_F(PictureStaticTest, SubclassingAddsOwnerDrawBitsAndTheTextIsCentredOverThePicture)
{
    // Checked before any picture is loaded: the style is there as soon as the dialog is open.
    EXPECT_EQ(host.m_picture.GetStyle() & SS_TYPEMASK, static_cast<DWORD>(SS_OWNERDRAW));
    const COLORREF blue = RGB(0, 0, 180);
    ASSERT_TRUE(Load("plain.bmp", SolidBmp(200, 40, blue)));
    host.Place(host.m_picture, 0, 0, 200, 40);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{0, 0, 200, 40}, blue)) << "no text, only the picture";

    host.m_picture.SetWindowText("IIII");
    host.m_picture.Invalidate(TRUE);
    RECT text = BoundsOfOtherPixels(host.Snapshot(), RECT{0, 0, 200, 40}, blue);
    // Empty bounds mean that no text was drawn, and their middle would say nothing.
    ASSERT_LT(text.left, text.right);
    // Four equal letters are even on both sides, so their middle should lie at 200 / 2 = 100; two
    // pixels either way allow for the space around the glyphs.
    EXPECT_NEAR((text.left + text.right) / 2.0, 100.0, 2.0);
    EXPECT_EQ(text.top >= 0 && text.top < 8, true) << "single line from the top, no vertical centring";
}

TEST_F(PictureStaticTest, SetBitmapRefusesWhatIsNoBitmap)
{
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    // A brush is a real GDI object of the wrong kind, so a test for null alone would let it
    // through.
    EXPECT_EQ(host.m_picture.SetBitmap(reinterpret_cast<HBITMAP>(brush)), 0);
    EXPECT_EQ(host.m_picture.SetBitmap(nullptr), 0);
    HBITMAP bitmap = ::CreateCompatibleBitmap(::GetDC(nullptr), 8, 4);
    EXPECT_GT(host.m_picture.SetBitmap(bitmap), 0);
    // The control holds the very handle it was given and not a copy, so the bitmap has to live as
    // long as it is shown.
    EXPECT_EQ(host.m_picture.m_hBitmap, bitmap);
}

} // namespace
