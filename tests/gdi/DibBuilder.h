// Writes small packed bitmaps (header, masks, colour table, pixels) in every
// layout the decoder reads, from a picture given as rows of colours. The
// writer follows the file format's definition, not the decoder's code.
#pragma once

#include <QColor>

#include <cstdint>
#include <string>
#include <vector>

namespace gditest {

using Picture = std::vector<std::vector<QRgb>>; // rows top first

enum class Layout {
    Indexed1,
    Indexed4,
    Indexed8,
    Indexed8Used16, // 8 bits per pixel, biClrUsed 16
    Rle8,
    Rle4,
    Rgb555,
    Bitfields565,
    Rgb24,
    Rgb32,
    Bitfields32, // masks in an unusual order: blue high, red low
    V5Bitfields32,
};

struct DibSpec {
    Layout layout;
    bool topDown = false;
    std::uint32_t headerSize = 0; // 0: the layout's own (40, or 124 for V5)
    std::size_t gap = 0;          // filler bytes between the table and the pixels
};

struct PackedDib {
    std::vector<std::uint8_t> bytes; // header onwards
    std::size_t bitsOffset = 0;
};

// The colours of the picture must fit the layout (at most 2 for 1 bit, the
// palette size for the indexed ones, exact in 5 bits for 16-bit layouts).
PackedDib BuildDib(const Picture& picture, const DibSpec& spec);

// A .bmp file: 14-byte file header in front of the packed bitmap.
std::vector<std::uint8_t> BuildBmpFile(const PackedDib& dib);

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t v);
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v);

// A w x h picture of colours cycling through `colors`, by (x + 2y) mod n.
Picture CyclePicture(int width, int height, const std::vector<QRgb>& colors);

} // namespace gditest
