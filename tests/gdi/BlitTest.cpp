// Copies between contexts: cells of a strip, stretched pictures, partial
// repaints, overlapping copies within one bitmap.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

using namespace gditest;

namespace {

// Paints the canvas in blocks of `block` pixels, each block a colour made
// from its block coordinates, so scaled copies can be checked exactly.
COLORREF BlockColor(int bx, int by) { return RGB(bx * 20 % 256, by * 20 % 256, 128); }

void PaintBlocks(Canvas& canvas, int block)
{
    for (int y = 0; y < canvas.image().height(); y += block)
        for (int x = 0; x < canvas.image().width(); x += block) {
            HBRUSH brush = CreateSolidBrush(BlockColor(x / block, y / block));
            RECT r{x, y, x + block, y + block};
            FillRect(canvas.dc(), &r, brush);
            DeleteObject(brush);
        }
}

TEST(Blit, bitBltCopiesOneCellOfAStrip)
{
    // 202 x 30 strip of three 67-pixel cells and one spare column.
    Canvas strip(202, 30);
    const COLORREF cells[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        HBRUSH b = CreateSolidBrush(cells[i]);
        RECT r{67 * i, 0, 67 * (i + 1), 30};
        FillRect(strip.dc(), &r, b);
        DeleteObject(b);
    }
    for (int cell = 0; cell < 3; ++cell) {
        Canvas button(67, 30, RGB(9, 9, 9));
        ASSERT_TRUE(BitBlt(button.dc(), 0, 0, 67, 30, strip.dc(), 67 * cell, 0, SRCCOPY));
        EXPECT_EQ(CountColor(button.image(), cells[cell]), 67 * 30) << cell;
    }
}

TEST(Blit, bitBltWithinOneBitmapHandlesOverlap)
{
    Canvas canvas(10, 1);
    for (int x = 0; x < 10; ++x)
        SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
    ASSERT_TRUE(BitBlt(canvas.dc(), 1, 0, 9, 1, canvas.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
    for (int x = 1; x < 10; ++x)
        EXPECT_EQ(canvas.At(x, 0), RGB((x - 1) * 10, 0, 0)) << x;
}

TEST(Blit, bitBltCopiesOnlyWhatTheSourceHas)
{
    Canvas source(4, 4, RGB(255, 0, 0));
    Canvas target(10, 10);
    ASSERT_TRUE(BitBlt(target.dc(), 0, 0, 10, 10, source.dc(), 2, 2, SRCCOPY));
    EXPECT_EQ(InkBounds(target.image(), RGB(255, 255, 255)), QRect(0, 0, 2, 2));
}

struct StretchCase {
    const char* name;
    QSize picture;
    QSize control;
};

class StretchTest : public ::testing::TestWithParam<StretchCase> {};

TEST_P(StretchTest, fillsTheControlFromTheWholePicture)
{
    const StretchCase& c = GetParam();
    const int block = 8;
    Canvas picture(c.picture.width(), c.picture.height());
    PaintBlocks(picture, block);
    Canvas control(c.control.width(), c.control.height(), RGB(1, 1, 1));
    SetStretchBltMode(control.dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(control.dc(), 0, 0, c.control.width(), c.control.height(), picture.dc(), 0, 0,
                           c.picture.width(), c.picture.height(), SRCCOPY));
    // Each target pixel shows the block under the matching point of the picture.
    for (int y = 0; y < c.control.height(); y += 3)
        for (int x = 0; x < c.control.width(); x += 3) {
            int px = static_cast<int>((x + 0.5) * c.picture.width() / c.control.width());
            int py = static_cast<int>((y + 0.5) * c.picture.height() / c.control.height());
            ASSERT_EQ(control.At(x, y), BlockColor(px / block, py / block)) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StretchTest,
                         ::testing::Values(StretchCase{"halfSize", {64, 48}, {32, 24}},
                                           StretchCase{"outOfProportion", {64, 48}, {200, 20}},
                                           StretchCase{"same", {40, 16}, {40, 16}},
                                           StretchCase{"enlarged", {16, 16}, {50, 70}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stretch to the same size copies pixel for pixel; where the source
// rectangle leaves the picture, the target keeps its own pixels.
struct SameSizeCase {
    const char* name;
    QPoint target;
    QRect source;
    QRect clip; // the part of the target being repainted
};

class SameSizeStretchTest : public ::testing::TestWithParam<SameSizeCase> {};

TEST_P(SameSizeStretchTest, copiesEachPixelAtTheSameOffset)
{
    const SameSizeCase& c = GetParam();
    const QSize pictureSize(24, 16);
    const COLORREF untouched = RGB(1, 2, 3);
    Canvas picture(pictureSize.width(), pictureSize.height());
    for (int y = 0; y < pictureSize.height(); ++y)
        for (int x = 0; x < pictureSize.width(); ++x)
            SetPixel(picture.dc(), x, y, RGB(x * 10, y * 15, 200));
    Canvas target(40, 30, untouched);
    IntersectClipRect(target.dc(), c.clip.left(), c.clip.top(), c.clip.right() + 1, c.clip.bottom() + 1);
    SetStretchBltMode(target.dc(), COLORONCOLOR);
    ASSERT_TRUE(StretchBlt(target.dc(), c.target.x(), c.target.y(), c.source.width(), c.source.height(), picture.dc(),
                           c.source.x(), c.source.y(), c.source.width(), c.source.height(), SRCCOPY));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            QPoint at = QPoint(x, y) - c.target + c.source.topLeft();
            bool drawn = c.clip.contains(x, y) && QRect(c.target, c.source.size()).contains(x, y) &&
                         QRect(QPoint(0, 0), pictureSize).contains(at);
            ASSERT_EQ(target.At(x, y), drawn ? RGB(at.x() * 10, at.y() * 15, 200) : untouched) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, SameSizeStretchTest,
    ::testing::Values(SameSizeCase{"wholePictureAtAnOffset", {5, 7}, {0, 0, 24, 16}, {0, 0, 40, 30}},
                      SameSizeCase{"partOfThePicture", {0, 0}, {6, 3, 10, 9}, {0, 0, 40, 30}},
                      SameSizeCase{"sourceBeyondEveryEdge", {2, 2}, {-4, -3, 32, 22}, {0, 0, 40, 30}},
                      SameSizeCase{"clippedRepaint", {3, 1}, {0, 0, 24, 16}, {10, 4, 8, 6}},
                      SameSizeCase{"sourceWhollyOutside", {0, 0}, {30, 20, 8, 8}, {0, 0, 40, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Blit, stretchOfAClippedRepaintTouchesOnlyTheClipAndShowsTheMatchingHalf)
{
    // The picture's left half is red, its right half blue; the control is
    // twice the size and only its right half is being repainted.
    Canvas picture(40, 20, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT right{20, 0, 40, 20};
    FillRect(picture.dc(), &right, blue);
    DeleteObject(blue);

    Canvas control(80, 40, RGB(0, 255, 0));
    IntersectClipRect(control.dc(), 40, 0, 80, 40);
    RECT clip{};
    GetClipBox(control.dc(), &clip);
    int sl = MulDiv(clip.left, 40, 80), sr = MulDiv(clip.right, 40, 80);
    int st = MulDiv(clip.top, 20, 40), sb = MulDiv(clip.bottom, 20, 40);
    ASSERT_TRUE(StretchBlt(control.dc(), clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                           picture.dc(), sl, st, sr - sl, sb - st, SRCCOPY));
    EXPECT_EQ(CountColor(control.image(), RGB(0, 255, 0), QRect(0, 0, 40, 40)), 40 * 40);
    EXPECT_EQ(CountColor(control.image(), RGB(0, 0, 255), QRect(40, 0, 40, 40)), 40 * 40);
}

TEST(Blit, negativeExtentsMirror)
{
    // The target rectangle runs from x + width to x, right edge excluded as
    // always: x = 4 and width -4 cover columns 0 to 3.
    Canvas picture(4, 1);
    for (int x = 0; x < 4; ++x)
        SetPixel(picture.dc(), x, 0, RGB(x * 50, 0, 0));
    Canvas target(4, 1);
    ASSERT_TRUE(StretchBlt(target.dc(), 4, 0, -4, 1, picture.dc(), 0, 0, 4, 1, SRCCOPY));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(target.At(x, 0), RGB((3 - x) * 50, 0, 0)) << x;
}

TEST(Blit, halftoneBlendsWhatNearestSamplingPicks)
{
    // A one-pixel checkerboard shrunk to a quarter: sampling keeps pure
    // black or white, smoothing gives greys.
    Canvas board(16, 16, RGB(0, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = (y % 2); x < 16; x += 2)
            SetPixel(board.dc(), x, y, RGB(255, 255, 255));
    Canvas sampled(4, 4), smooth(4, 4);
    SetStretchBltMode(sampled.dc(), COLORONCOLOR);
    SetStretchBltMode(smooth.dc(), HALFTONE);
    StretchBlt(sampled.dc(), 0, 0, 4, 4, board.dc(), 0, 0, 16, 16, SRCCOPY);
    StretchBlt(smooth.dc(), 0, 0, 4, 4, board.dc(), 0, 0, 16, 16, SRCCOPY);
    EXPECT_EQ(CountColor(sampled.image(), RGB(0, 0, 0)) + CountColor(sampled.image(), RGB(255, 255, 255)), 16);
    COLORREF middle = smooth.At(1, 1);
    EXPECT_GT(GetRValue(middle), 60);
    EXPECT_LT(GetRValue(middle), 200);
}

TEST(Blit, rasterOperationsCombineSourceAndTarget)
{
    struct Row {
        const char* name;
        DWORD rop;
        COLORREF expected;
    };
    const COLORREF source = RGB(0xF0, 0x0F, 0xAA), target = RGB(0xCC, 0x33, 0x55);
    for (Row row : {Row{"copy", SRCCOPY, source}, Row{"and", SRCAND, RGB(0xC0, 0x03, 0x00)},
                    Row{"or", SRCPAINT, RGB(0xFC, 0x3F, 0xFF)}, Row{"xor", SRCINVERT, RGB(0x3C, 0x3C, 0xFF)},
                    Row{"notSource", NOTSRCCOPY, RGB(0x0F, 0xF0, 0x55)}, Row{"invertTarget", DSTINVERT, RGB(0x33, 0xCC, 0xAA)},
                    Row{"black", BLACKNESS, RGB(0, 0, 0)}, Row{"white", WHITENESS, RGB(255, 255, 255)}}) {
        Canvas s(2, 2, source), t(2, 2, target);
        ASSERT_TRUE(BitBlt(t.dc(), 0, 0, 2, 2, s.dc(), 0, 0, row.rop)) << row.name;
        EXPECT_EQ(t.At(1, 1), row.expected) << row.name;
    }
}

TEST(Blit, windowTargetsRefuseOperationsThatReadThem)
{
    QImage window(10, 10, QImage::Format_RGB32);
    window.fill(Qt::white);
    QPainter painter(&window);
    HDC dc = platform::gdi::CreatePainterDC(&painter, QRect(0, 0, 10, 10), QRegion(0, 0, 10, 10));
    Canvas source(10, 10, RGB(255, 0, 0));
    EXPECT_FALSE(BitBlt(dc, 0, 0, 10, 10, source.dc(), 0, 0, SRCAND));
    EXPECT_TRUE(BitBlt(dc, 0, 0, 10, 10, source.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(source.dc(), 0, 0, 10, 10, dc, 0, 0, SRCCOPY)) << "a window cannot be a source";
    platform::gdi::DeletePainterDC(dc);
    painter.end();
    EXPECT_EQ(window.pixel(5, 5), qRgb(255, 0, 0));
}

TEST(Blit, patBltFillsWithTheSelectedBrush)
{
    Canvas canvas(10, 10);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    HGDIOBJ old = SelectObject(canvas.dc(), face);
    ASSERT_TRUE(PatBlt(canvas.dc(), 2, 2, 4, 3, PATCOPY));
    EXPECT_EQ(CountColor(canvas.image(), GetSysColor(COLOR_BTNFACE)), 12);
    EXPECT_EQ(InkBounds(canvas.image(), RGB(255, 255, 255)), QRect(2, 2, 4, 3));
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    ASSERT_TRUE(PatBlt(canvas.dc(), 0, 0, 10, 10, PATCOPY));
    EXPECT_EQ(CountColor(canvas.image(), GetSysColor(COLOR_BTNFACE)), 12) << "the null brush paints nothing";
    SelectObject(canvas.dc(), old);
}

} // namespace
