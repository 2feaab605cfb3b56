// Decoding of every depth, compression and row order the skins may use:
// each pixel must land where the picture has it.
#include "DibBuilder.h"

#include "platform/gdi/DibDecoder.h"

#include <gtest/gtest.h>

using namespace gditest;
using platform::gdi::DecodeDib;
using platform::gdi::DecodeDibBlock;
using platform::gdi::DibError;

namespace {

const std::vector<QRgb> kTwoColors = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
// Each channel is 0 or 255, which survives being cut to 5 or 6 bits and widened again. The same
// exact comparison therefore works for 16-bit layouts too.
const std::vector<QRgb> kSixColors = {qRgb(255, 0, 0),   qRgb(0, 255, 0),     qRgb(0, 0, 255),
                                      qRgb(255, 255, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)};

struct DecodeCase {
    // Becomes part of the test's name, so it must be unique within the list and hold only
    // characters that GoogleTest allows there.
    const char* name;
    DibSpec spec;
    int width;
    int height;
};

class DibDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DibDecodeTest, placesEveryPixelWhereThePictureHasIt)
{
    const DecodeCase& c = GetParam();
    // One bit per pixel leaves room for two table entries, and BuildDib throws if the picture has
    // more colours than that.
    bool twoColors = c.spec.layout == Layout::Indexed1;
    Picture picture = CyclePicture(c.width, c.height, twoColors ? kTwoColors : kSixColors);
    PackedDib dib = BuildDib(picture, c.spec);

    QImage image;
    ASSERT_TRUE(DecodeDib(dib.bytes.data(), dib.bytes.size(), dib.bitsOffset, &image));
    // The result is 32 bits deep whatever the depth of the source, so the pixel comparison below
    // is the same for each layout.
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.width(), c.width);
    ASSERT_EQ(image.height(), c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            ASSERT_EQ(image.pixel(x, y), picture[y][x] | 0xFF000000u) << "at " << x << "," << y;
}

// Odd widths make every row need padding to four bytes.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DibDecodeTest,
    ::testing::Values(DecodeCase{"indexed1", {Layout::Indexed1}, 13, 3},
                      DecodeCase{"indexed1TopDown", {Layout::Indexed1, true}, 13, 3},
                      DecodeCase{"indexed4", {Layout::Indexed4}, 5, 3},
                      DecodeCase{"indexed8FullTable", {Layout::Indexed8}, 5, 3},
                      DecodeCase{"indexed8TableOf16", {Layout::Indexed8Used16}, 5, 3},
                      DecodeCase{"indexed8TopDown", {Layout::Indexed8, true}, 5, 3},
                      DecodeCase{"rle8", {Layout::Rle8}, 7, 4},
                      DecodeCase{"rle4", {Layout::Rle4}, 7, 4},
                      DecodeCase{"rgb555", {Layout::Rgb555}, 5, 3},
                      DecodeCase{"bitfields565", {Layout::Bitfields565}, 5, 3},
                      DecodeCase{"bitfields565TopDown", {Layout::Bitfields565, true}, 5, 3},
                      DecodeCase{"rgb24", {Layout::Rgb24}, 5, 3},
                      DecodeCase{"rgb24TopDown", {Layout::Rgb24, true}, 5, 3},
                      DecodeCase{"rgb32", {Layout::Rgb32}, 5, 3},
                      DecodeCase{"bitfields32", {Layout::Bitfields32}, 5, 3},
                      DecodeCase{"v5HeaderBitfields32", {Layout::V5Bitfields32}, 5, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Widening repeats the top bits at the bottom: 31 gives 31 << 3 | 31 >> 2 = 255, 16 gives 128 | 4
// = 132, and 1 gives 8 | 0 = 8. A shift alone would turn full scale into 248.
TEST(DibDecode, widensFiveBitChannelsSoFullScaleStaysFull)
{
    // 5-5-5 pixels: red 31, green 16, blue 1.
    Picture picture = {{qRgb(0, 0, 0)}};
    PackedDib dib = BuildDib(picture, {Layout::Rgb555});
    // The pixel is written straight into the finished bytes, because BuildDib would cut 8-bit
    // channels down and hide which 5-bit values are being tested.
    PutU16(dib.bytes, dib.bitsOffset, static_cast<std::uint16_t>(31 << 10 | 16 << 5 | 1));
    QImage image;
    ASSERT_TRUE(DecodeDib(dib.bytes.data(), dib.bytes.size(), dib.bitsOffset, &image));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 132, 8));
}

