// Rectangles and fills: exclusive right and bottom edges, the null pen's
// smaller inside, and bands of a gradient meeting exactly.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gditest;

namespace {

// Neighbouring bands always differ, because the blue part alternates between 200 and 40. A band
// one pixel out of place therefore shows up as a wrong colour.
COLORREF BandColor(int i) { return RGB(i * 7 % 256, 255 - i * 5 % 256, i % 2 ? 40 : 200); }

// Bands as a horizontal gradient draws them: each from its x to the next
// band's x plus one, the last to the right edge plus one, with the null pen.
void DrawBands(HDC dc, const RECT& rect, int maxBands)
{
    int width = rect.right - rect.left;
    int bands = std::min(maxBands, width);
    // Keeps the division below valid when the rectangle has no width and so no bands.
    int divisor = bands > 1 ? bands : 1;
    int bandWidth = width / divisor;
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    int x = rect.left;
    for (int i = 0; i < bands; ++i) {
        // The last band takes up what the integer division left over. At width 250 there are 100
        // bands of 2 pixels, and the last starts at 198 and is 52 wide.
        int right = i == bands - 1 ? rect.right : x + bandWidth;
        HBRUSH brush = CreateSolidBrush(BandColor(i));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        // With the null pen the fill stops a pixel short of the given edge, so right + 1 fills up
        // to column right - 1. The bottom is passed unchanged and so loses its last row.
        Rectangle(dc, x, rect.top, right + 1, rect.bottom);
        // The brush must be out of the context before it is deleted, once per band.
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        x = right;
    }
    SelectObject(dc, oldPen);
}

// The expected width is the rectangle's width divided by the number of bands, at most 100, and
// rounded down.
struct BandCase {
    const char* name;
    int width;
    int expectedBandWidth;
};

class GradientBandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(GradientBandTest, bandsTileWithoutGapOrOverlap)
{
    const BandCase& c = GetParam();
    // Leaves five columns free on either side and a row above and below, so that paint outside the
    // rectangle can be seen.
    Canvas canvas(c.width + 10, 12);
    RECT rect{5, 1, 5 + c.width, 11};
    DrawBands(canvas.dc(), rect, 100);
    int bands = std::min(100, c.width);
    for (int x = rect.left; x < rect.right; ++x) {
        // Finds the band a column belongs to. The clamp gives the remainder to the last band: at
        // width 250 the final column is 249 / 2 = 124, which becomes 99.
        int band = std::min((x - rect.left) / c.expectedBandWidth, bands - 1);
        ASSERT_EQ(canvas.At(x, 5), BandColor(band)) << "column " << x;
    }
    EXPECT_EQ(canvas.At(rect.left - 1, 5), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(rect.right, 5), RGB(255, 255, 255)) << "nothing right of the rectangle";
    // With the null pen the inside ends one row above the bottom edge.
    EXPECT_EQ(canvas.At(rect.left, rect.bottom - 2), BandColor(0));
    EXPECT_EQ(canvas.At(rect.left, rect.bottom - 1), RGB(255, 255, 255));
}

INSTANTIATE_TEST_SUITE_P(Widths, GradientBandTest,
                         ::testing::Values(BandCase{"wide300", 300, 3}, BandCase{"narrow50", 50, 1},
                                           BandCase{"unevenWidth250", 250, 2}, BandCase{"onePixel", 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a real pen the outline lies inside the exclusive edges, so 2 to 10 by 2 to 8 covers 8 by 6
// pixels. The outline takes one from each side, leaving 6 by 4 for the brush.
TEST(Shapes, rectangleWithAPenOutlinesTheWholeRectangle)
{
    Canvas canvas(12, 12);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    ASSERT_TRUE(Rectangle(canvas.dc(), 2, 2, 10, 8));
    EXPECT_EQ(InkBounds(canvas.image(), RGB(255, 255, 255)), QRect(2, 2, 8, 6));
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(9, 7), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(CountColor(canvas.image(), RGB(0, 0, 255)), 6 * 4);
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Shapes, fillRectExcludesRightAndBottomAndTakesSystemColourIndices)
{
    Canvas canvas(10, 10);
    RECT r{1, 2, 4, 6};
    // A small number cast to a brush handle stands for a system colour. It is the index plus one,
    // so that index 0 does not become a null handle.
    ASSERT_EQ(FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOWTEXT + 1))), 1);
    EXPECT_EQ(InkBounds(canvas.image(), RGB(255, 255, 255)), QRect(1, 2, 3, 4));
    EXPECT_EQ(canvas.At(1, 2), GetSysColor(COLOR_WINDOWTEXT));
    // Still reports success, but the box from the first fill must be unchanged.
    RECT backwards{6, 6, 2, 2};
    ASSERT_EQ(FillRect(canvas.dc(), &backwards, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(InkBounds(canvas.image(), RGB(255, 255, 255)), QRect(1, 2, 3, 4)) << "an inverted rectangle is empty";
}

// Valid coordinates on this canvas run from 0 to 3, so 4 and -1 are the nearest ones outside.
TEST(Shapes, pixelsOutsideTheBitmapAreRefused)
{
    Canvas canvas(4, 4);
    EXPECT_EQ(GetPixel(canvas.dc(), 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc(), -1, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc(), 3, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(1, 2, 3));
}

} // namespace

// The focus mark inverts every other pixel of the edge, on any colour, and
// a second one takes it away again.
TEST(FocusRectTest, dottedInvertedEdgeThatASecondDrawRemoves)
{
    Canvas canvas(30, 20);
    RECT all{0, 0, 30, 20};
    HBRUSH blue = CreateSolidBrush(RGB(20, 60, 200));
    FillRect(canvas.dc(), &all, blue);
    // Can go at once, as FillRect takes the brush as an argument and it was never selected.
    DeleteObject(blue);
    RECT mark{3, 3, 27, 17};
    ASSERT_TRUE(DrawFocusRect(canvas.dc(), &mark));
    // Each channel is inverted, giving 235, 195 and 55.
    const COLORREF inverted = RGB(255 - 20, 255 - 60, 255 - 200);
    // The dots start at the left corner: column 3 is inverted, column 4 is not. Both edges have
    // the same phase, and row 16 is the last one inside the exclusive bottom.
    for (int x = 3; x < 27; ++x) {
        COLORREF expected = (x - 3) % 2 == 0 ? inverted : RGB(20, 60, 200);
        EXPECT_EQ(canvas.At(x, 3), expected) << "top, column " << x;
        EXPECT_EQ(canvas.At(x, 16), expected) << "bottom, column " << x;
    }
    // Row 16 is left out because the two patterns disagree there: 13 rows down the left edge would
    // be plain, but the bottom edge starts with an inverted dot.
    for (int y = 3; y < 16; ++y) { // the bottom row follows the bottom edge's dots
        COLORREF expected = (y - 3) % 2 == 0 ? inverted : RGB(20, 60, 200);
        EXPECT_EQ(canvas.At(3, y), expected) << "left, row " << y;
    }
    EXPECT_EQ(canvas.At(10, 10), RGB(20, 60, 200)) << "the inside stays";
    EXPECT_EQ(canvas.At(2, 3), RGB(20, 60, 200)) << "nothing outside";
    DrawFocusRect(canvas.dc(), &mark);
    for (int x = 3; x < 27; ++x)
        EXPECT_EQ(canvas.At(x, 3), RGB(20, 60, 200)) << "column " << x;
}
