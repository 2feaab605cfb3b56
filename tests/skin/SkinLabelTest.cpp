// The skin label: transparent and opaque painting, the gradient, text
// placement by style, flashing on the program's clock, links, and the
// rarer looks (3-D, rotated, frames).
#include "tests/skin/ShellRecorder.h"
#include "tests/skin/SkinHostDialog.h"
#include "tests/skin/SkinTestFiles.h"

#include "platform/Clock.h"
#include "platform/testing/Testing.h"

#include <QTest>
#include <QWidget>

#include "tests/skin/NamedRows.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace {

SKINTEST_NAMED_ROWS;

using namespace skintest;

// Has a green part, unlike the gradient's colours, so the gradient tests can tell an unpainted
// pixel by its green value.
const COLORREF kPage = RGB(0, 120, 60);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);

// Opens the host window with a one-colour picture as the page and gives both labels the same font
// and white text. The labels stay hidden until a test places them over the picture.
class SkinLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        // A single colour, so it does not matter how 64 by 64 pixels are made to fill a 600 by 400
        // control.
        dir.WriteBytes("page.bmp", SolidBmp(64, 64, kPage));
        ASSERT_TRUE(host.m_picture.LoadFromFile(dir.ProgramPath("page.bmp").c_str()));
        host.Place(host.m_picture, 0, 0, 600, 400);
        for (LabelProbe* label : {&host.m_label, &host.m_centredLabel}) {
            label->SetFontName("Arial", 0);
            label->SetFontWidthHeight(0, -20);
            label->SetTextColor(kWhite);
        }
    }
    // The clock is shared by all tests; without the reset, the stepped mode set by the flashing
    // test would last into the next one.
    void TearDown() override { platform::Clock::Reset(); }

    // The label at (20, 20), opaque or not, with a text.
    RECT PlaceLabel(LabelProbe& label, int width, int height, BOOL transparent, const char* text)
    {
        host.Place(label, 20, 20, width, height);
        label.SetTransparent(transparent);
        label.SetText(text);
        // In the host's client coordinates, the same as a snapshot's: a 200 by 40 label gives 20,
        // 20, 220, 60.
        return RECT{20, 20, 20 + width, 20 + height};
    }

    // Declared before the host so that it is destroyed after it: the window closes first, then the
    // folder its picture came from is removed.
    TempSkinDir dir;
    SkinHostDialog host;
};

TEST_F(SkinLabelTest, TransparentLabelPaintsOnlyItsText)
{
    RECT area = PlaceLabel(host.m_label, 200, 40, TRUE, "");
    // The colour is set although the label is transparent; none of it may reach the screen.
    host.m_label.SetBkColor(kRed, 0, FALSE);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), area, kPage)) << "the picture shows through";

    host.m_label.SetText("WWW");
    QImage shot = host.Snapshot();
    RECT text = BoundsOfOtherPixels(shot, area, kPage);
    EXPECT_LT(text.left, text.right) << "the text is drawn";
    // Looks only for the background's red, so smoothed glyph edges that mix text and page colours
    // do not fail the test.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ASSERT_NE(PixelAt(shot, x, y), kRed) << "no background at " << x << "," << y;
}

TEST_F(SkinLabelTest, OpaqueLabelFillsItsBackgroundColour)
{
    RECT area = PlaceLabel(host.m_label, 200, 40, FALSE, "");
    host.m_label.SetBkColor(kRed, 0, FALSE);
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), area, kRed));
    // The style bit therefore does not tell the two modes apart; m_transparent does.
    EXPECT_TRUE(host.m_label.GetExStyle() & WS_EX_TRANSPARENT) << "set even when not transparent";
    EXPECT_FALSE(host.m_label.m_transparent);
}

TEST_F(SkinLabelTest, LabelWithoutBackgroundColourFollowsTheButtonFace)
{
    RECT area = PlaceLabel(host.m_label, 100, 30, FALSE, "");
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), area, ::GetSysColor(COLOR_BTNFACE)));

    const INT index = COLOR_BTNFACE;
    const COLORREF original = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF changed = RGB(10, 70, 130);
    ::SetSysColors(1, &index, &changed);
    platform::testing::ProcessEventsFor(20); // WM_SYSCOLORCHANGE is posted
    // Kept in a variable so that the system colour is put back before the result is checked,
    // whatever it is. Later tests would otherwise see the changed button face.
    bool followed = AllPixelsAre(host.Snapshot(), area, changed);
    ::SetSysColors(1, &index, &original);
    EXPECT_TRUE(followed);
}

