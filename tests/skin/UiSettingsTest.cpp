// The UI settings loader: list fields, the "Common" defaults and how each
// shape of value reads, the settings file's place beside the executable.
#include "skin/CUiSettings.h"

#include "platform/kernel/Paths.h"
#include "tests/skin/SkinTestFiles.h"

#include "tests/skin/NamedRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

SKINTEST_NAMED_ROWS;

using skintest::TempSkinDir;

struct FieldCase {
    const char* name;
    const char* value;
    int index;
    const char* expected;
};

class GetFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(GetFieldTest, TakesTheIndexedCommaSeparatedField)
{
    const FieldCase& c = GetParam();
    EXPECT_EQ(CUiSettings::GetField(c.value, c.index), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, GetFieldTest,
                         ::testing::Values(FieldCase{"FirstOfThree", "10,20,30", 1, "10"},
                                           FieldCase{"LastOfThree", "10,20,30", 3, "30"},
                                           FieldCase{"PastTheEnd", "10,20,30", 4, ""},
                                           FieldCase{"SecondOfOne", "10", 2, ""},
                                           FieldCase{"EmptyFirstField", ",5", 1, ""},
                                           FieldCase{"AfterLeadingComma", ",5", 2, "5"},
                                           FieldCase{"IndexBelowOne", "7,8", 0, "7"},
                                           FieldCase{"BlanksStayInField", "1, 2 ,3", 2, " 2 "}),
                         [](const auto& info) { return std::string(info.param.name); });

// One "Common" value and what it must leave in the loader.
struct CommonCase {
    const char* name;
    std::string line;
    std::function<void(const CUiSettings&)> check;
};

class CommonValueTest : public ::testing::TestWithParam<CommonCase> {};

TEST_P(CommonValueTest, ReadsByItsShape)
{
    TempSkinDir dir;
    dir.WriteText("English.ini", std::string("[Common]\r\n") + GetParam().line + "\r\n");
    CUiSettings settings;
    settings.SetSettingsFile("English.ini");
    settings.LoadCommon();
    GetParam().check(settings);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CommonValueTest,
    ::testing::Values(
        CommonCase{"ColourRed", "TextColor=255,0,0", [](const CUiSettings& s) { EXPECT_EQ(s.m_textColor, RGB(255, 0, 0)); }},
        CommonCase{"ColourKeepsLow8Bits", "TextColor=300,0,0", [](const CUiSettings& s) { EXPECT_EQ(s.m_textColor, RGB(44, 0, 0)); }},
        CommonCase{"ColourOneNumber", "TextColor=255", [](const CUiSettings& s) { EXPECT_EQ(s.m_textColor, RGB(255, 0, 0)); }},
        CommonCase{"ColourEmptyKeepsDefault", "TextColor=", [](const CUiSettings& s) { EXPECT_EQ(s.m_textColor, RGB(255, 255, 255)); }},
        CommonCase{"ColourNegativeAndOver", "BkColor=-1,256,128", [](const CUiSettings& s) { EXPECT_EQ(s.m_bkColor, RGB(255, 0, 128)); }},
        CommonCase{"ColourTwoFields", "ActiveColor=255,128", [](const CUiSettings& s) { EXPECT_EQ(s.m_activeColor, RGB(255, 128, 0)); }},
        CommonCase{"TransparentZero", "Transparent=0", [](const CUiSettings& s) { EXPECT_FALSE(s.m_transparent); }},
        CommonCase{"TransparentYes", "Transparent=yes", [](const CUiSettings& s) { EXPECT_FALSE(s.m_transparent); }},
        CommonCase{"TransparentOneX", "Transparent=1x", [](const CUiSettings& s) { EXPECT_FALSE(s.m_transparent); }},
        CommonCase{"TransparentOne", "Transparent=1", [](const CUiSettings& s) { EXPECT_TRUE(s.m_transparent); }},
        CommonCase{"ClickOffsetOneNumber", "ClickOffset=5",
                   [](const CUiSettings& s) {
                       EXPECT_EQ(s.m_clickOffsetX, 5);
                       EXPECT_EQ(s.m_clickOffsetY, 0);
                   }},
        CommonCase{"IntegerStopsAtNonDigit", "FontSize= 12pt", [](const CUiSettings& s) { EXPECT_EQ(s.m_fontSize, 12); }},
        CommonCase{"IntegerWithoutDigits", "FontWeight=bold", [](const CUiSettings& s) { EXPECT_EQ(s.m_fontWeight, 0); }},
        CommonCase{"IntegerSaturates", "FontWeight=-99999999999", [](const CUiSettings& s) { EXPECT_EQ(s.m_fontWeight, INT_MIN); }},
        CommonCase{"QuotesDropped", "FontName=\"Liberation Sans\"",
                   [](const CUiSettings& s) { EXPECT_EQ(s.m_fontName, "Liberation Sans"); }},
        CommonCase{"LongValueCutTo510", "FontName=" + std::string(600, 'x'),
                   [](const CUiSettings& s) { EXPECT_EQ(s.m_fontName, CString(std::string(510, 'x'))); }},
        CommonCase{"KeysMatchWithoutCase", "fontweight=700", [](const CUiSettings& s) { EXPECT_EQ(s.m_fontWeight, 700); }}),
    [](const auto& info) { return std::string(info.param.name); });

void ExpectCommonDefaults(const CUiSettings& s)
{
    EXPECT_EQ(s.m_textColor, RGB(255, 255, 255));
    EXPECT_EQ(s.m_bkColor, RGB(0, 0, 0));
    EXPECT_TRUE(s.m_transparent);
    EXPECT_EQ(s.m_fontName, "Helvetica Narrow");
    EXPECT_EQ(s.m_fontSize, 10);
    EXPECT_EQ(s.m_fontWeight, 400);
    EXPECT_EQ(s.m_activeColor, RGB(255, 255, 255));
    EXPECT_EQ(s.m_noActiveColor, RGB(255, 255, 255));
    EXPECT_EQ(s.m_clickOffsetX, 2);
    EXPECT_EQ(s.m_clickOffsetY, 2);
}

struct DefaultsCase {
    const char* name;
    const char* fileText; // null: no settings file at all
};

class CommonDefaultsTest : public ::testing::TestWithParam<DefaultsCase> {};

TEST_P(CommonDefaultsTest, AbsentValuesKeepTheDefaults)
{
    TempSkinDir dir;
    if (GetParam().fileText)
        dir.WriteText("English.ini", GetParam().fileText);
    CUiSettings settings;
    settings.SetSettingsFile("English.ini");
    settings.LoadCommon();
    ExpectCommonDefaults(settings);
}

INSTANTIATE_TEST_SUITE_P(Files, CommonDefaultsTest,
                         ::testing::Values(DefaultsCase{"NoFile", nullptr}, DefaultsCase{"EmptyCommon", "[Common]\r\n"},
                                           DefaultsCase{"NoCommon", "[Login]\r\nTextColor=1,2,3\r\n"},
                                           DefaultsCase{"EmptyValues", "[Common]\r\nTextColor=\r\nFontName=\r\n"
                                                                       "ClickOffset=\r\nTransparent=\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiSettingsConstructionTest, StartsWithTheCommonDefaultsAndNoPaths)
{
    CUiSettings settings;
    ExpectCommonDefaults(settings);
    EXPECT_TRUE(settings.m_iniPath.IsEmpty());
    EXPECT_TRUE(settings.m_moduleDir.IsEmpty());
}

struct PathCase {
    const char* name;
    const char* modulePath;
    const char* moduleDir;
    const char* iniPath;
};

class SettingsPathTest : public ::testing::TestWithParam<PathCase> {
protected:
    void TearDown() override { platform::SetModuleFileNameForTesting(nullptr); }
};

TEST_P(SettingsPathTest, SettingsFileLiesBesideTheExecutable)
{
    platform::SetModuleFileNameForTesting(GetParam().modulePath);
    CUiSettings settings;
    settings.SetSettingsFile("English.ini");
    EXPECT_EQ(settings.m_moduleDir, GetParam().moduleDir);
    EXPECT_EQ(settings.m_iniPath, GetParam().iniPath);
}

INSTANTIATE_TEST_SUITE_P(Modules, SettingsPathTest,
                         ::testing::Values(PathCase{"InFolder", "C:\\Tools\\wizard.exe", "C:\\Tools\\", "C:\\Tools\\English.ini"},
                                           PathCase{"NoBackslash", "wizard.exe", "", "English.ini"},
                                           PathCase{"Root", "\\wizard.exe", "\\", "\\English.ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
