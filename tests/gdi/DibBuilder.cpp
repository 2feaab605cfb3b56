/*
 * Turns rows of colours into the bytes of a packed bitmap and, if wanted, puts a file header in
 * front. BuildDib looks up the layout's numbers, collects the palette, encodes the pixels and only
 * then writes the header, because the header holds the size of the pixel data. Masks, colour
 * table, filler and pixels follow in that order. The palette that supplies the pixel indices is
 * also the one written as the table, so the two always match. A picture with more colours than the
 * table has entries throws.
 */
#include "DibBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace gditest {
namespace {

struct Format {
    int bitCount;
    // 0 is plain rows, 1 and 2 are run lengths for 8 and 4 bits, and 3 means that colour masks are
    // given.
    std::uint32_t compression;
    std::uint32_t headerSize = 40;
    int tableEntries = 0;   // colour table written
    // Zero stands for a full table, 256 entries at 8 bits. A shorter table must state its length
    // here, or a reader would take pixel bytes for colours.
    std::uint32_t clrUsed = 0;
    std::vector<std::uint32_t> masks; // written after a 40-byte header, or inside a V5 one
};

Format FormatOf(Layout layout)
{
    switch (layout) {
    case Layout::Indexed1: return {1, 0, 40, 2, 0, {}};
    case Layout::Indexed4: return {4, 0, 40, 16, 0, {}};
    case Layout::Indexed8: return {8, 0, 40, 256, 0, {}};
    case Layout::Indexed8Used16: return {8, 0, 40, 16, 16, {}};
    case Layout::Rle8: return {8, 1, 40, 256, 0, {}};
    case Layout::Rle4: return {4, 2, 40, 16, 0, {}};
    case Layout::Rgb555: return {16, 0, 40, 0, 0, {}};
    case Layout::Bitfields565: return {16, 3, 40, 0, 0, {0xF800, 0x07E0, 0x001F}};
    case Layout::Rgb24: return {24, 0, 40, 0, 0, {}};
    case Layout::Rgb32: return {32, 0, 40, 0, 0, {}};
    // Masks are listed red, green, blue. Red sits in the lowest byte here, the reverse of the
    // plain 32-bit layout, so a decoder that ignores the masks swaps red and blue.
    case Layout::Bitfields32: return {32, 3, 40, 0, 0, {0x000000FF, 0x0000FF00, 0x00FF0000}};
    case Layout::V5Bitfields32: return {32, 3, 124, 0, 0, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}};
    }
    throw std::logic_error("layout");
}

// Colours get their index in order of first appearance, row by row from the top left. Alpha is
// dropped first so that it cannot make two entries of one colour. Unused entries are filled with
// black.
std::vector<QRgb> PaletteOf(const Picture& picture, int entries)
{
    std::vector<QRgb> palette;
    for (const auto& row : picture)
        for (QRgb c : row)
            if (std::find(palette.begin(), palette.end(), c & 0xFFFFFF) == palette.end())
                palette.push_back(c & 0xFFFFFF);
    // This check must come before the resize, which would otherwise silently cut off the surplus
    // colours.
    if (static_cast<int>(palette.size()) > entries)
        throw std::logic_error("too many colours for the layout");
    palette.resize(static_cast<std::size_t>(entries), 0);
    return palette;
}

// The colour must be in the palette. For one that is missing the result is the palette's size, an
// index past the table.
int IndexOf(const std::vector<QRgb>& palette, QRgb c)
{
    return static_cast<int>(std::find(palette.begin(), palette.end(), c & 0xFFFFFF) - palette.begin());
}

