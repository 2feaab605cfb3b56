// Configuring controls from the settings file: what each key group sets,
// the fallbacks, and the three failure reports.
#include "skin/CUiSettings.h"

#include "tests/skin/SkinHostDialog.h"
#include "tests/skin/SkinTestFiles.h"

#include "platform/testing/Testing.h"

#include <QWidget>

#include "tests/skin/NamedRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

SKINTEST_NAMED_ROWS;

using namespace skintest;

// Gives each test a temporary skin folder, an open host dialog with real controls and a settings
// object. Message boxes go into reports instead of onto the screen, so a test can check the exact
// text or that nothing was reported.
class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.Open());
        // Answers OK at once, so a failure report does not wait for a user.
        platform::testing::SetMessageBoxHandler([this](const platform::testing::MessageBoxInfo& box) {
            reports.push_back(box.text);
            return IDOK;
        });
    }
    // The handler captures this test object and is installed globally, so it has to go before the
    // object does.
    void TearDown() override { platform::testing::SetMessageBoxHandler(nullptr); }

    // Writes English.ini and points a fresh loader at it.
    void UseSettings(const std::string& text)
    {
        // The text has to be on disk before LoadCommon, because the Common values the tests expect
        // come from this file.
        dir.WriteText("English.ini", text);
        settings.SetSettingsFile("English.ini");
        settings.LoadCommon();
    }

    // GetWindowRect answers in screen coordinates. Converted to the host's client area, the result
    // can be compared with the numbers in the settings and in Place.
    CRect PlaceOf(CWnd& control) const
    {
        CRect rect;
        control.GetWindowRect(&rect);
        host.ScreenToClient(&rect);
        return rect;
    }

    // Declared first and so destroyed last: the folder outlives the dialog and the settings
    // object.
    TempSkinDir dir;
    SkinHostDialog host;
    CUiSettings settings;
    std::vector<std::string> reports;
};

// Position 10,20 and size 300,100 give the edges 10, 20, 310 and 120. The picture is one solid
// colour, so after stretching from 64 x 32 every pixel in that rectangle has a known value.
TEST_F(ApplyTest, BitmapIsLoadedMovedAndStretched)
{
    dir.WriteBytes("skin\\page.bmp", SolidBmp(64, 32, RGB(30, 90, 150)));
    UseSettings("[Page]\r\nBackground.Type=Bitmap\r\nBackground.FilePath=skin\\page.bmp\r\n"
                "Background.Position=10,20\r\nBackground.Size=300,100\r\n");
    // Starts at a different place and size, so the expected rectangle can only come from the
    // settings.
    host.Place(host.m_picture, 0, 0, 50, 50);
    EXPECT_TRUE(settings.ApplyBitmap("Page", "Background", &host.m_picture));
    EXPECT_EQ(PlaceOf(host.m_picture), CRect(10, 20, 310, 120));
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{10, 20, 310, 120}, RGB(30, 90, 150)));
    EXPECT_TRUE(reports.empty());
}

struct PlacementCase {
    const char* name;
    const char* position;
    // CRect holds edges, not a size: the starting place is 5, 5, 55, 55.
    CRect expected; // from a control placed at 5,5 sized 50 x 50
};

class ApplyPlacementTest : public ApplyTest, public ::testing::WithParamInterface<PlacementCase> {};

// A -1 in either field leaves the control where it is, even when the other field is a real number.
// A missing second number counts as 0, so "100" moves the control to 100,0. The text of a case may
// also set the size or be empty.
TEST_P(ApplyPlacementTest, PositionMovesOnlyWithBothNumbers)
{
    dir.WriteBytes("page.bmp", SolidBmp(8, 8, RGB(1, 2, 3)));
    UseSettings(std::string("[Page]\r\nBackground.Type=Bitmap\r\nBackground.FilePath=page.bmp\r\n") +
                GetParam().position + "\r\n");
    host.Place(host.m_picture, 5, 5, 50, 50);
    EXPECT_TRUE(settings.ApplyBitmap("Page", "Background", &host.m_picture));
    EXPECT_EQ(PlaceOf(host.m_picture), GetParam().expected);
}

