// Which images are refused before anything is sent: none, an empty file,
// and one whose form does not fit Content-Length, the limit falling exactly
// where the form's name leaves it; and what the refusal says.
#include "upload/FirmwareImageCheck.h"

#include "platform/kernel/Paths.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct CheckCase {
    const char* name;
    std::uint64_t size; // sparse: the size without the bytes
    ImageFault fault;
};

class FirmwareImageCheck : public ::testing::TestWithParam<CheckCase> {
protected:
    void SetUp() override
    {
        m_path = (fs::temp_directory_path() / ("fwu-check-" + std::to_string(::getpid()) + ".bin")).string();
    }
    void TearDown() override { std::remove(m_path.c_str()); }

    std::string m_path;
};

// The largest image for the form name this file's program path gives.
std::uint64_t Largest(const std::string& programPath) { return INT_MAX - 301 - programPath.size(); }

// Sizes that depend on the name's length: the largest that fits, one more.
constexpr std::uint64_t kLargest = UINT64_MAX;
constexpr std::uint64_t kOneMore = UINT64_MAX - 1;

std::uint64_t SizeOf(std::uint64_t row, const std::string& programPath)
{
    if (row == kLargest)
        return Largest(programPath);
    if (row == kOneMore)
        return Largest(programPath) + 1;
    return row;
}

TEST_P(FirmwareImageCheck, RefusesOnlyWhatCannotBeAFirmwareUpload)
{
    const std::string programPath = platform::ToProgramPath(m_path);
    const std::uint64_t size = SizeOf(GetParam().size, programPath);
    std::ofstream(m_path, std::ios::binary).close();
    fs::resize_file(m_path, size);
    ReadOnlyFile file(programPath.c_str());
    ASSERT_TRUE(file.IsOpen());
    ImageCheck check = CheckFirmwareImage(file, programPath);
    EXPECT_EQ(check.fault, GetParam().fault);
    EXPECT_EQ(check.size, size);
    EXPECT_EQ(check.largest, Largest(programPath));
    EXPECT_EQ(FirmwareImageRefusal(programPath.c_str()).empty(), GetParam().fault == ImageFault::None);
}


INSTANTIATE_TEST_SUITE_P(
    Sizes, FirmwareImageCheck,
    ::testing::Values(CheckCase{"OneByte", 1, ImageFault::None},
                      CheckCase{"Empty", 0, ImageFault::Empty},
                      CheckCase{"LargestThatFits", kLargest, ImageFault::None},
                      CheckCase{"OneByteMore", kOneMore, ImageFault::TooLarge},
                      CheckCase{"FourGiB", 4ull << 30, ImageFault::TooLarge},
                      CheckCase{"BeyondFourGiB", (4ull << 30) + 7, ImageFault::TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirmwareImageRefusal, NamesTheFileAndSaysWhy)
{
    ImageCheck empty{ImageFault::Empty, 0, 100};
    EXPECT_EQ(ImageRefusalText(empty, "C:\\fw\\image.bin"),
              "the firmware image C:\\fw\\image.bin is empty (0 bytes): there is no firmware to send");
    ImageCheck large{ImageFault::TooLarge, 5368709120ull, 2147483300ull};
    EXPECT_EQ(ImageRefusalText(large, "big.bin"),
              "the firmware image big.bin is too large to send: 5368709120 bytes, one upload carries at most "
              "2147483300");
    EXPECT_EQ(ImageRefusalText(ImageCheck{}, "fine.bin"), "");
}

TEST(FirmwareImageRefusal, LeavesAnImageThatDoesNotOpenToTheUpload)
{
    // Reading it fails later with the upload's own outcome.
    EXPECT_EQ(FirmwareImageRefusal("/nonexistent/fwu-image.bin"), "");
}

} // namespace