// The expected split of a label's width: 300 pixels make 100 bands of 3, while 50 pixels make 50
// bands of 1. Band count times band width equals the label's width in both rows.
struct GradientCase {
    const char* name;
    int width;
    int bands;
    int bandWidth;
};

// Adds a parameter to the fixture above, so the same set-up serves plain and parameterised tests.
class SkinLabelGradientTest : public SkinLabelTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(SkinLabelGradientTest, BandsRunFromTheColourTowardsTheEndColour)
{
    const GradientCase& c = GetParam();
    PlaceLabel(host.m_label, c.width, 20, FALSE, "");
    host.m_label.SetBkColor(kRed, kBlue, TRUE);
    QImage shot = host.Snapshot();
    // Runs of one colour along a row through the middle.
    std::vector<std::pair<COLORREF, int>> runs;
    for (int x = 20; x < 20 + c.width; ++x) {
        // y = 30 is halfway down a label that is 20 high and starts at 20.
        COLORREF pixel = PixelAt(shot, x, 30);
        // A run ends only where the colour changes, so two neighbouring bands of the same colour
        // would merge and the count below would fall short.
        if (runs.empty() || runs.back().first != pixel)
            runs.emplace_back(pixel, 0);
        ++runs.back().second;
    }
    // Must stop the test on failure, since front() below needs at least one run.
    ASSERT_EQ(static_cast<int>(runs.size()), c.bands);
    EXPECT_EQ(runs.front().first, kRed);
    // Compares each band with the next, so the last one is not measured itself. Its width follows
    // from the rest: 99 bands of 3 take 297 of 300 pixels and leave 3.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        EXPECT_EQ(runs[i].second, c.bandWidth) << "band " << i;
        EXPECT_LT(GetRValue(runs[i + 1].first), GetRValue(runs[i].first)) << "band " << i;
        EXPECT_GT(GetBValue(runs[i + 1].first), GetBValue(runs[i].first)) << "band " << i;
        EXPECT_EQ(GetGValue(runs[i].first), 0);
    }
}

TEST_P(SkinLabelGradientTest, EveryRowIsPaintedDownToTheBottomOne)
{
    const GradientCase& c = GetParam();
    const int height = 20;
    PlaceLabel(host.m_label, c.width, height, FALSE, "");
    host.m_label.SetBkColor(kRed, kBlue, TRUE);
    QImage shot = host.Snapshot();
    for (int x = 20; x < 20 + c.width; ++x) {
        const COLORREF top = PixelAt(shot, x, 20);
        // The page's green is 120, so a column left unpainted at the top fails here instead of
        // serving as the reference for the rows below it.
        ASSERT_EQ(GetGValue(top), 0) << "a band colour at " << x;
        for (int y = 21; y < 20 + height; ++y)
            ASSERT_EQ(PixelAt(shot, x, y), top) << x << "," << y;
    }
    // Row 40 is the first one past the label, which covers rows 20 to 39.
    EXPECT_EQ(PixelAt(shot, 20, 20 + height), kPage) << "nothing below the label";
}