// In the extreme cases every number is held to the 16-bit range. The largest position becomes
// 32767; a hugely negative width becomes 0, so left and right are equal, while the height of 32767
// puts the bottom edge at 65534. The smallest position becomes -32768 with the 50 x 50 size
// unchanged.
INSTANTIATE_TEST_SUITE_P(Positions, ApplyPlacementTest,
                         ::testing::Values(PlacementCase{"Unset", "Background.Position=-1,-1", CRect(5, 5, 55, 55)},
                                           PlacementCase{"HalfUnset", "Background.Position=-1,30", CRect(5, 5, 55, 55)},
                                           PlacementCase{"OneNumber", "Background.Position=100", CRect(100, 0, 150, 50)},
                                           PlacementCase{"Absent", "", CRect(5, 5, 55, 55)},
                                           PlacementCase{"SizeUnset", "Background.Size=-1,-1", CRect(5, 5, 55, 55)},
                                           // Held to what the window layer's messages can carry.
                                           PlacementCase{"LargestNumbers",
                                                         "Background.Position=2147483647,2147483647\r\n"
                                                         "Background.Size=-2147483648,2147483647",
                                                         CRect(32767, 32767, 32767, 32767 + 32767)},
                                           PlacementCase{"SmallestNumbers",
                                                         "Background.Position=-2147483648,-2147483648",
                                                         CRect(-32768, -32768, -32768 + 50, -32768 + 50)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyTest, LabelTakesItsKeysAndCommonFillsTheRest)
{
    // Font name, colours and transparency are set only in Common, while the label gives the rest.
    // Its TextColor is present but empty, which has to count as not set. The doubled backslash
    // puts a literal backslash and n into the file, not a line break.
    UseSettings("[Common]\r\nFontName=Arial\r\nTextColor=0,0,255\r\nTransparent=0\r\nBkColor=200,200,0\r\n"
                "[Page]\r\nLabel1.Type=Static\r\nLabel1.Position=30,40\r\nLabel1.Size=220,50\r\n"
                "Label1.TextString=Line1\\nLine2\r\nLabel1.FontWeight=700\r\nLabel1.FontSize=0,-12\r\n"
                "Label1.TextColor=\r\n");
    host.Place(host.m_label, 0, 0, 10, 10);
    EXPECT_TRUE(settings.ApplyLabel("Page", "Label1", &host.m_label));
    EXPECT_TRUE(reports.empty());
    CString text;
    host.m_label.GetWindowText(text);
    EXPECT_EQ(text, "Line1\\nLine2") << "labels take no escapes";
    // 30 + 220 = 250 and 40 + 50 = 90.
    EXPECT_EQ(PlaceOf(host.m_label), CRect(30, 40, 250, 90));
    const LOGFONT& font = host.m_label.m_logFont;
    // With two numbers, FontSize goes straight into the font's width and height: "0,-12" gives
    // lfWidth 0 and lfHeight -12, with no conversion from points.
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfHeight, -12);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 0);
    EXPECT_EQ(font.lfUnderline, 0);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_FALSE(host.m_label.m_transparent);
    // Opaque on the Common background; the text in the Common colour.
    QImage shot = host.Snapshot();
    // Two pixels in from the bottom right corner, inside the label but away from the text, so it
    // shows the background.
    EXPECT_EQ(PixelAt(shot, 248, 88), RGB(200, 200, 0));
    // Whatever differs from the background must be text; a left edge before the right edge means
    // that some was drawn.
    RECT ink = BoundsOfOtherPixels(shot, RECT{30, 40, 250, 90}, RGB(200, 200, 0));
    EXPECT_LT(ink.left, ink.right);
}

// One label setting, or its absence, with the check to run on the label afterwards.
struct LabelFallbackCase {
    const char* name;
    const char* keys;
    std::function<void(LabelProbe&)> check;
};

class ApplyLabelFallbackTest : public ApplyTest, public ::testing::WithParamInterface<LabelFallbackCase> {};

