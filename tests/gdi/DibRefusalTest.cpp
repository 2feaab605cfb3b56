// Malformed bitmaps are refused with the reason, never read past their end.
#include "DibBuilder.h"

#include "platform/gdi/DibDecoder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gditest;
using platform::gdi::DecodeDibBlock;
using platform::gdi::DibError;

namespace {

// Three pure primaries, so the pictures built from them hold no greys or blends.
const std::vector<QRgb> kColors = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

// One way of spoiling a bitmap and the error it must give. The name is appended to the test name
// by the generator at the end of the suite, so it must be unique and hold only letters, digits and
// underscores.
struct RefusalCase {
    const char* name;
    Layout layout;
    // Edits the built bitmap in place and may change both its bytes and its bitsOffset. A case
    // that shortens the header has to lower bitsOffset with it, as headerOfFourBytes does, or the
    // offset would be a second fault in the same input.
    std::function<void(PackedDib&)> corrupt;
    DibError expected;
};

class DibRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Each run builds a fresh 5 by 3 bitmap in the case's layout, applies its corruption and compares
// the decoder's answer with the one exact reason expected. Getting some other error counts as a
// failure too, so the cases also pin down which check answers first.
TEST_P(DibRefusalTest, refusesWithTheReason)
{
    const RefusalCase& c = GetParam();
    PackedDib dib = BuildDib(CyclePicture(5, 3, kColors), {c.layout});
    c.corrupt(dib);
    // An exact-size copy, so that any read past the end trips the sanitizers.
    std::vector<std::uint8_t> exact(dib.bytes);
    // Starts out null and has to be null afterwards: a refusal must not hand back a partly decoded
    // picture.
    QImage image;
    EXPECT_EQ(DecodeDibBlock(exact.data(), exact.size(), dib.bitsOffset, &image), c.expected);
    EXPECT_TRUE(image.isNull());
}

// The offsets passed here are those of the 40-byte BITMAPINFOHEADER at the start of the bytes: 0
// header size, 4 width, 8 height, 16 compression, 20 image size, 32 colours used. The three
// bitfield masks follow at 40, 44 and 48.
void SetU32(PackedDib& d, std::size_t at, std::uint32_t v) { PutU32(d.bytes, at, v); }

// Numbers are picked to pass the neighbouring checks. 30000 by 30000 keeps each side under 32768,
// yet makes 900 million pixels. Green mask 0xFC00 shares bits with red 0xF800, 0xA800 is binary
// 10101 followed by eleven zeros, and 0x1F0000 starts at bit 16, outside a 16-bit pixel. A length
// of 46 ends inside the second mask. 200 declared colours need 800 bytes where 400 remain, and a
// full 8-bit table of 256 entries is left one entry short.
INSTANTIATE_TEST_SUITE_P(
    Corruptions, DibRefusalTest,
    ::testing::Values(
        RefusalCase{"headerOfFourBytes", Layout::Rgb24, [](PackedDib& d) { d.bytes.resize(4); d.bitsOffset = 4; },
                    DibError::HeaderTruncated},
        RefusalCase{"headerCutShort", Layout::Rgb24, [](PackedDib& d) { d.bytes.resize(30); d.bitsOffset = 30; },
                    DibError::HeaderTruncated},
        RefusalCase{"coreHeader", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 0, 12); }, DibError::UnsupportedHeader},
        RefusalCase{"headerSizeNonsense", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 0, 0xFFFFFFF0u); },
                    DibError::UnsupportedHeader},
        RefusalCase{"zeroWidth", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 4, 0); }, DibError::BadDimensions},
        RefusalCase{"negativeWidth", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 4, static_cast<std::uint32_t>(-5)); },
                    DibError::BadDimensions},
        RefusalCase{"zeroHeight", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 8, 0); }, DibError::BadDimensions},
        RefusalCase{"mostNegativeHeight", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 8, 0x80000000u); },
                    DibError::BadDimensions},
        RefusalCase{"widthBeyond32768", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 4, 32769); },
                    DibError::BadDimensions},
        RefusalCase{"hugeArea", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 4, 30000); SetU32(d, 8, 30000); },
                    DibError::TooLarge},
        RefusalCase{"bitCountZero", Layout::Rgb24, [](PackedDib& d) { PutU16(d.bytes, 14, 0); },
                    DibError::BadBitCount},
        RefusalCase{"bitCountSeven", Layout::Rgb24, [](PackedDib& d) { PutU16(d.bytes, 14, 7); },
                    DibError::BadBitCount},
        RefusalCase{"bitCount64", Layout::Rgb24, [](PackedDib& d) { PutU16(d.bytes, 14, 64); },
                    DibError::BadBitCount},
        RefusalCase{"unknownCompression", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 16, 9); },
                    DibError::BadCompression},
        RefusalCase{"jpegCompression", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 16, 4); },
                    DibError::BadCompression},
        RefusalCase{"rle8On24Bits", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 16, 1); }, DibError::BadCompression},
        RefusalCase{"bitfieldsOn24Bits", Layout::Rgb24, [](PackedDib& d) { SetU32(d, 16, 3); },
                    DibError::BadCompression},
        RefusalCase{"rleTopDown", Layout::Rle8, [](PackedDib& d) { SetU32(d, 8, static_cast<std::uint32_t>(-3)); },
                    DibError::BadCompression},
        RefusalCase{"masksOverlap", Layout::Bitfields565, [](PackedDib& d) { SetU32(d, 44, 0xFC00); },
                    DibError::BadMasks},
        RefusalCase{"maskWithGap", Layout::Bitfields565, [](PackedDib& d) { SetU32(d, 40, 0xA800); },
                    DibError::BadMasks},
        RefusalCase{"maskWiderThanPixel", Layout::Bitfields565, [](PackedDib& d) { SetU32(d, 40, 0x1F0000); },
                    DibError::BadMasks},
        RefusalCase{"masksCutOff", Layout::Bitfields565, [](PackedDib& d) { d.bytes.resize(46); d.bitsOffset = 46; },
                    DibError::ColorTableTruncated},
        RefusalCase{"colourTablePastEnd", Layout::Indexed8Used16,
                    [](PackedDib& d) { SetU32(d, 32, 200); d.bytes.resize(40 + 4 * 100); d.bitsOffset = d.bytes.size(); },
                    DibError::ColorTableTruncated},
        RefusalCase{"fullTableMissing", Layout::Indexed8, [](PackedDib& d) { d.bytes.resize(40 + 4 * 255); d.bitsOffset = 40; },
                    DibError::ColorTableTruncated},
        RefusalCase{"pixelsShortByOneByte", Layout::Rgb24, [](PackedDib& d) { d.bytes.pop_back(); },
                    DibError::PixelDataTruncated},
        RefusalCase{"bitsOffsetPastEnd", Layout::Rgb24, [](PackedDib& d) { d.bitsOffset = d.bytes.size() + 1; },
                    DibError::PixelDataTruncated},
        RefusalCase{"tallerThanItsPixels", Layout::Indexed8Used16, [](PackedDib& d) { SetU32(d, 8, 4000); },
                    DibError::PixelDataTruncated},
        RefusalCase{"rleWithoutEnd", Layout::Rle8, [](PackedDib& d) { d.bytes.resize(d.bytes.size() - 4); SetU32(d, 20, 0); },
                    DibError::RleCorrupt},
        RefusalCase{"rleLengthPastEnd", Layout::Rle8, [](PackedDib& d) { SetU32(d, 20, 100000); },
                    DibError::PixelDataTruncated},
        RefusalCase{"rleAbsoluteRunPastEnd", Layout::Rle8,
                    [](PackedDib& d) {
                        // Drops the whole pixel stream but keeps what stands before it, so the
                        // header and colour table still pass.
                        d.bytes.resize(d.bitsOffset);
                        // In RLE8 a zero followed by a count of three or more opens an absolute
                        // run. This one promises 200 literal pixels and supplies two.
                        for (std::uint8_t b : {0, 200, 1, 2})
                            d.bytes.push_back(b);
                        // A zero image size declares no length, so the fault is met in the stream
                        // itself. A declared length past the end is a different error, as
                        // rleLengthPastEnd shows.
                        SetU32(d, 20, 0);
                    },
                    DibError::RleCorrupt}),
    [](const auto& info) { return std::string(info.param.name); });