INSTANTIATE_TEST_SUITE_P(Widths, SkinLabelGradientTest,
                         ::testing::Values(GradientCase{"Wide", 300, 100, 3}, GradientCase{"Narrow", 50, 50, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Text with a line break is expected to start near the top, while a single line sits in the
// middle; both are centred horizontally.
struct CentreCase {
    const char* name;
    const char* text;
    bool verticallyCentred;
};

class SkinLabelCentreImageTest : public SkinLabelTest, public ::testing::WithParamInterface<CentreCase> {};

TEST_P(SkinLabelCentreImageTest, SingleLinesAreCentredBothWaysOthersFromTheTop)
{
    RECT area = PlaceLabel(host.m_centredLabel, 300, 120, FALSE, GetParam().text);
    host.m_centredLabel.SetBkColor(kBlue, 0, FALSE);
    RECT text = BoundsOfOtherPixels(host.Snapshot(), area, kBlue);
    ASSERT_LT(text.left, text.right);
    // Compares midpoints: the area runs from 20 to 320, so the text's middle must lie within 3
    // pixels of 170. The vertical check does the same around 80, with 4 pixels of play for the
    // uneven shape of the glyphs.
    EXPECT_NEAR((text.left + text.right) / 2.0, (area.left + area.right) / 2.0, 3.0);
    if (GetParam().verticallyCentred)
        EXPECT_NEAR((text.top + text.bottom) / 2.0, (area.top + area.bottom) / 2.0, 4.0);
    else
        EXPECT_LT(text.top - area.top, 10);
}

INSTANTIATE_TEST_SUITE_P(Texts, SkinLabelCentreImageTest,
                         ::testing::Values(CentreCase{"OneLine", "Centred", true},
                                           CentreCase{"TwoLines", "Upper line\r\nLower", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinLabelTest, TabsAreExpandedExceptUnderCentreImage)
{
    // Returns the width of the painted text, not of the label, by measuring what differs from the
    // blue background.
    auto textWidth = [&](LabelProbe& label, const char* text) {
        RECT area = PlaceLabel(label, 400, 40, FALSE, text);
        label.SetBkColor(kBlue, 0, FALSE);
        RECT bounds = BoundsOfOtherPixels(host.Snapshot(), area, kBlue);
        // Both labels are placed at the same spot, so one left visible could show up in the
        // other's measurement.
        label.ShowWindow(SW_HIDE);
        return bounds.right - bounds.left;
    };
    const int plain = textWidth(host.m_label, "A B");
    EXPECT_GT(textWidth(host.m_label, "A\tB"), plain + 30) << "the tab reaches the next stop";
    // Both limits are the same distance above the plain width, so the two labels must fall on
    // opposite sides of it.
    EXPECT_LT(textWidth(host.m_centredLabel, "A\tB"), plain + 30);
}

TEST_F(SkinLabelTest, FlashingTextAlternatesEvery500Milliseconds)
{
    // Time now moves only through Advance(), which lets the test check the switch to the
    // millisecond. Set before flashing starts, so that the first phase is counted on this clock as
    // well.
    platform::Clock::SetStepped(true);
    RECT area = PlaceLabel(host.m_label, 200, 40, FALSE, "MMMM");
    host.m_label.SetBkColor(kBlue, 0, FALSE);
    host.m_label.FlashText(TRUE);
    // In the hidden phase the text is painted in the background's colour, so the whole area reads
    // as blue.
    auto textShows = [&] { return !AllPixelsAre(host.Snapshot(), area, kBlue); };
    EXPECT_FALSE(textShows()) << "first phase: text in the background colour";
    platform::Clock::Advance(499);
    EXPECT_FALSE(textShows());
    // 499 + 1 completes the first 500 milliseconds; the next 500 complete the second phase and
    // hide the text again.
    platform::Clock::Advance(1);
    EXPECT_TRUE(textShows());
    platform::Clock::Advance(500);
    EXPECT_FALSE(textShows());

    host.m_label.FlashText(FALSE);
    EXPECT_EQ(host.m_label.m_flashMode, 0);
    EXPECT_TRUE(textShows());
    // Three phases, an odd number: a flash still running would have left the text hidden.
    platform::Clock::Advance(1500);
    EXPECT_TRUE(textShows());
}

TEST_F(SkinLabelTest, FlashingBackgroundOffKeepsItsMode)
{
    PlaceLabel(host.m_label, 200, 40, FALSE, "MMMM");
    host.m_label.FlashBackground(TRUE);
    EXPECT_EQ(host.m_label.m_flashMode, 2);
    host.m_label.FlashBackground(FALSE);
    // Unlike FlashText(FALSE), which returns the mode to 0, this leaves it at 2.
    EXPECT_EQ(host.m_label.m_flashMode, 2);
}

struct LinkCase {
    const char* name;
    const char* text;
    int kind; // 1 web, 2 mail
    // Empty: the label's own text is the address.
    const char* url;
    bool notify;
    const char* opened; // null: nothing opened
};

class SkinLabelLinkTest : public SkinLabelTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SkinLabelLinkTest, ClickOpensTheLinkOrTellsTheParent)
{
    const LinkCase& c = GetParam();
    // Must exist before the click, so that the link is recorded and the desktop does not open it.
    ShellRecorder shell;
    PlaceLabel(host.m_label, 300, 30, TRUE, c.text);
    if (c.kind == 1)
        host.m_label.SetLink(TRUE, c.notify);
    else
        host.m_label.SetMailLink(TRUE, c.notify);
    host.m_label.SetLinkUrl(c.url);
    // A static control without SS_NOTIFY lets mouse clicks fall through to its parent, so the
    // label could not react to one.
    EXPECT_TRUE(host.m_label.GetStyle() & SS_NOTIFY);
    // The point is relative to the label, not to the host window.
    QTest::mouseClick(platform::testing::WidgetOf(host.m_label.m_hWnd), Qt::LeftButton, {}, QPoint(5, 5));
    if (c.opened) {
        EXPECT_EQ(shell.opened, QStringList{QString(c.opened)});
    } else {
        EXPECT_TRUE(shell.opened.isEmpty());
    }
    if (c.notify) {
        // Stops on any other count, because the lines below index the first entry.
        ASSERT_EQ(host.m_notifications.size(), 1u);
        EXPECT_EQ(host.m_notifications[0].code, SKIN_LABEL_CLICKED);
        EXPECT_EQ(host.m_notifications[0].hwndFrom, host.m_label.m_hWnd);
        EXPECT_EQ(host.m_notifications[0].idFrom, static_cast<UINT_PTR>(kLabelId));
    } else {
        EXPECT_TRUE(host.m_notifications.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SkinLabelLinkTest,
    ::testing::Values(LinkCase{"WebOpensOwnText", "http://203.0.113.5/help", 1, "", false, "http://203.0.113.5/help"},
                      LinkCase{"WebOpensItsUrl", "Help", 1, "http://203.0.113.5/manual", false, "http://203.0.113.5/manual"},
                      LinkCase{"MailOpensMailto", "support@example.com", 2, "", false, "mailto:support@example.com"},
                      LinkCase{"NotifyOnlyTellsTheParent", "http://203.0.113.5/help", 1, "", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinLabelTest, LinkOffLetsClicksThrough)
{
    PlaceLabel(host.m_label, 300, 30, TRUE, "Help");
    host.m_label.SetLink(TRUE, FALSE);
    host.m_label.SetLink(FALSE, FALSE);
    EXPECT_FALSE(host.m_label.GetStyle() & SS_NOTIFY);
}

TEST_F(SkinLabelTest, LinkCursorIsShownOverTheLabel)
{
    PlaceLabel(host.m_label, 100, 30, TRUE, "Help");
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word. A result of zero means the label set no cursor.
    LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    WPARAM self = reinterpret_cast<WPARAM>(host.m_label.m_hWnd);
    EXPECT_FALSE(host.m_label.SendMessage(WM_SETCURSOR, self, hit)) << "no cursor of its own";
    HCURSOR hand = ::LoadCursorA(nullptr, IDC_HAND);
    host.m_label.SetLinkCursor(hand);
    EXPECT_TRUE(host.m_label.SendMessage(WM_SETCURSOR, self, hit));
}

TEST_F(SkinLabelTest, RotatedTextRunsUpFromTheCentre)
{
    RECT area = PlaceLabel(host.m_label, 200, 200, FALSE, "Rotated");
    host.m_label.SetBkColor(kBlue, 0, FALSE);
    host.m_label.SetRotationAngle(90, TRUE);
    // The font's angles are in tenths of a degree, so 90 becomes 900.
    EXPECT_EQ(host.m_label.m_logFont.lfEscapement, 900);
    EXPECT_EQ(host.m_label.m_logFont.lfOrientation, 900);
    RECT text = BoundsOfOtherPixels(host.Snapshot(), area, kBlue);
    ASSERT_LT(text.top, text.bottom);
    // The label starts at 20 and is 200 wide and high, so its centre is 20 + 100 = 120 both ways.
    const int centreX = 120;
    const int centreY = 120;
    EXPECT_LE(text.bottom, centreY + 2) << "the text starts at the centre and runs up";
    EXPECT_LT(text.top, centreY - 40);
    EXPECT_LE(text.right, centreX + 2) << "the glyphs stand on the baseline, left of it when turned";
    EXPECT_GT(text.right - text.left, 0);
    // Once turned, the text's width on screen is its line height, which stays well under 40 for
    // this font; unturned text would be wider than it is high.
    EXPECT_LT(text.right - text.left, 40);

    // Whole turns count as given; only an angle beyond the font's range wraps.
    host.m_label.SetRotationAngle(450, TRUE);
    EXPECT_EQ(host.m_label.m_logFont.lfEscapement, 4500);
    host.m_label.SetRotationAngle(std::numeric_limits<int>::max(), TRUE);
    // Ten times the largest int would overflow, so the angle is reduced first: 2147483647 % 360 is
    // 127, which gives 1270.
    EXPECT_EQ(host.m_label.m_logFont.lfEscapement, (std::numeric_limits<int>::max() % 360) * 10);
}

TEST_F(SkinLabelTest, ThreeDTextAddsAHighlightOnePixelAway)
{
    RECT area = PlaceLabel(host.m_label, 200, 40, FALSE, "I");
    host.m_label.SetBkColor(kBlue, 0, FALSE);
    // Black text and a yellow highlight both differ from the blue background, so the measured
    // bounds take in the two together.
    host.m_label.SetTextColor(RGB(0, 0, 0));
    const COLORREF highlight = RGB(255, 255, 0);
    host.m_label.Set3DHiliteColor(highlight);
    RECT plain = BoundsOfOtherPixels(host.Snapshot(), area, kBlue);
    // The second argument picks the side of the highlight: TRUE puts it below and to the right,
    // FALSE above and to the left. The text itself stays put, so the bounds grow only on that
    // side.
    host.m_label.SetText3D(TRUE, TRUE);
    RECT downRight = BoundsOfOtherPixels(host.Snapshot(), area, kBlue);
    EXPECT_EQ(downRight.left, plain.left);
    EXPECT_EQ(downRight.right, plain.right + 1);
    EXPECT_EQ(downRight.bottom, plain.bottom + 1);
    host.m_label.SetText3D(TRUE, FALSE);
    RECT upLeft = BoundsOfOtherPixels(host.Snapshot(), area, kBlue);
    EXPECT_EQ(upLeft.left, plain.left - 1);
    EXPECT_EQ(upLeft.top, plain.top - 1);
}

TEST_F(SkinLabelTest, BorderAndSunkenEdgeChangeTheFrame)
{
    PlaceLabel(host.m_label, 100, 30, FALSE, "");
    host.m_label.SetBorder(TRUE);
    host.m_label.SetSunken(TRUE);
    EXPECT_TRUE(host.m_label.GetStyle() & WS_BORDER);
    EXPECT_TRUE(host.m_label.GetExStyle() & WS_EX_STATICEDGE);
    CRect client;
    host.m_label.GetClientRect(&client);
    // The frame is taken out of the client area, so a narrower client shows that the new styles
    // were really applied.
    EXPECT_LT(client.Width(), 100);
    host.m_label.SetBorder(FALSE);
    host.m_label.SetSunken(FALSE);
    EXPECT_FALSE(host.m_label.GetStyle() & WS_BORDER);
    EXPECT_FALSE(host.m_label.GetExStyle() & WS_EX_STATICEDGE);
    host.m_label.GetClientRect(&client);
    // The full width returns only if the frame is worked out again after the styles are cleared.
    EXPECT_EQ(client.Width(), 100);
}

TEST_F(SkinLabelTest, SettersChainAndLongFaceNamesAreCut)
{
    const std::string name(45, 'N');
    CSkinLabel& same = host.m_label.SetFontName(name.c_str(), 0).SetFontWeight(700).SetFontItalic(1);
    EXPECT_EQ(&same, &host.m_label);
    // lfFaceName holds 32 characters including the terminating null, so 31 of the 45 remain.
    EXPECT_EQ(std::string(host.m_label.m_logFont.lfFaceName), name.substr(0, 31));
    EXPECT_EQ(host.m_label.m_logFont.lfWeight, 700);
    EXPECT_EQ(host.m_label.m_logFont.lfItalic, 1);
}

// With no window to hold the text, the setters must still return the label so that calls can be
// chained, and must not create a window.
TEST(SkinLabelWithoutWindowTest, SetTextBeforeTheWindowExistsDoesNothing)
{
    CSkinLabel label;
    label.SetText("early").SetLinkUrl("http://203.0.113.5/");
    EXPECT_EQ(label.m_hWnd, nullptr);
}

} // namespace
