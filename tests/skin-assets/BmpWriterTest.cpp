// The bitmap writer against the file layout the program's loader reads:
// headers, bottom-up rows, blue-green-red order and four-byte row padding,
// for every remainder of the row length.
#include "tools/skin-gen/BmpWriter.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstdint>

namespace skingen {
namespace {

// The 14-byte file header and the 40-byte info header together; the pixel rows begin at this
// offset.
constexpr int kHeaders = 54;
// Three rows tell the top from the bottom, so a picture written upside down fails.
constexpr int kHeight = 3;

// Reads four bytes, lowest first. The cast through uint8_t keeps a byte of 0x80 or more from being
// sign-extended over the others. The caller must make sure that at + 3 lies inside the array.
std::uint32_t U32(const QByteArray& b, int at) {
    const auto byte = [&](int i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint8_t At(const QByteArray& b, int at) { return static_cast<std::uint8_t>(b[at]); }

// Every pixel a different colour and alpha, so that a swapped channel, row or
// column shows.
QImage Distinct(int width, int height) {
    // Straight alpha, not premultiplied, so that pixel() gives back exactly the colour that was
    // set.
    QImage image(width, height, QImage::Format_ARGB32);
    // For the sizes used here no component leaves 0..255: at x 4, y 2 the blue is 200 - 120 - 20 =
    // 60 and the alpha 255 - 96 = 159.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgba(10 + 40 * x, 20 + 50 * y, 200 - 30 * x - 10 * y, 255 - 16 * (x + y)));
    return image;
}

struct Depth {
    const char* name;
    BmpDepth depth;
    int bytesPerPixel;
};

struct Case {
    Depth depth;
    int width;
};

class BmpLayout : public ::testing::TestWithParam<Case> {
protected:
    // Rounds the row length up to a multiple of four: one 24-bit pixel gives (3 + 3) & ~3 = 4,
    // five give (15 + 3) & ~3 = 16.
    int Stride() const { return (GetParam().width * GetParam().depth.bytesPerPixel + 3) & ~3; }
};

TEST_P(BmpLayout, HeadersDescribeAnUncompressedBottomUpPicture) {
    const auto [depth, width] = GetParam();
    const QByteArray bytes = EncodeBmp(Distinct(width, kHeight), depth.depth);
    // Fatal on a mismatch, because the reads below index straight into the array.
    ASSERT_EQ(bytes.size(), kHeaders + Stride() * kHeight);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(bytes, 2), static_cast<std::uint32_t>(bytes.size()));
    EXPECT_EQ(U32(bytes, 10), static_cast<std::uint32_t>(kHeaders));
    EXPECT_EQ(U32(bytes, 14), 40u);
    EXPECT_EQ(U32(bytes, 18), static_cast<std::uint32_t>(width));
    EXPECT_EQ(U32(bytes, 22), static_cast<std::uint32_t>(kHeight));  // positive: bottom-up
    // Offset 26 holds two 16-bit fields, planes in the low half and bits per pixel in the high
    // half; 24 bits read as 0x00180001.
    EXPECT_EQ(U32(bytes, 26) & 0xFFFF, 1u);
    EXPECT_EQ(U32(bytes, 26) >> 16, static_cast<std::uint32_t>(depth.bytesPerPixel * 8));
    EXPECT_EQ(U32(bytes, 30), 0u);  // BI_RGB
    EXPECT_EQ(U32(bytes, 34), static_cast<std::uint32_t>(Stride() * kHeight));
    EXPECT_EQ(U32(bytes, 46), 0u);  // no colour table
}

TEST_P(BmpLayout, RowsRunBottomUpInBlueGreenRedOrderWithZeroPadding) {
    const auto [depth, width] = GetParam();
    const QImage image = Distinct(width, kHeight);
    const QByteArray bytes = EncodeBmp(image, depth.depth);
    ASSERT_EQ(bytes.size(), kHeaders + Stride() * kHeight);
    for (int stored = 0; stored < kHeight; ++stored) {
        // The first stored row is the bottom of the picture: stored 0 is y 2, stored 2 is y 0.
        const int y = kHeight - 1 - stored;
        const int row = kHeaders + stored * Stride();
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int at = row + x * depth.bytesPerPixel;
            EXPECT_EQ(At(bytes, at), qBlue(pixel)) << "x " << x << " y " << y;
            EXPECT_EQ(At(bytes, at + 1), qGreen(pixel)) << "x " << x << " y " << y;
            EXPECT_EQ(At(bytes, at + 2), qRed(pixel)) << "x " << x << " y " << y;
            if (depth.bytesPerPixel == 4) {
                EXPECT_EQ(At(bytes, at + 3), qAlpha(pixel)) << "x " << x << " y " << y;
            }
        }
        // Five 24-bit pixels fill 15 of 16 bytes, so byte 15 is checked; 32-bit rows have no
        // padding and skip the loop.
        for (int pad = width * depth.bytesPerPixel; pad < Stride(); ++pad) EXPECT_EQ(At(bytes, row + pad), 0) << "row " << stored;
    }
}

// Decoding with Qt's own reader catches a mistake that the writer and the offset checks above
// might share. Alpha is masked out because the 24-bit files carry none.
TEST_P(BmpLayout, AnIndependentReaderSeesTheSamePicture) {
    const auto [depth, width] = GetParam();
    const QImage image = Distinct(width, kHeight);
    const QImage decoded = QImage::fromData(EncodeBmp(image, depth.depth), "BMP");
    ASSERT_FALSE(decoded.isNull());
    ASSERT_EQ(decoded.size(), image.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(decoded.pixel(x, y) & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF) << "x " << x << " y " << y;
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    // At three bytes per pixel, widths 1 to 5 leave remainders 3, 2, 1, 0 and 3 modulo four, so
    // every padding length occurs.
    for (const Depth depth : {Depth{"rgb24", BmpDepth::Rgb24, 3}, Depth{"argb32", BmpDepth::Argb32, 4}})
        for (int width = 1; width <= 5; ++width) cases.push_back({depth, width});
    return cases;
}

// Gives names such as rgb24_width1, which stay unique because depth and width together identify a
// case.
INSTANTIATE_TEST_SUITE_P(Widths, BmpLayout, ::testing::ValuesIn(AllCases()), [](const auto& info) {
    return std::string(info.param.depth.name) + "_width" + std::to_string(info.param.width);
});

// Relies on the folder not existing; the message must name the full path.
TEST(BmpWriter, ReportsAFolderThatCannotBeWritten) {
    QString error;
    EXPECT_FALSE(WriteBmp(Distinct(2, 2), BmpDepth::Rgb24, "/nonexistent-folder/x.bmp", &error));
    EXPECT_TRUE(error.contains("/nonexistent-folder/x.bmp")) << error.toStdString();
}

}  // namespace
}  // namespace skingen
