// The firmware image file and its reading into the request body: whole, in
// order, on the reader's own thread; a file that ends early or cannot be read
// is a failure, never a hang; the file is closed on every way out.
#include "upload/ReadOnlyFile.h"
#include "upload/ImageReader.h"

#include "platform/kernel/Paths.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWaitMs = 10000;

class ImageReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/fwu-image-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
    }
    void TearDown() override
    {
        std::remove(HostPath().c_str());
        rmdir(m_folder.c_str());
    }

    std::string HostPath() const { return m_folder + "/image.bin"; }
    std::string ProgramPath() const { return platform::ToProgramPath(HostPath()); }

    std::vector<BYTE> WriteImage(std::size_t size) const
    {
        std::vector<BYTE> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<BYTE>((i * 7 + i / 4099) & 0xFF);
        std::ofstream(HostPath(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(size));
        return bytes;
    }

private:
    std::string m_folder;
};

int OpenDescriptors()
{
    int count = 0;
    if (DIR* fds = opendir("/proc/self/fd")) {
        while (readdir(fds) != nullptr)
            ++count;
        closedir(fds);
    }
    return count;
}

TEST_F(ImageReaderTest, ReadsTheWholeFileAcrossManyPieces)
{
    const std::vector<BYTE> image = WriteImage(ImageReader::kPiece * 5 / 2 + 3);
    ReadOnlyFile file(ProgramPath().c_str());
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(file.Size(), image.size());
    std::vector<BYTE> body(image.size() + 2, 0xEE);
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, body.data() + 1, static_cast<DWORD>(image.size())));
    EXPECT_TRUE(reader.WaitFor(1, kWaitMs));
    ASSERT_TRUE(reader.WaitFor(static_cast<DWORD>(image.size()), kWaitMs));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), body.begin() + 1)) << "bytes differ";
    EXPECT_EQ(body.front(), 0xEE) << "nothing written before the place";
    EXPECT_EQ(body.back(), 0xEE) << "nothing written past it";
}

TEST_F(ImageReaderTest, AFileShorterThanItsSizeFailsOnceItsBytesAreIn)
{
    const std::vector<BYTE> image = WriteImage(1000);
    ReadOnlyFile file(ProgramPath().c_str());
    std::vector<BYTE> body(2000);
    ImageReader reader;
    // As if the file had been cut after its size was taken.
    ASSERT_TRUE(reader.Start(file, body.data(), 2000));
    EXPECT_FALSE(reader.WaitFor(2000, kWaitMs));
    EXPECT_TRUE(reader.WaitFor(1000, kWaitMs)) << "what was read stays usable";
}

TEST_F(ImageReaderTest, AFileThatDidNotOpenHasNoSizeAndFailsToRead)
{
    ReadOnlyFile file(ProgramPath().c_str()); // never written
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Size().has_value());
    BYTE byte = 0;
    DWORD read = 1;
    EXPECT_FALSE(file.Read(&byte, 1, &read));
    EXPECT_EQ(read, 0u);
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, &byte, 1));
    EXPECT_FALSE(reader.WaitFor(1, kWaitMs));
}

TEST_F(ImageReaderTest, AnEmptyImageIsReadAtOnce)
{
    WriteImage(0);
    ReadOnlyFile file(ProgramPath().c_str());
    ASSERT_EQ(file.Size(), 0u);
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, nullptr, 0));
    EXPECT_TRUE(reader.WaitFor(0, kWaitMs));
}

TEST_F(ImageReaderTest, StoppingMidwayEndsTheThreadAndClosingTheFileFreesIt)
{
    const int before = OpenDescriptors();
    const std::vector<BYTE> image = WriteImage(ImageReader::kPiece * 8);
    {
        ReadOnlyFile file(ProgramPath().c_str());
        std::vector<BYTE> body(image.size());
        ImageReader reader;
        ASSERT_TRUE(reader.Start(file, body.data(), static_cast<DWORD>(body.size())));
        reader.Stop(); // returns with the thread gone: the body may go now
        EXPECT_GT(OpenDescriptors(), before);
    }
    EXPECT_EQ(OpenDescriptors(), before) << "the file and the reader's handles are closed";
}

} // namespace
