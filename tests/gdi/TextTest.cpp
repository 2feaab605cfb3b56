// DrawText and TextOut. Glyph pixels differ between font versions, so the
// checks use the text cell, which an opaque background paints exactly, and
// the bounding box of the ink.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace gditest;

namespace {

// Paper and cell colours differ, so an opaque text cell stands out from the untouched canvas to
// the pixel, whatever the glyphs look like.
const COLORREF kPaper = RGB(255, 255, 255);
const COLORREF kCell = RGB(255, 0, 0);

// Provides a canvas with a 13-pixel Arial selected, black text and an opaque red background.
// Members are destroyed in reverse order, the font before the canvas, so the destructor body takes
// the font out of the context first.
class TextTest : public ::testing::Test {
protected:
    TextTest() : canvas(240, 80, kPaper), font(-13, "Arial")
    {
        old = SelectObject(canvas.dc(), font.get());
        SetTextColor(canvas.dc(), RGB(0, 0, 0));
        SetBkColor(canvas.dc(), kCell);
        SetBkMode(canvas.dc(), OPAQUE);
    }
    ~TextTest() override { SelectObject(canvas.dc(), old); }

    // Measures with whatever font is selected at the time, so expected sizes come from the same
    // font that draws.
    SIZE Extent(const std::string& text)
    {
        SIZE size{};
        GetTextExtentPoint32A(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size;
    }
    int LineHeight() { return Extent("X").cy; }
    // Counts everything that is not paper. In opaque mode that is the whole text cell, in
    // transparent mode only the glyphs and lines.
    QRect Ink() { return InkBounds(canvas.image(), kPaper); }

    Canvas canvas;
    ScopedFont font;
    HGDIOBJ old = nullptr;
};

struct AlignCase {
    const char* name;
    UINT format;
};

class DrawTextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

// Computes the cell's place from the measured size and compares it to the pixel with what was
// painted in a rectangle 200 wide and 60 high.
TEST_P(DrawTextAlignTest, placesTheTextCellInTheRectangle)
{
    RECT rect{20, 10, 220, 70};
    const UINT format = GetParam().format | DT_SINGLELINE;
    int answer = DrawTextA(canvas.dc(), "Hello", -1, &rect, format);
    SIZE size = Extent("Hello");
    // DT_LEFT and DT_TOP are zero and cannot be tested as bits, so they are what remains when no
    // other flag is set.
    int left = (format & DT_CENTER) ? 20 + (200 - size.cx) / 2 : (format & DT_RIGHT) ? 220 - size.cx : 20;
    int top = (format & DT_VCENTER) ? 10 + (60 - size.cy) / 2 : (format & DT_BOTTOM) ? 70 - size.cy : 10;
    EXPECT_EQ(Ink(), QRect(left, top, size.cx, size.cy));
    // The answer runs from the top of the rectangle to the bottom of the text, not just the text
    // height. A cell 16 high and centred starts 22 down, which gives 38.
    EXPECT_EQ(answer, top - 10 + size.cy);
}

INSTANTIATE_TEST_SUITE_P(Formats, DrawTextAlignTest,
                         ::testing::Values(AlignCase{"left", DT_LEFT}, AlignCase{"center", DT_CENTER},
                                           AlignCase{"right", DT_RIGHT}, AlignCase{"vcenter", DT_VCENTER},
                                           AlignCase{"centerVcenter", DT_CENTER | DT_VCENTER},
                                           AlignCase{"bottomRight", DT_BOTTOM | DT_RIGHT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, lineBreaksStartNewLinesUnlessSingleLine)
{
    RECT rect{0, 0, 240, 80};
    // A carriage return with a line feed is one break, not two, so this makes three lines.
    int lines = DrawTextA(canvas.dc(), "One\r\nTwo\nThree", -1, &rect, DT_LEFT);
    EXPECT_EQ(lines, 3 * LineHeight());
    EXPECT_EQ(Ink().height(), 3 * LineHeight());
    canvas.Fill(kPaper);
    int single = DrawTextA(canvas.dc(), "One\r\nTwo", -1, &rect, DT_LEFT | DT_SINGLELINE);
    EXPECT_EQ(single, LineHeight());
    // In single-line mode the break characters take no room at all.
    EXPECT_EQ(Ink().width(), Extent("OneTwo").cx);
}

TEST_F(TextTest, centredLinesAreCentredOneByOne)
{
    RECT rect{0, 0, 240, 80};
    DrawTextA(canvas.dc(), "Wide line here\r\nX", -1, &rect, DT_CENTER);
    int h = LineHeight();
    // Looks only at the strip of the second line, since the wide first line would hide where the X
    // stands.
    QRect second = InkBounds(canvas.image(), kPaper, QRect(0, h, 240, h));
    SIZE x = Extent("X");
    EXPECT_EQ(second, QRect((240 - x.cx) / 2, h, x.cx, h));
}

// The rectangle is 50 pixels wide, with column 59 the last one inside. The expectations are built
// from measured words, so they hold for slightly different font widths.
TEST_F(TextTest, wordBreakWrapsAtSpacesWithinTheWidth)
{
    RECT rect{10, 0, 60, 80};
    const char* text = "one two three four five six";
    int height = DrawTextA(canvas.dc(), text, -1, &rect, DT_WORDBREAK | DT_LEFT);
    EXPECT_GE(height, 3 * LineHeight());
    EXPECT_EQ(height % LineHeight(), 0);
    QRect ink = Ink();
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 59);
    // The rectangle starts at 0, so the last inked row plus one equals the returned height.
    EXPECT_EQ(ink.bottom() + 1, height);
    // The first line takes words while they fit in the 50 pixels.
    QRect first = InkBounds(canvas.image(), kPaper, QRect(0, 0, 240, LineHeight()));
    // Whether two words fit depends on the font, so either break is accepted as long as it agrees
    // with the measurement. Matching the width exactly also shows that the space at the break is
    // not painted.
    int expected = Extent("one two").cx <= 50 ? Extent("one two").cx : Extent("one").cx;
    EXPECT_EQ(first.width(), expected);
}

TEST_F(TextTest, aWordWiderThanTheRectangleKeepsItsLineAndIsClipped)
{
    RECT rect{10, 0, 30, 80};
    int height = DrawTextA(canvas.dc(), "Unbreakable word", -1, &rect, DT_WORDBREAK);
    // The long word takes the first line though it does not fit, and is not split; the next word
    // goes to the second.
    EXPECT_EQ(height, 2 * LineHeight());
    QRect ink = Ink();
    EXPECT_EQ(ink.left(), 10);
    EXPECT_EQ(ink.right(), 29) << "clipped to the rectangle";
}

TEST_F(TextTest, noClipLetsTextRunPastTheRectangle)
{
    RECT rect{10, 10, 20, 20};
    DrawTextA(canvas.dc(), "Overflowing", -1, &rect, DT_SINGLELINE);
    // Both directions are clipped: the text is wider than 10 pixels and its line is higher than
    // 10.
    EXPECT_EQ(Ink(), QRect(10, 10, 10, 10));
    canvas.Fill(kPaper);
    DrawTextA(canvas.dc(), "Overflowing", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(Ink(), QRect(10, 10, Extent("Overflowing").cx, LineHeight()));
}

TEST_F(TextTest, prefixUnderlinesTheMarkedCharacterAndDoubledAmpersandShowsOne)
{
    RECT rect{0, 0, 240, 40};
    // Without the red cell the two pictures can differ only in glyphs and underline.
    SetBkMode(canvas.dc(), TRANSPARENT);
    DrawTextA(canvas.dc(), "File", -1, &rect, DT_SINGLELINE);
    // A copy is needed because the canvas image shows the live bitmap, which the next fill
    // overwrites.
    QImage plain = canvas.image().copy();
    canvas.Fill(kPaper);
    DrawTextA(canvas.dc(), "&File", -1, &rect, DT_SINGLELINE);
    QImage marked = canvas.image().copy();
    QRect difference;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 240; ++x)
            if (plain.pixel(x, y) != marked.pixel(x, y))
                difference |= QRect(x, y, 1, 1);
    ASSERT_FALSE(difference.isEmpty()) << "the F is underlined";
    // The difference must stay within the width of the F, so the rest of the word has neither
    // moved nor been underlined.
    EXPECT_LT(difference.right(), Extent("F").cx + 1);
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    EXPECT_GE(difference.top(), tm.tmAscent) << "the underline sits below the baseline";

    canvas.Fill(kPaper);
    DrawTextA(canvas.dc(), "A&&B", -1, &rect, DT_SINGLELINE);
    QImage doubled = canvas.image().copy();
    canvas.Fill(kPaper);
    DrawTextA(canvas.dc(), "A&B", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    // Whole pictures are compared: a doubled ampersand must look just like a plain one drawn with
    // prefixes turned off.
    EXPECT_EQ(doubled, canvas.image());
}

TEST_F(TextTest, transparentModeLeavesTheBackground)
{
    RECT rect{0, 0, 240, 40};
    SetBkMode(canvas.dc(), TRANSPARENT);
    DrawTextA(canvas.dc(), "Hello", -1, &rect, DT_SINGLELINE);
    EXPECT_EQ(CountColor(canvas.image(), kCell), 0);
    // Guards against passing merely because nothing was drawn.
    EXPECT_FALSE(Ink().isEmpty());
}

TEST_F(TextTest, expandedTabsReachTheNextStopOfEightAverageCharacters)
{
    RECT rect{0, 0, 240, 40};
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    DrawTextA(canvas.dc(), "a\tb", -1, &rect, DT_SINGLELINE | DT_EXPANDTABS);
    // The rectangle starts at 0 and the "a" ends before the first stop, so the "b" begins exactly
    // eight average widths in.
    EXPECT_EQ(Ink().width(), 8 * tm.tmAveCharWidth + Extent("b").cx);
    canvas.Fill(kPaper);
    DrawTextA(canvas.dc(), "a\tb", -1, &rect, DT_SINGLELINE);
    EXPECT_EQ(Ink().width(), Extent("a b").cx) << "without expansion a tab is a space";
}

TEST_F(TextTest, calcRectMeasuresWithoutDrawing)
{
    // Given no height, so that the bottom seen afterwards must come from the measurement.
    RECT rect{5, 5, 200, 5};
    int height = DrawTextA(canvas.dc(), "One\r\nLonger line", -1, &rect, DT_CALCRECT);
    EXPECT_EQ(height, 2 * LineHeight());
    // The width shrinks from 195 to that of the widest line.
    EXPECT_EQ(rect.right - rect.left, Extent("Longer line").cx);
    EXPECT_EQ(rect.bottom - rect.top, 2 * LineHeight());
    EXPECT_TRUE(Ink().isEmpty());
}

struct TextOutCase {
    const char* name;
    UINT align;
};

class TextOutAlignTest : public TextTest, public ::testing::WithParamInterface<TextOutCase> {};

// The reference point (120, 40) lies well inside the canvas, so the cell is not cut off whichever
// way it extends.
TEST_P(TextOutAlignTest, placesTheCellByTheAlignment)
{
    UINT align = GetParam().align;
    SetTextAlign(canvas.dc(), align);
    ASSERT_TRUE(TextOutA(canvas.dc(), 120, 40, "Hello", 5));
    SIZE size = Extent("Hello");
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The wider values
    // are therefore compared in full and tested first, or centred text would be taken for
    // right-aligned.
    int left = (align & TA_CENTER) == TA_CENTER ? 120 - size.cx / 2 : (align & TA_RIGHT) ? 120 - size.cx : 120;
    int top = (align & TA_BASELINE) == TA_BASELINE ? 40 - tm.tmAscent : (align & TA_BOTTOM) ? 40 - size.cy : 40;
    EXPECT_EQ(Ink(), QRect(left, top, size.cx, size.cy));
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextOutAlignTest,
                         ::testing::Values(TextOutCase{"topLeft", TA_TOP | TA_LEFT},
                                           TextOutCase{"baselineLeft", TA_BASELINE | TA_LEFT},
                                           TextOutCase{"bottomRight", TA_BOTTOM | TA_RIGHT},
                                           TextOutCase{"baselineCenter", TA_BASELINE | TA_CENTER}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextOutRotated, runsAlongTheEscapementFromTheReferencePoint)
{
    Canvas canvas(200, 200);
    // Escapement counts tenths of a degree counter-clockwise, so 900 is straight up and 450 below
    // is the diagonal.
    ScopedFont upward(-16, "Arial", FW_NORMAL, 900);
    SelectObject(canvas.dc(), upward.get());
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    SIZE size{};
    // The extent is measured along the text, so its width is the height expected on the canvas.
    GetTextExtentPoint32A(canvas.dc(), "Rotated", 7, &size);
    ASSERT_TRUE(TextOutA(canvas.dc(), 100, 150, "Rotated", 7));
    QRect ink = InkBounds(canvas.image(), RGB(255, 255, 255));
    // Turned a quarter counter-clockwise: the text climbs from the point and
    // its glyphs stand to the left of the vertical baseline.
    EXPECT_LE(ink.bottom(), 150);
    EXPECT_NEAR(ink.top(), 150 - size.cx, 3);
    EXPECT_LE(ink.right(), 100 + 4);
    EXPECT_GE(ink.left(), 100 - size.cy);
    EXPECT_GT(ink.height(), 2 * ink.width());

    canvas.Fill(RGB(255, 255, 255));
    ScopedFont diagonal(-16, "Arial", FW_NORMAL, 450);
    SelectObject(canvas.dc(), diagonal.get());
    TextOutA(canvas.dc(), 40, 160, "Rotated", 7);
    ink = InkBounds(canvas.image(), RGB(255, 255, 255));
    // At 45 degrees the text covers about 0.7 of its length in each direction, so half is a bound
    // that leaves room for glyph margins.
    EXPECT_GT(ink.right(), 40 + size.cx / 2) << "runs right";
    EXPECT_LT(ink.top(), 160 - size.cx / 2) << "and up";
    // Both fonts are destroyed before the canvas, so neither may still be selected.
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(TextOutRotated, centreOfALabelViaTheViewportOrigin)
{
    // A rotated label writes at (0, 0) with the origin moved to its centre.
    Canvas canvas(100, 60);
    ScopedFont font(-14, "Arial", FW_NORMAL, 0);
    SelectObject(canvas.dc(), font.get());
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextAlign(canvas.dc(), TA_BASELINE);
    POINT saved;
    // Logical (0, 0) now lands on pixel (50, 30), and the old origin is kept for restoring.
    SetViewportOrgEx(canvas.dc(), 50, 30, &saved);
    TextOutA(canvas.dc(), 0, 0, "Ab", 2);
    SetViewportOrgEx(canvas.dc(), saved.x, saved.y, nullptr);
    QRect ink = InkBounds(canvas.image(), RGB(255, 255, 255));
    // The "A" starts at the origin, give or take its side margin, and neither letter reaches below
    // the baseline, so the ink ends within two pixels of row 30.
    EXPECT_GE(ink.left(), 50);
    EXPECT_LE(ink.left(), 52);
    EXPECT_LE(ink.bottom(), 30);
    EXPECT_GE(ink.bottom(), 28);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

} // namespace
