// GetFullPathNameA: relative names against the current folder, "." and ".."
// resolved, both separators accepted, and the buffer protocol (size needed
// with the terminator when short, length without it when it fits).
#include "platform/kernel/Paths.h"
#include "platform/win32/kernel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Runs each test in a scratch folder of known name, so that relative names
// have a predictable full path.
class FullPathNameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        scratch = std::filesystem::temp_directory_path() / ("fwu-fullpath-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch / "sub folder");
        std::filesystem::current_path(scratch / "sub folder");
        here = platform::ToProgramPath(std::filesystem::current_path().string());
    }
    void TearDown() override
    {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(scratch);
    }

    static std::string FullPath(const char* name)
    {
        char buffer[512] = {};
        DWORD length = GetFullPathNameA(name, sizeof(buffer), buffer, nullptr);
        EXPECT_EQ(length, std::string(buffer).size());
        return buffer;
    }

    std::filesystem::path previous;
    std::filesystem::path scratch;
    std::string here; // the current folder, in the program's form
};

struct NameCase {
    const char* name;
    const char* input;
    const char* relativeToHere; // appended to the current folder; null: absolute result below
    const char* absolute;
};

class FullPathNames : public FullPathNameTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FullPathNames, ResolveAgainstTheCurrentFolder)
{
    const NameCase& c = GetParam();
    std::string expected = c.relativeToHere ? here + c.relativeToHere : c.absolute;
    EXPECT_EQ(FullPath(c.input), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FullPathNames,
    ::testing::Values(NameCase{"PlainRelative", "Firmware\\image.bin", "\\Firmware\\image.bin", nullptr},
                      NameCase{"DotFirst", ".\\Firmware\\image.bin", "\\Firmware\\image.bin", nullptr},
                      NameCase{"SlashesAsWell", "Firmware/x/../image.bin", "\\Firmware\\image.bin", nullptr},
                      NameCase{"Doubled", "Firmware\\\\.\\image.bin", "\\Firmware\\image.bin", nullptr},
                      NameCase{"TrailingSeparatorKept", "Firmware\\", "\\Firmware\\", nullptr},
                      NameCase{"Absolute", "\\opt\\fw\\image.bin", nullptr, "\\opt\\fw\\image.bin"},
                      NameCase{"AbsoluteWithDots", "\\opt\\.\\fw\\..\\image.bin", nullptr, "\\opt\\image.bin"},
                      NameCase{"DotDotStopsAtTheRoot", "\\..\\..\\image.bin", nullptr, "\\image.bin"},
                      NameCase{"TheRootItself", "\\", nullptr, "\\"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullPathNameTest, OneLevelUpLeavesTheCurrentFolder)
{
    EXPECT_EQ(FullPath("..\\image.bin"), platform::ToProgramPath(scratch.string()) + "\\image.bin");
}

TEST_F(FullPathNameTest, ShortBufferAsksForTheSizeWithTheTerminator)
{
    const std::string full = "\\opt\\image.bin";
    EXPECT_EQ(GetFullPathNameA(full.c_str(), 0, nullptr, nullptr), full.size() + 1);
    char exact[15] = {'#'};
    ASSERT_EQ(sizeof(exact), full.size() + 1);
    EXPECT_EQ(GetFullPathNameA(full.c_str(), sizeof(exact) - 1, exact, nullptr), full.size() + 1);
    EXPECT_EQ(exact[0], '#') << "a short buffer is left as it was";
    EXPECT_EQ(GetFullPathNameA(full.c_str(), sizeof(exact), exact, nullptr), full.size());
    EXPECT_EQ(std::string(exact), full);
}

TEST_F(FullPathNameTest, FilePartPointsAtTheLastName)
{
    char buffer[64];
    LPSTR filePart = buffer;
    ASSERT_GT(GetFullPathNameA("\\opt\\image.bin", sizeof(buffer), buffer, &filePart), 0u);
    EXPECT_STREQ(filePart, "image.bin");
    ASSERT_GT(GetFullPathNameA("\\opt\\", sizeof(buffer), buffer, &filePart), 0u);
    EXPECT_EQ(filePart, nullptr);
}

TEST_F(FullPathNameTest, EmptyOrMissingNameFails)
{
    char buffer[64];
    EXPECT_EQ(GetFullPathNameA("", sizeof(buffer), buffer, nullptr), 0u);
    EXPECT_EQ(GetFullPathNameA(nullptr, sizeof(buffer), buffer, nullptr), 0u);
}

} // namespace