std::uint32_t Pack(QRgb c, const std::vector<std::uint32_t>& masks)
{
    // Places each 8-bit channel, cut to its mask's width, into the mask.
    auto place = [](int value, std::uint32_t mask) -> std::uint32_t {
        // A zero mask has no lowest set bit, so the search below would never find one.
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        int bits = 0;
        // The limit of 32 stops the count for a mask that reaches the top bit, as shifting a
        // 32-bit value by 32 is undefined.
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1))
            ++bits;
        // For the mask 0x07E0 the shift is 5 and the width 6, so 255 becomes 255 >> 2 = 63, and 63
        // << 5 fills the mask exactly.
        std::uint32_t v = bits >= 8 ? static_cast<std::uint32_t>(value) << (bits - 8)
                                    : static_cast<std::uint32_t>(value) >> (8 - bits);
        return (v << shift) & mask;
    };
    return place(qRed(c), masks[0]) | place(qGreen(c), masks[1]) | place(qBlue(c), masks[2]);
}

std::vector<std::uint8_t> PlainRow(const std::vector<QRgb>& row, const Format& f, const std::vector<QRgb>& palette)
{
    // Rows are rounded up to whole groups of 32 bits. Five pixels of 24 bits are 120 bits, (120 +
    // 31) / 32 = 4 groups, so 16 bytes with one of padding.
    std::size_t stride = ((row.size() * static_cast<std::size_t>(f.bitCount) + 31) / 32) * 4;
    std::vector<std::uint8_t> out(stride, 0);
    for (std::size_t x = 0; x < row.size(); ++x) {
        QRgb c = row[x];
        switch (f.bitCount) {
        case 1:
            // The leftmost pixel takes the highest bit. Bits are merged with OR, which relies on
            // the row having started as zeros.
            out[x / 8] |= static_cast<std::uint8_t>(IndexOf(palette, c) << (7 - x % 8));
            break;
        case 4:
            // Even positions use the high half of the byte and odd ones the low half.
            out[x / 2] |= static_cast<std::uint8_t>(IndexOf(palette, c) << (x % 2 ? 0 : 4));
            break;
        case 8:
            out[x] = static_cast<std::uint8_t>(IndexOf(palette, c));
            break;
        case 16: {
            std::uint32_t v = f.masks.empty() ? Pack(c, {0x7C00, 0x03E0, 0x001F}) : Pack(c, f.masks);
            out[2 * x] = static_cast<std::uint8_t>(v);
            out[2 * x + 1] = static_cast<std::uint8_t>(v >> 8);
            break;
        }
        case 24:
            out[3 * x] = static_cast<std::uint8_t>(qBlue(c));
            out[3 * x + 1] = static_cast<std::uint8_t>(qGreen(c));
            out[3 * x + 2] = static_cast<std::uint8_t>(qRed(c));
            break;
        case 32: {
            std::uint32_t v = f.masks.empty() ? Pack(c, {0xFF0000, 0xFF00, 0xFF}) : Pack(c, f.masks);
            for (int k = 0; k < 4; ++k)
                out[4 * x + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
            break;
        }
        }
    }
    return out;
}

// Encoded runs of equal pixels, an end-of-line after each row and the
// end-of-bitmap mark at the end.
std::vector<std::uint8_t> RunLengthData(const Picture& picture, bool fourBit, const std::vector<QRgb>& palette)
{
    std::vector<std::uint8_t> out;
    // Run-length data begins with the bottom row, so the picture is walked from its end.
    for (auto row = picture.rbegin(); row != picture.rend(); ++row) {
        std::size_t x = 0;
        while (x < row->size()) {
            // The count has to fit one byte. A row of 300 equal pixels becomes a run of 255 and
            // one of 45.
            std::size_t run = 1;
            while (x + run < row->size() && (*row)[x + run] == (*row)[x] && run < 255)
                ++run;
            auto index = static_cast<std::uint8_t>(IndexOf(palette, (*row)[x]));
            out.push_back(static_cast<std::uint8_t>(run));
            // In 4-bit data a run alternates between the two halves of the byte, so both hold the
            // same index: 3 is written as 0x33.
            out.push_back(fourBit ? static_cast<std::uint8_t>(index << 4 | index) : index);
            x += run;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

} // namespace

// Writes the low byte first into bytes that must already exist; the vector is not grown.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        out[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

PackedDib BuildDib(const Picture& picture, const DibSpec& spec)
{
    Format f = FormatOf(spec.layout);
    // A size set by the caller replaces only the header length. The masks move accordingly, into
    // the header or behind it.
    if (spec.headerSize)
        f.headerSize = spec.headerSize;
    const int width = static_cast<int>(picture.at(0).size());
    const int height = static_cast<int>(picture.size());
    std::vector<QRgb> palette = f.tableEntries ? PaletteOf(picture, f.tableEntries) : std::vector<QRgb>();

    std::vector<std::uint8_t> pixels;
    if (f.compression == 1 || f.compression == 2) {
        pixels = RunLengthData(picture, f.compression == 2, palette);
    } else {
        for (int row = 0; row < height; ++row) {
            // Bottom-up order writes the last row first: with three rows, row 0 takes y = 2.
            int y = spec.topDown ? row : height - 1 - row;
            auto line = PlainRow(picture[static_cast<std::size_t>(y)], f, palette);
            pixels.insert(pixels.end(), line.begin(), line.end());
        }
    }

    PackedDib dib;
    std::vector<std::uint8_t>& out = dib.bytes;
    out.assign(f.headerSize, 0);
    PutU32(out, 0, f.headerSize);
    PutU32(out, 4, static_cast<std::uint32_t>(width));
    // The sign of the height carries the row order. Three rows from the top are stored as -3, the
    // bytes FD FF FF FF.
    PutU32(out, 8, static_cast<std::uint32_t>(spec.topDown ? -height : height));
    PutU16(out, 12, 1);
    PutU16(out, 14, static_cast<std::uint16_t>(f.bitCount));
    PutU32(out, 16, f.compression);
    PutU32(out, 20, static_cast<std::uint32_t>(pixels.size()));
    PutU32(out, 24, 2835);
    PutU32(out, 28, 2835);
    PutU32(out, 32, f.clrUsed);
    if (f.headerSize > 40) {
        // A header holds as many masks as it has room for (52 bytes: three).
        for (std::size_t k = 0; k < f.masks.size() && 40 + 4 * k + 4 <= f.headerSize; ++k)
            PutU32(out, 40 + 4 * k, f.masks[k]);
    } else {
        // Behind a 40-byte header the masks are separate data that push the pixels back: three of
        // them put the pixels at 40 + 12 = 52.
        for (std::uint32_t mask : f.masks) {
            out.resize(out.size() + 4);
            PutU32(out, out.size() - 4, mask);
        }
    }
    // Table entries are stored blue, green, red and a zero byte.
    for (QRgb c : palette) {
        out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        out.push_back(static_cast<std::uint8_t>(qGreen(c)));
        out.push_back(static_cast<std::uint8_t>(qRed(c)));
        out.push_back(0);
    }
    out.insert(out.end(), spec.gap, 0xA5); // read as pixels, it would show
    // Taken after the filler, so the offset points at the first pixel byte whatever the gap. With
    // 16 table entries and no gap it is 40 + 64 = 104.
    dib.bitsOffset = out.size();
    out.insert(out.end(), pixels.begin(), pixels.end());
    return dib;
}

std::vector<std::uint8_t> BuildBmpFile(const PackedDib& dib)
{
    std::vector<std::uint8_t> file(14, 0);
    file[0] = 'B';
    file[1] = 'M';
    PutU32(file, 2, static_cast<std::uint32_t>(14 + dib.bytes.size()));
    // Counted from the start of the file and not of the bitmap, so a 24-bit picture without a gap
    // gives 14 + 40 = 54.
    PutU32(file, 10, static_cast<std::uint32_t>(14 + dib.bitsOffset));
    file.insert(file.end(), dib.bytes.begin(), dib.bytes.end());
    return file;
}

// The list of colours must not be empty, since its size is the divisor. The step of two per row
// makes neighbouring rows differ when there are more than two colours, so a decoder that mixes up
// rows is noticed.
Picture CyclePicture(int width, int height, const std::vector<QRgb>& colors)
{
    Picture picture(static_cast<std::size_t>(height), std::vector<QRgb>(static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                colors[static_cast<std::size_t>(x + 2 * y) % colors.size()];
    return picture;
}

} // namespace gditest
