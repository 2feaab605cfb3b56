// The firmware body laid out piece by piece from the image file: every byte
// in order, in pieces of the asked size, from a few reused buffers; a file
// that ends early or cannot be read is a failure, never a hang; a file that
// grew is read no further than its size; the file and the thread are gone
// on every way out.
#include "upload/ImageReader.h"
#include "upload/ReadOnlyFile.h"

#include "platform/kernel/Paths.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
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

    std::string WriteImage(std::size_t size) const
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 4099) & 0xFF);
        std::ofstream(HostPath(), std::ios::binary) << bytes;
        return bytes;
    }

    static MultipartFraming Framing(DWORD fileSize)
    {
        MultipartFraming framing;
        EXPECT_EQ(MultipartBody::Frame(UploadVariant::Firmware, "image.bin", fileSize, framing),
                  MultipartBody::Error::None);
        return framing;
    }

    // Takes the pieces until the reader has no more (the end, or a failure).
    static void TakeAll(ImageReader& reader, std::vector<std::string>& pieces)
    {
        ImageReader::Piece piece;
        while (reader.Next(piece, kWaitMs))
            pieces.emplace_back(reinterpret_cast<const char*>(piece.data), piece.length);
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

std::string Joined(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const std::string& piece : pieces)
        all += piece;
    return all;
}

struct LayoutCase {
    const char* name;
    std::size_t imageSize;
    DWORD pieceSize;
};

class ImageReaderLayout : public ImageReaderTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ImageReaderLayout, HandsOutTheWholeBodyInPiecesOfTheAskedSize)
{
    const LayoutCase& c = GetParam();
    const std::string image = WriteImage(c.imageSize);
    ReadOnlyFile file(ProgramPath().c_str());
    ASSERT_EQ(file.Size(), image.size());
    const MultipartFraming framing = Framing(static_cast<DWORD>(image.size()));
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, framing, c.pieceSize));
    std::vector<std::string> pieces;
    TakeAll(reader, pieces);
    ASSERT_EQ(Joined(pieces), framing.head + image + framing.tail) << "every byte, in order";
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        EXPECT_EQ(pieces[i].size(), c.pieceSize) << "piece " << i;
    EXPECT_LE(pieces.back().size(), c.pieceSize);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ImageReaderLayout,
    ::testing::Values(
        // The head, the whole image and the tail in one piece.
        LayoutCase{"SmallImageOnePiece", 100, 64u << 10},
        // Pieces smaller than the head: the head alone spans several.
        LayoutCase{"PiecesInsideTheHead", 1000, 7},
        // Many pieces of the largest size, the last one short, the tail split.
        LayoutCase{"ManyLargestPieces", (ImageReader::kLargestPiece * 9) + 5, ImageReader::kLargestPiece},
        // More pieces than buffers, each buffer reused many times.
        LayoutCase{"BuffersReused", 3u << 20, 64u << 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageReaderTest, KeepsAtMostItsFewBuffersAndNeverOverwritesAPieceBeingSent)
{
    const std::string image = WriteImage(4u << 20);
    ReadOnlyFile file(ProgramPath().c_str());
    const MultipartFraming framing = Framing(static_cast<DWORD>(image.size()));
    const std::string body = framing.head + image + framing.tail;
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, framing, 64u << 10));
    std::set<const BYTE*> buffers;
    std::size_t offset = 0;
    ImageReader::Piece piece;
    while (reader.Next(piece, kWaitMs)) {
        buffers.insert(piece.data);
        // A slow write: a reader that ran into this buffer would show here.
        if (offset % (1u << 20) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(piece.data), piece.length),
                  body.substr(offset, piece.length))
            << "at " << offset;
        offset += piece.length;
    }
    EXPECT_EQ(offset, body.size());
    EXPECT_LE(buffers.size(), ImageReader::kSlots);
}

TEST_F(ImageReaderTest, AFileShorterThanItsSizeFailsAfterThePiecesItFilled)
{
    const std::string image = WriteImage(200000);
    ReadOnlyFile file(ProgramPath().c_str());
    // As if the file had been cut after its size was taken.
    const MultipartFraming framing = Framing(300000);
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, framing, 64u << 10));
    std::vector<std::string> pieces;
    TakeAll(reader, pieces);
    EXPECT_EQ(pieces.size(), 3u) << "the whole pieces before the end of the file";
    EXPECT_EQ(Joined(pieces), (framing.head + image).substr(0, 3 * (64u << 10)));
}

TEST_F(ImageReaderTest, AFileThatGrewIsReadOnlyToItsSize)
{
    const std::string image = WriteImage(5000);
    ReadOnlyFile file(ProgramPath().c_str());
    const MultipartFraming framing = Framing(3000); // the size it had when the upload began
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, framing, 1024));
    std::vector<std::string> pieces;
    TakeAll(reader, pieces);
    EXPECT_EQ(Joined(pieces), framing.head + image.substr(0, 3000) + framing.tail);
}

TEST_F(ImageReaderTest, AFileThatDidNotOpenFailsAtItsFirstByte)
{
    ReadOnlyFile file(ProgramPath().c_str()); // never written
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Size().has_value());
    BYTE byte = 0;
    DWORD read = 1;
    EXPECT_FALSE(file.Read(&byte, 1, &read));
    EXPECT_EQ(read, 0u);
    const MultipartFraming framing = Framing(1);
    ImageReader reader;
    ASSERT_TRUE(reader.Start(file, framing, 64u << 10));
    ImageReader::Piece piece;
    EXPECT_FALSE(reader.Next(piece, kWaitMs));
}

TEST_F(ImageReaderTest, RefusesAPieceSizeOutsideItsRing)
{
    WriteImage(10);
    ReadOnlyFile file(ProgramPath().c_str());
    const MultipartFraming framing = Framing(10);
    ImageReader reader;
    EXPECT_FALSE(reader.Start(file, framing, 0));
    EXPECT_FALSE(reader.Start(file, framing, ImageReader::kLargestPiece + 1));
    ImageReader::Piece piece;
    EXPECT_FALSE(reader.Next(piece, kWaitMs)) << "nothing started";
}

TEST_F(ImageReaderTest, StoppingMidwayEndsTheThreadAndClosingTheFileFreesIt)
{
    const int before = OpenDescriptors();
    WriteImage(ImageReader::kLargestPiece * 8);
    {
        ReadOnlyFile file(ProgramPath().c_str());
        const MultipartFraming framing = Framing(ImageReader::kLargestPiece * 8);
        ImageReader reader;
        ASSERT_TRUE(reader.Start(file, framing, ImageReader::kLargestPiece));
        ImageReader::Piece piece;
        ASSERT_TRUE(reader.Next(piece, kWaitMs));
        reader.Stop(); // returns with the thread gone, though the ring was full
        EXPECT_GT(OpenDescriptors(), before);
    }
    EXPECT_EQ(OpenDescriptors(), before) << "the file and the reader's handles are closed";
}

} // namespace
