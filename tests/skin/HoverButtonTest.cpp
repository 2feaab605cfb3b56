// The hover button: one cell of its picture per state, the caption placed
// and sunk by the click offset, mouse tracking, and its single tool tip.
#include "tests/skin/SkinHostDialog.h"
#include "tests/skin/SkinTestFiles.h"

#include "platform/testing/Testing.h"

#include <QTest>
#include <QWidget>

#include "tests/skin/NamedRows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks what a picture button really shows by comparing pixels of a dialog snapshot with flat
// colours and with captions drawn here in plain GDI. The fixture opens the host dialog, writes a
// three-cell bitmap to a temporary folder, places the button and loads the bitmap, so a test
// begins with the button in its normal look. Tests then change its state through window messages,
// simulated mouse moves or its setters, take a snapshot and compare the button's area. Some also
// read members of the button, such as m_bTracking and m_logFont, directly.
SKINTEST_NAMED_ROWS;

using namespace skintest;

const COLORREF kNormal = RGB(40, 60, 200);
const COLORREF kPressed = RGB(200, 40, 40);
const COLORREF kHover = RGB(40, 180, 40);
// Belongs to column 201 alone, since 3 x 67 = 201 leaves one column of 202 over. A cell cut too
// far to the right would bring in this colour, which no test expects.
const COLORREF kNeverShown = RGB(255, 0, 255);

// 202 x 30: three cells of 67 columns and one spare column.
COLORREF ThreeCells(int x, int)
{
    // Columns 0 to 66 are the normal cell, 67 to 133 the pressed one and 134 to 200 the hover one,
    // so the order inside the file is normal, pressed, hover.
    if (x < 67)
        return kNormal;
    if (x < 134)
        return kPressed;
    if (x < 201)
        return kHover;
    return kNeverShown;
}

constexpr int kLeft = 100;
constexpr int kTop = 50;
const RECT kButtonArea{kLeft, kTop, kLeft + 67, kTop + 30};

class HoverButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test goes on with a
        // dialog that did not open.
        ASSERT_TRUE(host.Open());
        dir.WriteBytes("cells.bmp", Bmp24(202, 30, ThreeCells));
        // The 10 x 10 size differs from a cell, so the 67 x 30 found later can only come from
        // LoadPicture.
        host.Place(host.m_button, kLeft, kTop, 10, 10);
        ASSERT_TRUE(host.m_button.LoadPicture(dir.ProgramPath("cells.bmp").c_str()));
    }

    // Sets the pushed state directly instead of simulating a mouse press, so it stays until a call
    // with false and no click has to be finished.
    void Press(bool down) { host.m_button.SendMessage(BM_SETSTATE, down ? TRUE : FALSE, 0); }

    // Declared before host and therefore destroyed after it: the dialog goes first, then the
    // folder its pictures came from.
    TempSkinDir dir;
    SkinHostDialog host;
};

TEST_F(HoverButtonTest, ButtonTakesTheSizeOfOneCell)
{
    CRect rect;
    host.m_button.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 67);
    EXPECT_EQ(rect.Height(), 30);
    // Button types are values within the BS_TYPEMASK bits and not single flags, so the masked bits
    // are compared as a whole.
    EXPECT_EQ(host.m_button.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
    EXPECT_TRUE(host.m_button.GetExStyle() & WS_EX_TRANSPARENT);
    EXPECT_TRUE(host.m_button.IsKindOf(RUNTIME_CLASS(CBitmapButton)));
    // IsKindOf also accepts derived classes; the name pins down the exact class.
    EXPECT_STREQ(host.m_button.GetRuntimeClass()->m_lpszClassName, "CHoverButtonEx");
}

struct StateCase {
    const char* name;
    bool hover;
    bool pressed;
    bool disabled;
    COLORREF cell;
};

class HoverButtonStateTest : public HoverButtonTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(HoverButtonStateTest, ShowsTheCellOfItsState)
{
    const StateCase& c = GetParam();
    // Sent directly, the message gives the hover state at once, without a pointer resting on the
    // button.
    if (c.hover)
        host.m_button.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
    if (c.pressed)
        Press(true);
    if (c.disabled)
        host.m_button.EnableWindow(FALSE);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), kButtonArea, c.cell));
}

