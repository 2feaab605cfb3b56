// The icon converter's bitmap reader: pixels land where the file puts them,
// the alpha channel survives, and files it cannot read are refused with a
// reason instead of being read past their end.
#include "tools/icon-png/BmpIconDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace iconpng {
namespace {

// Builds small bitmap files in memory and hands them to DecodeBmp. MakeBmp writes a 54-byte header
// and the pixel rows, using two little-endian writers; a callback supplies the colours. The
// placement tests compute the expected colours with the same Pattern that filled the file, so only
// the position and channel order can differ. The refusal tests start from one valid file, let each
// case damage it in a single way, and look for a fragment of the reason DecodeBmp gives.
void Put16(QByteArray& b, int at, std::uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// Lowest byte first: 54 becomes 36 00 00 00 in hex. The unsigned parameter lets a negative height
// pass through as its two's complement bits.
void Put32(QByteArray& b, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A well-formed file; pixel(x, y) gives (b, g, r, a) of the picture's row y
// counted from the top, written bottom-up (or top-down) as the format asks.
QByteArray MakeBmp(int width, int height, int bits, bool topDown,
                   const std::function<std::vector<std::uint8_t>(int, int)>& pixel) {
    const int bytes = bits / 8;
    // Rounds a row up to a multiple of 4 bytes: width 3 at 24 bits is 9 bytes and becomes 12,
    // while at 32 bits 12 stays 12.
    const int stride = (width * bytes + 3) & ~3;
    // The zero fill also supplies the row padding and the header fields not written below, among
    // them compression 0 at offset 30.
    QByteArray b(54 + stride * height, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, std::uint32_t(b.size()));
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, std::uint32_t(width));
    Put32(b, 22, std::uint32_t(topDown ? -height : height));
    Put16(b, 26, 1);
    Put16(b, 28, std::uint16_t(bits));
    for (int y = 0; y < height; ++y) {
        // With height 2 and bottom-up order, picture row 0 goes to file row 1.
        const int fileRow = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            // The callback must return at least bits / 8 values; at 24 bits a fourth value is
            // ignored.
            const std::vector<std::uint8_t> p = pixel(x, y);
            for (int i = 0; i < bytes; ++i) b[54 + fileRow * stride + x * bytes + i] = char(p[i]);
        }
    }
    return b;
}

// Every pixel different, with an alpha that varies too.
std::vector<std::uint8_t> Pattern(int x, int y) {
    // Pixel (2, 1) gives 12, 21, 33 and alpha 81. Only (0, 0) has alpha 0, so the picture never
    // counts as one without alpha.
    return {std::uint8_t(10 + x), std::uint8_t(20 + y), std::uint8_t(30 + x + y), std::uint8_t(40 * x + y)};
}

struct Layout {
    const char* name;
    int bits;
    bool topDown;
};

void PrintTo(const Layout& l, std::ostream* out) { *out << l.name; }

class PixelPlacement : public ::testing::TestWithParam<Layout> {};

TEST_P(PixelPlacement, EveryPixelLandsWhereTheFilePutsIt) {
    const Layout l = GetParam();
    // Width 3: rows of 9 or 12 bytes, so 24-bit rows carry padding.
    const QImage image = DecodeBmp(MakeBmp(3, 2, l.bits, l.topDown, Pattern), nullptr);
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const std::vector<std::uint8_t> p = Pattern(x, y);
            // A 24-bit file stores no alpha, so its pixels must come out opaque.
            const int alpha = l.bits == 32 ? p[3] : 255;
            EXPECT_EQ(image.pixel(x, y), qRgba(p[2], p[1], p[0], alpha)) << "at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelPlacement,
                         ::testing::Values(Layout{"bottom_up_32", 32, false}, Layout{"top_down_32", 32, true},
                                           Layout{"bottom_up_24", 24, false}, Layout{"top_down_24", 24, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeBmp, FourthBytesAllZeroMeanOpaque) {
    const QByteArray file = MakeBmp(2, 2, 32, false, [](int x, int y) {
        return std::vector<std::uint8_t>{std::uint8_t(x), std::uint8_t(y), 200, 0};
    });
    const QImage image = DecodeBmp(file, nullptr);
    ASSERT_FALSE(image.isNull());
    // The file holds blue 1, green 0, red 200 for this pixel; qRgba takes red first.
    EXPECT_EQ(image.pixel(1, 0), qRgba(200, 0, 1, 255));
}

// The counterpart of the all-zero case: one non-zero fourth byte is enough to make every fourth
// byte count as alpha, so the zero at x = 0 stays transparent.
TEST(DecodeBmp, OneTransparentPixelKeepsTheOthersAlpha) {
    // The icon: transparent corners around an opaque tile.
    const QByteArray file = MakeBmp(2, 1, 32, false, [](int x, int) {
        return std::vector<std::uint8_t>{1, 2, 3, std::uint8_t(x == 0 ? 0 : 255)};
    });
    const QImage image = DecodeBmp(file, nullptr);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
}

struct Refusal {
    const char* name;
    std::function<void(QByteArray&)> spoil;
    const char* reason;  // part of the message
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class RefusedFile : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedFile, IsRefusedWithItsReason) {
    // 54 header bytes and 4 rows of 16 make 118 bytes.
    QByteArray file = MakeBmp(4, 4, 32, false, Pattern);
    GetParam().spoil(file);
    QString why;
    const QImage image = DecodeBmp(file, &why);
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(why.contains(QString::fromLatin1(GetParam().reason))) << why.toStdString();
}

// Several cases sit right at a limit. Cutting one byte leaves 117 of the 118 needed, and height 5
// asks for 134. Height 0x80000000 has no positive counterpart in 32 bits, and the offset
// 0xFFFFFFF0 plus 64 pixel bytes would wrap round to 48 in 32-bit arithmetic and seem to fit.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedFile,
    ::testing::Values(
        Refusal{"empty", [](QByteArray& b) { b.clear(); }, "too short"},
        Refusal{"headers_cut", [](QByteArray& b) { b.truncate(53); }, "too short"},
        Refusal{"no_signature", [](QByteArray& b) { b[0] = 'P'; }, "no BM signature"},
        Refusal{"core_header", [](QByteArray& b) { Put32(b, 14, 12); }, "info header of 12 bytes"},
        Refusal{"two_planes", [](QByteArray& b) { Put16(b, 26, 2); }, "2 planes"},
        Refusal{"palette_picture", [](QByteArray& b) { Put16(b, 28, 8); }, "8 bits per pixel"},
        Refusal{"run_length", [](QByteArray& b) { Put32(b, 30, 1); }, "compression 1"},
        Refusal{"bitfields", [](QByteArray& b) { Put32(b, 30, 3); }, "compression 3"},
        Refusal{"zero_width", [](QByteArray& b) { Put32(b, 18, 0); }, "outside"},
        Refusal{"negative_width", [](QByteArray& b) { Put32(b, 18, std::uint32_t(-4)); }, "outside"},
        Refusal{"zero_height", [](QByteArray& b) { Put32(b, 22, 0); }, "outside"},
        Refusal{"most_negative_height", [](QByteArray& b) { Put32(b, 22, 0x80000000u); }, "outside"},
        Refusal{"huge_width", [](QByteArray& b) { Put32(b, 18, 100000); }, "outside"},
        Refusal{"last_row_cut", [](QByteArray& b) { b.chop(1); }, "run past the end"},
        Refusal{"taller_than_its_rows", [](QByteArray& b) { Put32(b, 22, 5); }, "run past the end"},
        Refusal{"pixels_after_the_end", [](QByteArray& b) { Put32(b, 10, 0xFFFFFFF0u); }, "run past the end"},
        Refusal{"pixels_inside_the_headers", [](QByteArray& b) { Put32(b, 10, 20); }, "overlap the headers"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace iconpng