TEST(DibDecode, runLengthAbsoluteRunsAreUnpaddedAndLinesEnd)
{
    // 4 x 2, 8 bits. Bottom row: an absolute run of 3 (odd, so one pad byte)
    // and one encoded pixel; end of line; then a delta of one to the right
    // and one pixel; end of bitmap.
    Picture palettePicture = {{qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}};
    // The picture serves only to get a colour table in a known order: 0 black, 1 red, 2 green, 3
    // blue.
    PackedDib dib = BuildDib(palettePicture, {Layout::Rle8});
    // Cuts off the pixels that were built and keeps header and table, so that a stream written by
    // hand can take their place. Height and data size in the header must then be corrected to
    // match it.
    dib.bytes.resize(dib.bitsOffset);
    PutU32(dib.bytes, 8, 2);
    // Read in order: 0 3 announces three literal indices 1 2 3, and 0 pads them to an even count.
    // 1 1 is one red pixel and 0 0 ends the line. 0 2 1 0 moves one to the right and none up, 1 2
    // is one green pixel, and 0 1 ends the bitmap.
    const std::uint8_t stream[] = {0, 3, 1, 2, 3, 0, 1, 1, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1};
    dib.bytes.insert(dib.bytes.end(), std::begin(stream), std::end(stream));
    PutU32(dib.bytes, 20, sizeof stream);
    QImage image;
    ASSERT_EQ(DecodeDibBlock(dib.bytes.data(), dib.bytes.size(), dib.bitsOffset, &image), DibError::None);
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255), black = qRgb(0, 0, 0);
    // The first line of the stream is the bottom one, so it is compared with y = 1 and the second
    // with y = 0.
    const QRgb bottom[] = {red, green, blue, red};
    const QRgb top[] = {black, green, black, black};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.pixel(x, 1), bottom[x]) << x;
        EXPECT_EQ(image.pixel(x, 0), top[x]) << x;
    }
}

TEST(DibDecode, runLengthDeltaSkipsPixelsLeavingThemBlack)
{
    Picture palettePicture = {{qRgb(0, 0, 0), qRgb(255, 0, 0)}};
    PackedDib dib = BuildDib(palettePicture, {Layout::Rle8});
    dib.bytes.resize(dib.bitsOffset);
    // The picture built was 2 x 1, so width and height are both overwritten to make 4 x 2.
    PutU32(dib.bytes, 4, 4);
    PutU32(dib.bytes, 8, 2);
    // Delta 2 right, 1 up, then two red pixels: top row is black black red red.
    const std::uint8_t stream[] = {0, 2, 2, 1, 2, 1, 0, 1};
    dib.bytes.insert(dib.bytes.end(), std::begin(stream), std::end(stream));
    PutU32(dib.bytes, 20, sizeof stream);
    QImage image;
    ASSERT_EQ(DecodeDibBlock(dib.bytes.data(), dib.bytes.size(), dib.bitsOffset, &image), DibError::None);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 0, 0));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.pixel(x, 1), qRgb(0, 0, 0)) << x;
}

TEST(DibDecode, indicesPastAShortColourTableShowBlack)
{
    Picture picture = CyclePicture(4, 1, {qRgb(255, 0, 0), qRgb(0, 255, 0)});
    PackedDib dib = BuildDib(picture, {Layout::Indexed8Used16});
    // Pixel 2 was red, as 2 mod 2 = 0, so black there can only come from the index that was
    // changed. Its neighbour is checked to show that one bad index spoils one pixel and not the
    // decoding.
    dib.bytes[dib.bitsOffset + 2] = 200; // beyond the 16 entries
    QImage image;
    ASSERT_TRUE(DecodeDib(dib.bytes.data(), dib.bytes.size(), dib.bitsOffset, &image));
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
}

TEST(DibDecode, wholeFileNeedsTheBmSignature)
{
    PackedDib dib = BuildDib(CyclePicture(3, 2, kSixColors), {Layout::Rgb24});
    std::vector<std::uint8_t> file = BuildBmpFile(dib);
    QImage image;
    EXPECT_EQ(platform::gdi::DecodeBmpFile(file.data(), file.size(), &image), DibError::None);
    EXPECT_EQ(image.size(), QSize(3, 2));
    // Only the second letter is changed, so both must be checked. The rest of the file is the one
    // that was just decoded.
    file[1] = 'A';
    EXPECT_EQ(platform::gdi::DecodeBmpFile(file.data(), file.size(), &image), DibError::BadSignature);
}

// The offset is worked out from the header alone: 40 + 256 * 4 = 1064 for the full table, 40 + 64
// = 104 for 16 entries, 40 + 12 = 52 with masks, 124 for the V5 header, whose masks lie inside it,
// and 40 for 24 bits.
TEST(DibDecode, packedBitsOffsetCountsHeaderMasksAndTable)
{
    struct Row {
        const char* name;
        Layout layout;
    };
    for (Row row : {Row{"indexed8", Layout::Indexed8}, Row{"tableOf16", Layout::Indexed8Used16},
                    Row{"masks", Layout::Bitfields565}, Row{"v5", Layout::V5Bitfields32}, Row{"rgb24", Layout::Rgb24}}) {
        // No gap is asked for, because filler bytes are not recorded in the header and a computed
        // offset could not include them.
        PackedDib dib = BuildDib(CyclePicture(3, 2, {qRgb(255, 0, 0), qRgb(0, 0, 0)}), {row.layout});
        std::size_t offset = 0;
        ASSERT_TRUE(platform::gdi::PackedDibBitsOffset(dib.bytes.data(), dib.bytes.size(), &offset)) << row.name;
        EXPECT_EQ(offset, dib.bitsOffset) << row.name;
    }
}

} // namespace