// PressedWinsOverHover sets both states and expects the cell at columns 67 to 133, not the one at
// 134. The picture has no cell for a disabled button, which shows the normal one.
INSTANTIATE_TEST_SUITE_P(States, HoverButtonStateTest,
                         ::testing::Values(StateCase{"Normal", false, false, false, kNormal},
                                           StateCase{"Pressed", false, true, false, kPressed},
                                           StateCase{"Hover", true, false, false, kHover},
                                           StateCase{"PressedWinsOverHover", true, true, false, kPressed},
                                           StateCase{"DisabledLooksNormal", false, false, true, kNormal}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoverButtonTest, LeaveEndsTheHoverLook)
{
    host.m_button.SendMessage(WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
    // Without this check the test would also pass for a button that never took the hover look.
    ASSERT_TRUE(AllPixelsAre(host.Snapshot(), kButtonArea, kHover));
    host.m_button.SendMessage(WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), kButtonArea, kNormal));
    EXPECT_FALSE(host.m_button.m_bTracking);
}

TEST_F(HoverButtonTest, MouseOverTheButtonShowsHoverUntilItLeaves)
{
    QWidget* button = platform::testing::WidgetOf(host.m_button.m_hWnd);
    QTest::mouseMove(button, QPoint(10, 10));
    QTest::mouseMove(button, QPoint(12, 11));
    // Here the hover comes through real mouse tracking, some time after the moves, so the test
    // waits for the flag instead of reading it at once.
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return host.m_button.m_bHover != FALSE; }, 2000));
    EXPECT_TRUE(host.m_button.m_bTracking);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), kButtonArea, kHover));

    // The point is in the dialog's coordinates and far outside the button, which ends at 167, 80.
    QTest::mouseMove(platform::testing::WidgetOf(host.m_hWnd), QPoint(500, 400));
    ASSERT_TRUE(platform::testing::WaitUntil([&] { return host.m_button.m_bHover == FALSE; }, 2000));
    EXPECT_FALSE(host.m_button.m_bTracking);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), kButtonArea, kNormal));
}

// The caption drawn alone on a cell, for comparison with what the button shows.
QImage ReferenceCell(COLORREF cell, const LOGFONT& logFont, const CString& caption, RECT textRect, COLORREF color)
{
    HDC memory = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(memory, 67, 30);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap);
    HBRUSH brush = ::CreateSolidBrush(cell);
    RECT all{0, 0, 67, 30};
    ::FillRect(memory, &all, brush);
    // Made from the same LOGFONT the button holds, so that both drawings can agree pixel for
    // pixel.
    HFONT font = ::CreateFontIndirectA(&logFont);
    HGDIOBJ oldFont = ::SelectObject(memory, font);
    ::SetBkMode(memory, TRANSPARENT);
    ::SetTextColor(memory, color);
    ::DrawTextA(memory, caption, caption.GetLength(), &textRect, DT_CENTER);
    QImage image(67, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 67; ++x) {
            // COLORREF has red in its lowest byte and QRgb has blue there, so the channels are
            // taken apart. RGB(40, 60, 200) is 0x00C83C28 and becomes 0xFF283CC8; copied as it is,
            // it would swap red and blue.
            COLORREF c = ::GetPixel(memory, x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    ::SelectObject(memory, oldFont);
    ::SelectObject(memory, oldBitmap);
    ::DeleteObject(font);
    ::DeleteObject(brush);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    // The image holds its own pixels and outlives the GDI objects. Font and bitmap were selected
    // out of the DC before they were deleted, because GDI objects must not be deleted while
    // selected.
    return image;
}

int LineHeight(const LOGFONT& logFont)
{
    HDC memory = ::CreateCompatibleDC(nullptr);
    HFONT font = ::CreateFontIndirectA(&logFont);
    HGDIOBJ old = ::SelectObject(memory, font);
    SIZE extent{};
    ::GetTextExtentPoint32A(memory, "Next", 4, &extent);
    ::SelectObject(memory, old);
    ::DeleteObject(font);
    ::DeleteDC(memory);
    return extent.cy;
}

struct CaptionCase {
    const char* name;
    const char* caption;
    bool pressed;
    int offsetX;
    int offsetY;
    int expectedTop; // where the caption's first line starts, before the offset
};

class HoverButtonCaptionTest : public HoverButtonTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(HoverButtonCaptionTest, CaptionIsCentredAndSunkWhilePressed)
{
    const CaptionCase& c = GetParam();
    host.m_button.SetFontName("Arial", 0);
    host.m_button.SetFontWidthHeight(0, 16); // a cell height of 16: lines 16 pixels high
    // The expectedTop values rest on this height. One line in a cell of 30 starts at (30 - 16) / 2
    // = 7; two lines need 32 pixels, more than the cell has, and start at 0.
    ASSERT_EQ(LineHeight(host.m_button.m_logFont), 16);
    host.m_button.SetTextColors(RGB(255, 255, 0), RGB(255, 255, 255));
    host.m_button.SetClickOffset(c.offsetX, c.offsetY);
    host.m_button.SetWindowText(c.caption);
    if (c.pressed)
        Press(true);

    COLORREF cell = c.pressed ? kPressed : kNormal;
    COLORREF color = c.pressed ? RGB(255, 255, 0) : RGB(255, 255, 255);
    int dx = c.pressed ? c.offsetX : 0;
    int dy = c.pressed ? c.offsetY : 0;
    // The rectangle moves without changing its size: with an offset of 2, 2 and a top of 7 it goes
    // from 0, 7, 67, 37 to 2, 9, 69, 39. Moving only the left edge would shift centred text by
    // half the offset.
    RECT textRect{dx, c.expectedTop + dy, 67 + dx, 30 + c.expectedTop + dy};
    QImage expected = ReferenceCell(cell, host.m_button.m_logFont, c.caption, textRect, color);
    QImage shown = host.Snapshot().copy(kLeft, kTop, 67, 30);
    EXPECT_EQ(shown, expected);
}

// Only a carriage return with line feed counts as a second line when the top is worked out, so the
// row with a bare line feed expects 7 and not 0.
INSTANTIATE_TEST_SUITE_P(Captions, HoverButtonCaptionTest,
                         ::testing::Values(CaptionCase{"OneLine", "Next", false, 2, 2, 7},
                                           CaptionCase{"TwoLinesFillTheCell", "Line1\r\nLine2", false, 2, 2, 0},
                                           CaptionCase{"LineFeedAloneCountsAsOneLine", "Line1\nLine2", false, 2, 2, 7},
                                           CaptionCase{"PressedSinksByTheOffset", "Next", true, 2, 2, 7},
                                           CaptionCase{"PressedWithoutOffset", "Next", true, 0, 0, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HoverButtonTest, RepeatedPaintingLeavesThePictureUnchanged)
{
    host.m_button.SetWindowText("Next");
    QImage first = host.Snapshot().copy(kLeft, kTop, 67, 30);
    for (int i = 0; i < 5; ++i)
        host.Snapshot();
    // The seventh snapshot must equal the first. Text painted again over its old self, without a
    // fresh cell beneath, would grow heavier at smoothed edges.
    EXPECT_EQ(host.Snapshot().copy(kLeft, kTop, 67, 30), first);
    host.m_button.SetWindowText("");
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), kButtonArea, kNormal)) << "no trace of the old caption";
}

