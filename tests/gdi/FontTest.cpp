// Fonts from descriptions: faces the skins name, heights, widths, and the
// measures text is laid out with.
#include "GdiTestSupport.h"

#include "platform/gdi/Fonts.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <cstring>

using namespace gditest;

namespace {

// A zeroed description with only height, weight and face set. The default height of -13 asks for a
// 13-pixel character height, while a positive value would ask for the cell height.
LOGFONTA Describe(const char* face, LONG height = -13)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    // Copies at most 31 characters. The zeroed structure keeps the last byte as terminator, which
    // strncpy does not write when the name fills the limit.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// A face as it is asked for and the family that must be found for it. The requested name also
// becomes the test name.
struct FaceCase {
    const char* requested;
    const char* resolved;
};

class FaceTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceTest, resolvesToTheMetricCompatibleFace)
{
    // QFontInfo reports the font Qt actually matched, whereas QFont would only repeat the request.
    // The Liberation families therefore have to be installed where the test runs.
    QFontInfo info(platform::gdi::ToQFont(Describe(GetParam().requested)));
    EXPECT_EQ(info.family().toStdString(), GetParam().resolved);
}

INSTANTIATE_TEST_SUITE_P(SkinFaces, FaceTest,
                         ::testing::Values(FaceCase{"Arial", "Liberation Sans"},
                                           FaceCase{"Helvetica Narrow", "Liberation Sans Narrow"},
                                           FaceCase{"Times New Roman", "Liberation Serif"},
                                           FaceCase{"Courier New", "Liberation Mono"}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "Times New Roman" becomes
                             // TimesNewRoman.
                             std::string name = info.param.requested;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// Neither name picks a particular family, so the test asks only for a proportional face with
// "Sans" in its name.
TEST(Font, systemAndEmptyFacesResolveToASansFace)
{
    for (const char* face : {"System", ""}) {
        QFontInfo info(platform::gdi::ToQFont(Describe(face)));
        EXPECT_FALSE(info.fixedPitch()) << face;
        EXPECT_EQ(info.family().contains("Sans"), true) << face << " -> " << info.family().toStdString();
    }
}

TEST(Font, heightsMeanCharacterOrCellHeight)
{
    // Only a context to measure with; nothing is drawn, so its size does not matter.
    Canvas canvas(10, 10);
    struct Row {
        const char* name;
        LONG height;
        // Inclusive bounds on the cell. They coincide for positive heights, which must be met
        // exactly, and leave room for the font's own ascent and descent otherwise. Height 0 has
        // the same range as -13.
        int minCell;
        int maxCell;
    };
    // Negative: the character (em) height, so the cell is somewhat taller.
    // Positive: the cell height itself.
    for (Row row : {Row{"character13", -13, 14, 17}, Row{"cell16", 16, 16, 16}, Row{"cell30", 30, 30, 30},
                    Row{"default", 0, 14, 17}}) {
        LOGFONTA lf = Describe("Arial", row.height);
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Next", 4, &size)) << row.name;
        EXPECT_GE(size.cy, row.minCell) << row.name;
        EXPECT_LE(size.cy, row.maxCell) << row.name;
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        EXPECT_EQ(tm.tmHeight, size.cy) << "a line is as high as a text cell";
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        // The font has to leave the context before it is deleted.
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
    }
}

TEST(Font, extentGrowsWithTheTextAndKeepsTheCellHeight)
{
    Canvas canvas(10, 10);
    ScopedFont font(-13, "Arial");
    SelectObject(canvas.dc(), font.get());
    SIZE one{}, two{}, none{};
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "Next", 4, &one));
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "NextNext", 8, &two));
    // An empty string is measured successfully: no width, but still a full line height.
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), "", 0, &none));
    EXPECT_GT(one.cx, 15);
    // One pixel of slack allows for the rounding of fractional advances.
    EXPECT_NEAR(two.cx, 2 * one.cx, 1);
    EXPECT_EQ(two.cy, one.cy);
    EXPECT_EQ(none.cx, 0);
    EXPECT_EQ(none.cy, one.cy);
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "x", -1, &one)) << "a negative count is refused";
    // The local font is destroyed before the canvas, so a stock font takes its place in the
    // context first.
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

// The requested width is the average character width, so 4 narrows and 12 widens the same 13-pixel
// face. Rounding may cost a pixel either way.
TEST(Font, aPositiveWidthStretchesToThatAverageWidth)
{
    Canvas canvas(10, 10);
    for (int width : {4, 6, 12}) {
        ScopedFont font(-13, "Arial", FW_NORMAL, 0, width);
        SelectObject(canvas.dc(), font.get());
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
        EXPECT_NEAR(tm.tmAveCharWidth, width, 1) << width;
        SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    }
}

TEST(Font, averageWidthMatchesTheFaceItReplaces)
{
    // Arial at a 13-pixel character height averages 5 to 6 pixels a character.
    Canvas canvas(10, 10);
    ScopedFont font(-13, "Arial");
    SelectObject(canvas.dc(), font.get());
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    EXPECT_GE(tm.tmAveCharWidth, 5);
    EXPECT_LE(tm.tmAveCharWidth, 6);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
}

TEST(Font, aFaceNameFillingAllThirtyTwoBytesIsCutToThirtyOne)
{
    LOGFONTA lf = Describe("");
    // Overwrites the terminator too, so a reader that trusts the string to end would run on into
    // whatever follows the array.
    std::memset(lf.lfFaceName, 'A', sizeof lf.lfFaceName); // no terminator at all
    HFONT font = CreateFontIndirectA(&lf);
    ASSERT_NE(font, nullptr);
    LOGFONTA back{};
    // GetObjectA answers with the number of bytes it stored, so equality means the whole structure
    // was filled.
    ASSERT_EQ(GetObjectA(font, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(std::strlen(back.lfFaceName), 31u);
    // The same limit by the other route, where the name comes as a pointer and can be longer than
    // the field.
    HFONT viaCreateFont = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0,
                                      "A face name that runs on well beyond thirty-one characters");
    ASSERT_EQ(GetObjectA(viaCreateFont, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_EQ(std::string(back.lfFaceName), std::string("A face name that runs on well b"));
    DeleteObject(font);
    DeleteObject(viaCreateFont);
}

TEST(Font, weightItalicAndUnderlineReachTheFace)
{
    LOGFONTA lf = Describe("Arial");
    lf.lfWeight = FW_BOLD;
    lf.lfItalic = TRUE;
    lf.lfUnderline = TRUE;
    QFont font = platform::gdi::ToQFont(lf);
    EXPECT_EQ(font.weight(), QFont::Bold);
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(font.underline());
    // The sign only selects the kind of height; -13 becomes a pixel size of 13.
    EXPECT_EQ(font.pixelSize(), 13);
}

} // namespace
