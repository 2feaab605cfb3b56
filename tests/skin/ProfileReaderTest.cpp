// Single INI values of any length, the default for what is absent, and a
// file changed between two reads, soon after it was written or long after.
#include "skin/CProfileReader.h"

#include "platform/kernel/Paths.h"
#include "tests/skin/NamedRows.h"
#include "tests/skin/SkinTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

SKINTEST_NAMED_ROWS;

using skintest::TempSkinDir;

class ProfileReaderLengthTest : public ::testing::TestWithParam<int> {};

// Lengths around the buffer's growth steps, where a cut would hide.
TEST_P(ProfileReaderLengthTest, ReturnsTheWholeValue)
{
    TempSkinDir dir;
    std::string value;
    for (int i = 0; i < GetParam(); ++i)
        value += static_cast<char>('a' + i % 26);
    dir.WriteText("MSG.ini", "[MSG]\r\nRetry=" + value + "\r\nAfter=1\r\n");
    CProfileReader reader(dir.ProgramPath("MSG.ini").c_str());
    EXPECT_EQ(reader.GetString("MSG", "Retry").str(), value);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ProfileReaderLengthTest, ::testing::Values(1, 510, 511, 512, 1023, 1024, 2000),
                         [](const auto& info) { return "Chars" + std::to_string(info.param); });

struct AbsentCase {
    const char* name;
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* expected;
};

class ProfileReaderAbsentTest : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(ProfileReaderAbsentTest, AnswersTheDefault)
{
    TempSkinDir dir;
    dir.WriteText("MSG.ini", "[MSG]\r\nFillIP=Please fill in the address\r\nEmpty=\r\n");
    CProfileReader reader(dir.ProgramPath("MSG.ini").c_str());
    const AbsentCase& c = GetParam();
    EXPECT_EQ(reader.GetString(c.section, c.key, c.defaultValue), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReaderAbsentTest,
                         ::testing::Values(AbsentCase{"MissingKey", "MSG", "Retry", "again", "again"},
                                           AbsentCase{"MissingKeyNoDefault", "MSG", "Retry", nullptr, ""},
                                           AbsentCase{"MissingSection", "Other", "FillIP", "x", "x"},
                                           AbsentCase{"EmptyValue", "MSG", "Empty", "d", ""},
                                           AbsentCase{"NullKey", "MSG", nullptr, "fallback", "fallback"},
                                           AbsentCase{"NullKeyNoDefault", "MSG", nullptr, nullptr, ""},
                                           AbsentCase{"NullSection", nullptr, "FillIP", "fallback", "fallback"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileReaderTest, MissingFileAnswersTheDefault)
{
    CProfileReader reader("\\nowhere\\at\\all\\MSG.ini");
    EXPECT_EQ(reader.GetString("MSG", "FillIP", "none"), "none");
}

TEST(ProfileReaderTest, KeepsItsOwnCopyOfThePath)
{
    TempSkinDir dir;
    dir.WriteText("MSG.ini", "[MSG]\r\nFillIP=Fill\r\n");
    std::string path = dir.ProgramPath("MSG.ini");
    CProfileReader reader(path.c_str());
    path.assign(path.size(), 'x');
    EXPECT_EQ(reader.GetString("MSG", "FillIP"), "Fill");
}

} // namespace

// Parsed files are kept between reads; a file changed in any way, however
// quickly after the last read and at the same size, is read as it is now.
struct RewriteCase {
    const char* name;
    std::string before;
    std::string after; // empty: the file is removed
    std::string expected;
};

class ProfileReaderRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(ProfileReaderRewriteTest, ReadsTheFileAsItIsNow)
{
    TempSkinDir dir;
    dir.WriteText("MSG.ini", GetParam().before);
    CProfileReader reader(dir.ProgramPath("MSG.ini").c_str());
    ASSERT_EQ(reader.GetString("MSG", "Retry").str(), "one");
    if (GetParam().after.empty())
        std::remove(platform::ToHostPath(dir.ProgramPath("MSG.ini").c_str()).c_str());
    else
        dir.WriteText("MSG.ini", GetParam().after);
    EXPECT_EQ(reader.GetString("MSG", "Retry").str(), GetParam().expected);
    EXPECT_EQ(reader.GetString("MSG", "Retry").str(), GetParam().expected) << "the second read agrees";
}

INSTANTIATE_TEST_SUITE_P(Rewrites, ProfileReaderRewriteTest,
                         ::testing::Values(RewriteCase{"SameSize", "[MSG]\nRetry=one\n", "[MSG]\nRetry=two\n", "two"},
                                           RewriteCase{"Longer", "[MSG]\nRetry=one\n", "[MSG]\nRetry=three\n", "three"},
                                           RewriteCase{"KeyGone", "[MSG]\nRetry=one\n", "[MSG]\nOther=one\n", ""},
                                           RewriteCase{"Removed", "[MSG]\nRetry=one\n", "", ""},
                                           RewriteCase{"Unchanged", "[MSG]\nRetry=one\n", "[MSG]\nRetry=one\n",
                                                       "one"},
                                           // Longer than any read before; then shorter than the last one,
                                           // whose bytes past the new end must not be seen.
                                           RewriteCase{"ManyTimesLonger", "[MSG]\nRetry=one\n",
                                                       "[MSG]\n;" + std::string(20000, 'x') + "\nRetry=three\n",
                                                       "three"},
                                           RewriteCase{"ShorterThanTheLastRead",
                                                       "[MSG]\nRetry=one\n;" + std::string(20000, 'x') + "\n",
                                                       "[MSG]\nRetry=tw", "tw"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that has not changed for a while is answered from its last parse
// without being read; saving it again, in place at the same size or by
// replacing it, must still be seen at once.
TEST(ProfileReaderTest, SeesASettledFileSavedAgain)
{
    TempSkinDir dir;
    dir.WriteText("InPlace.ini", "[MSG]\nRetry=one\n");
    dir.WriteText("Replaced.ini", "[MSG]\nRetry=one\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(3200)); // older than any timestamp step
    CProfileReader inPlace(dir.ProgramPath("InPlace.ini").c_str());
    CProfileReader replaced(dir.ProgramPath("Replaced.ini").c_str());
    ASSERT_EQ(inPlace.GetString("MSG", "Retry").str(), "one");
    ASSERT_EQ(replaced.GetString("MSG", "Retry").str(), "one");
    ASSERT_EQ(inPlace.GetString("MSG", "Retry").str(), "one") << "answered from the kept parse";

    dir.WriteText("InPlace.ini", "[MSG]\nRetry=two\n");
    dir.WriteText("Replaced.ini.new", "[MSG]\nRetry=two\n");
    const std::string target = platform::ToHostPath(dir.ProgramPath("Replaced.ini").c_str());
    ASSERT_EQ(std::rename(platform::ToHostPath(dir.ProgramPath("Replaced.ini.new").c_str()).c_str(), target.c_str()), 0);
    EXPECT_EQ(inPlace.GetString("MSG", "Retry").str(), "two");
    EXPECT_EQ(replaced.GetString("MSG", "Retry").str(), "two");
}