TEST_F(HoverButtonTest, ToolTipKeepsOneToolWithTheLatestText)
{
    CString first("Go on"), second("Next page");
    host.m_button.SetToolTipText(nullptr, TRUE);
    EXPECT_EQ(host.m_button.m_toolTip.m_hWnd, nullptr) << "a null text does nothing";
    host.m_button.SetToolTipText(&first, TRUE);
    host.m_button.SetToolTipText(&second, TRUE);
    EXPECT_EQ(host.m_button.m_toolTip.GetToolCount(), 1);
    CString tip;
    // The tool is looked up by window and id, so this also fixes the id 1 for the button's tool.
    host.m_button.m_toolTip.GetText(tip, &host.m_button, 1);
    EXPECT_EQ(tip, "Next page");
    QWidget* widget = platform::testing::WidgetOf(host.m_button.m_hWnd);
    EXPECT_EQ(widget->toolTip().toStdString(), "Next page");
    host.m_button.SetToolTipText(&second, FALSE);
    EXPECT_TRUE(widget->toolTip().isEmpty()) << "switched off";
}

TEST_F(HoverButtonTest, RefusedPictureChangesNothing)
{
    // A third of this picture would be 30 x 20, so a button that took over the size before
    // refusing the file would fail the width check below.
    Bytes broken = Bmp24(90, 20, [](int, int) { return RGB(1, 1, 1); });
    broken[0] = 'X';
    dir.WriteBytes("broken.bmp", broken);
    EXPECT_FALSE(host.m_button.LoadPicture(dir.ProgramPath("broken.bmp").c_str()));
    EXPECT_FALSE(host.m_button.LoadPicture(dir.ProgramPath("absent.bmp").c_str()));
    CRect rect;
    host.m_button.GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 67);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), kButtonArea, kNormal));
}

TEST_F(HoverButtonTest, LongFaceNameIsCutTo31Characters)
{
    const std::string name(40, 'F');
    host.m_button.SetFontName(name.c_str(), 0);
    // lfFaceName has room for 32 characters with the closing zero, which leaves 31 of the 40
    // letters.
    EXPECT_EQ(std::string(host.m_button.m_logFont.lfFaceName), name.substr(0, 31));
    // A short name after a long one must end at its own zero, with no F left readable behind it.
    host.m_button.SetFontName("Arial", 0);
    EXPECT_STREQ(host.m_button.m_logFont.lfFaceName, "Arial");
}

} // namespace