// The settings have no Common section, so a missing key has to fall through to the loader's own
// defaults.
TEST_P(ApplyLabelFallbackTest, AppliesTheValueOrItsFallback)
{
    UseSettings(std::string("[Page]\r\nLabel1.Type=Static\r\n") + GetParam().keys);
    host.Place(host.m_label, 0, 0, 100, 30);
    // Text from before the call shows that a missing TextString empties the label; on a label that
    // was empty already the check would prove nothing.
    host.m_label.SetText("before");
    EXPECT_TRUE(settings.ApplyLabel("Page", "Label1", &host.m_label));
    GetParam().check(host.m_label);
}

// "12," has an empty second field and is read as points: 12 points at 96 pixels per inch are 12 *
// 96 / 72 = 16 pixels, stored as -16. A negative lfHeight asks for character height and not cell
// height.
INSTANTIATE_TEST_SUITE_P(
    Keys, ApplyLabelFallbackTest,
    ::testing::Values(
        LabelFallbackCase{"NoTextStringEmptiesTheLabel", "",
                          [](LabelProbe& l) {
                              CString text;
                              l.GetWindowText(text);
                              EXPECT_TRUE(text.IsEmpty());
                          }},
        LabelFallbackCase{"NoTransparentFollowsCommon", "", [](LabelProbe& l) { EXPECT_TRUE(l.m_transparent); }},
        LabelFallbackCase{"FontSizeWithEmptySecondFieldIsPoints", "Label1.FontSize=12,\r\n",
                          [](LabelProbe& l) { EXPECT_EQ(l.m_logFont.lfHeight, -16); }},
        LabelFallbackCase{"NoFontSizeUsesCommonPoints", "", [](LabelProbe& l) { EXPECT_EQ(l.m_logFont.lfHeight, -13); }},
        LabelFallbackCase{"NoFontNameUsesCommon", "",
                          [](LabelProbe& l) { EXPECT_STREQ(l.m_logFont.lfFaceName, "Helvetica Narrow"); }},
        LabelFallbackCase{"NoFontWeightUsesCommon", "", [](LabelProbe& l) { EXPECT_EQ(l.m_logFont.lfWeight, 400); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Three clearly different colours, so that drawing the wrong cell of the strip shows.
const COLORREF kNormal = RGB(40, 60, 200);
const COLORREF kPressed = RGB(200, 40, 40);
const COLORREF kHover = RGB(40, 180, 40);

// A strip of 150 x 24 with three cells of 50 columns, in the order normal, pressed, hover.
Bytes Cells(COLORREF normal, COLORREF pressed, COLORREF hover)
{
    return Bmp24(150, 24, [=](int x, int) { return x < 50 ? normal : x < 100 ? pressed : hover; });
}

TEST_F(ApplyTest, ButtonTakesCaptionEscapesToolTipAndOffsets)
{
    dir.WriteBytes("skin\\next.bmp", Cells(kNormal, kPressed, kHover));
    // The file receives the characters backslash, r, backslash, n, and the caption must come out
    // with a real line break. Labels keep the same characters as they are.
    UseSettings("[Common]\r\nClickOffset=3,4\r\n"
                "[Control]\r\nNext.Type=Button\r\nNext.FilePath=skin\\next.bmp\r\nNext.Position=200,300\r\n"
                "Next.TextString=Line1\\r\\nLine2\r\nNext.ToolTip=Go on\r\nNext.FontName=Arial\r\n"
                "Next.FontSize=9\r\nNext.ActiveColor=255,255,0\r\n");
    host.Place(host.m_button, 0, 0, 10, 10);
    EXPECT_TRUE(settings.ApplyButton("Control", "Next", &host.m_button));
    EXPECT_TRUE(reports.empty());
    CString caption;
    host.m_button.GetWindowText(caption);
    EXPECT_EQ(caption, "Line1\r\nLine2");
    // The width is one third of the strip: 200 + 50 = 250 and 300 + 24 = 324. No Size key is
    // needed.
    EXPECT_EQ(PlaceOf(host.m_button), CRect(200, 300, 250, 324)) << "moved, sized to one cell";
    EXPECT_EQ(host.m_button.m_clickOffsetX, 3);
    EXPECT_EQ(host.m_button.m_clickOffsetY, 4);
    EXPECT_STREQ(host.m_button.m_logFont.lfFaceName, "Arial");
    // 9 points at 96 pixels per inch are 12 pixels.
    EXPECT_EQ(host.m_button.m_logFont.lfHeight, -12);
    // Reads the tip from the Qt widget behind the window handle, which shows that it reached the
    // control itself.
    EXPECT_EQ(platform::testing::WidgetOf(host.m_button.m_hWnd)->toolTip().toStdString(), "Go on");
}

// The same button is configured twice with different keys, and nothing of the first picture or tip
// may remain. Neither key sets a position, so the button stays at 40,40 and both snapshots look at
// the same 50 x 24 rectangle.
TEST_F(ApplyTest, ButtonAppliedAgainWithAnotherKeyReplacesPictureAndTip)
{
    dir.WriteBytes("next.bmp", Cells(kNormal, kPressed, kHover));
    dir.WriteBytes("upgrade.bmp", Cells(RGB(250, 130, 0), kPressed, kHover));
    UseSettings("[Control]\r\nNext.Type=Button\r\nNext.FilePath=next.bmp\r\nNext.ToolTip=Go on\r\n"
                "Upgrade.Type=Button\r\nUpgrade.FilePath=upgrade.bmp\r\nUpgrade.ToolTip=Upgrade now\r\n");
    host.Place(host.m_button, 40, 40, 10, 10);
    ASSERT_TRUE(settings.ApplyButton("Control", "Next", &host.m_button));
    ASSERT_TRUE(AllPixelsAre(host.Snapshot(), RECT{40, 40, 90, 64}, kNormal));
    host.m_button.SetWindowText("");
    ASSERT_TRUE(settings.ApplyButton("Control", "Upgrade", &host.m_button));
    EXPECT_TRUE(AllPixelsAre(host.Snapshot(), RECT{40, 40, 90, 64}, RGB(250, 130, 0)));
    // One tool means that the second tip replaced the first and was not added beside it.
    EXPECT_EQ(host.m_button.m_toolTip.GetToolCount(), 1);
    CString tip;
    host.m_button.m_toolTip.GetText(tip, &host.m_button, 1);
    EXPECT_EQ(tip, "Upgrade now");
}

// Selects which of the three Apply calls a failure case makes.
enum class Kind { Bitmap, Label, Button };

// The settings text, the call to make and the one report it must produce.
struct FailureCase {
    const char* name;
    const char* settingsText;
    Kind kind;
    const char* section;
    const char* key;
    std::string expectedReport; // "{dir}" stands for the executable's folder
};

class ApplyFailureTest : public ApplyTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed call must return FALSE, show exactly one report and leave text and place as they were.
// The label and the button get known places and the label a known text first, so that a
// half-applied setting shows.
TEST_P(ApplyFailureTest, ReportsNamingSectionAndKeyAndLeavesTheControl)
{
    const FailureCase& c = GetParam();
    UseSettings(c.settingsText);
    host.Place(host.m_label, 7, 8, 60, 20);
    host.m_label.SetText("kept");
    host.Place(host.m_button, 300, 8, 10, 10);
    // Starts as TRUE, so the check below passes only when the call itself returned FALSE.
    BOOL applied = TRUE;
    switch (c.kind) {
    case Kind::Bitmap:
        applied = settings.ApplyBitmap(c.section, c.key, &host.m_picture);
        break;
    case Kind::Label:
        applied = settings.ApplyLabel(c.section, c.key, &host.m_label);
        break;
    case Kind::Button:
        applied = settings.ApplyButton(c.section, c.key, &host.m_button);
        break;
    }
    EXPECT_FALSE(applied);
    std::string expected = c.expectedReport;
    // The folder differs from run to run, so it is filled in here. The case texts put the file
    // name straight after the placeholder, with no separator of their own.
    if (auto at = expected.find("{dir}"); at != std::string::npos)
        expected.replace(at, 5, dir.ProgramDir());
    // Comparing the whole list also fails on a second report or on none.
    EXPECT_EQ(reports, std::vector<std::string>{expected});
    CString text;
    host.m_label.GetWindowText(text);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(PlaceOf(host.m_label), CRect(7, 8, 67, 28));
    EXPECT_EQ(PlaceOf(host.m_button), CRect(300, 8, 310, 18));
}

// A wrong type, a misspelt section and empty settings give the same "type not match" report,
// because each leaves no matching type to find. Several cases also set Position=1,1, which would
// move the control if it were applied before the failure was noticed. The last case names the
// settings file as its picture: it exists but is not a bitmap.
INSTANTIATE_TEST_SUITE_P(
    Reports, ApplyFailureTest,
    ::testing::Values(
        FailureCase{"TypeInLowerCase", "[Page]\r\nLabel1.Type=static\r\nLabel1.Position=1,1\r\n", Kind::Label, "Page",
                    "Label1",
                    "Load user interface setting failure, type not match,[SectionName]=Page,[KeyName]=Label1.Type"},
        FailureCase{"SectionMisspelt", "[Pgae]\r\nLabel1.Type=Static\r\n", Kind::Label, "Page", "Label1",
                    "Load user interface setting failure, type not match,[SectionName]=Page,[KeyName]=Label1.Type"},
        FailureCase{"NoSettingsFile", "", Kind::Button, "Control", "Next",
                    "Load user interface setting failure, type not match,[SectionName]=Control,[KeyName]=Next.Type"},
        FailureCase{"BitmapWithoutFilePath", "[Page]\r\nBackground.Type=Bitmap\r\nBackground.FilePath=\r\n",
                    Kind::Bitmap, "Page", "Background",
                    "Load user interface setting failure,[SectionName]=Page,[KeyName]=Background.FilePath"},
        FailureCase{"ButtonWithoutFilePath", "[Control]\r\nNext.Type=Button\r\nNext.Position=1,1\r\n", Kind::Button,
                    "Control", "Next", "Load user interface setting failure,[SectionName]=Control,[KeyName]=Next.FilePath"},
        FailureCase{"ButtonPictureMissing",
                    "[Control]\r\nNext.Type=Button\r\nNext.FilePath=skin\\gone.bmp\r\nNext.Position=1,1\r\n", Kind::Button,
                    "Control", "Next", "Load bitmap file failure,file name={dir}skin\\gone.bmp"},
        FailureCase{"BitmapPictureNotABitmap", "[Page]\r\nBackground.Type=Bitmap\r\nBackground.FilePath=English.ini\r\n",
                    Kind::Bitmap, "Page", "Background", "Load bitmap file failure,file name={dir}English.ini"}),
    [](const auto& info) { return std::string(info.param.name); });

// The settings are complete and the picture exists, so the null pointer is the only reason for the
// refusal. Unlike the failures above, it produces no message box.
TEST_F(ApplyTest, NullControlIsRefusedWithoutReport)
{
    dir.WriteBytes("page.bmp", SolidBmp(8, 8, RGB(1, 2, 3)));
    UseSettings("[Page]\r\nBackground.Type=Bitmap\r\nBackground.FilePath=page.bmp\r\nLabel1.Type=Static\r\n"
                "[Control]\r\nNext.Type=Button\r\nNext.FilePath=page.bmp\r\n");
    EXPECT_FALSE(settings.ApplyBitmap("Page", "Background", nullptr));
    EXPECT_FALSE(settings.ApplyLabel("Page", "Label1", nullptr));
    EXPECT_FALSE(settings.ApplyButton("Control", "Next", nullptr));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ApplyTest, EditedSettingsShowInTheNextApply)
{
    UseSettings("[Page]\r\nLabel1.Type=Static\r\nLabel1.TextString=First\r\n");
    host.Place(host.m_label, 0, 0, 100, 30);
    ASSERT_TRUE(settings.ApplyLabel("Page", "Label1", &host.m_label));
    // Rewrites the file behind the loader's back, without SetSettingsFile or LoadCommon, so the
    // second call passes only if the label's keys are read from disk again.
    dir.WriteText("English.ini", "[Page]\r\nLabel1.Type=Static\r\nLabel1.TextString=Second\r\n");
    ASSERT_TRUE(settings.ApplyLabel("Page", "Label1", &host.m_label));
    CString text;
    host.m_label.GetWindowText(text);
    EXPECT_EQ(text, "Second");
}

} // namespace