// Cuts one bitmap of each listed layout at every length short of its full size and demands an
// error each time.
TEST(DibRefusal, everyTruncationOfValidFilesIsRefusedOrDecodedWithoutOverrun)
{
    for (Layout layout : {Layout::Indexed1, Layout::Indexed4, Layout::Indexed8, Layout::Rle8, Layout::Rle4,
                          Layout::Bitfields565, Layout::Rgb24, Layout::Rgb32, Layout::V5Bitfields32}) {
        // At nine pixels a row, 1-bit rows need a second byte, 4-bit rows a fifth, and 24-bit rows
        // pad 27 bytes to 28, so cuts also fall in partial bytes and padding.
        PackedDib dib = BuildDib(CyclePicture(9, 4, {qRgb(0, 0, 0), qRgb(255, 255, 255)}), {layout});
        // Stops one byte before the full size, because the complete bitmap is valid and would not
        // give an error.
        for (std::size_t length = 0; length < dib.bytes.size(); ++length) {
            // A new vector for each length, again so that its end is the end of the input. At
            // length 0 it is empty and data() may be null.
            std::vector<std::uint8_t> cut(dib.bytes.begin(), dib.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            QImage image;
            // The offset is clamped to the cut, so it never points past the end. With pixels at 40
            // and a cut to 10 bytes, 10 is passed; otherwise the offset itself would be a reason
            // to refuse.
            DibError error = DecodeDibBlock(cut.data(), cut.size(), std::min(dib.bitsOffset, length), &image);
            EXPECT_NE(error, DibError::None) << static_cast<int>(layout) << " cut to " << length;
        }
    }
}

} // namespace
