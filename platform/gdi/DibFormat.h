// Internal pieces shared by the bitmap decoder's parts.
#pragma once

#include "platform/gdi/DibDecoder.h"

#include <array>
#include <cstdint>

namespace platform::gdi::dib {

// Little-endian reads; callers check the bounds first.
inline std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// One colour channel of a BI_BITFIELDS (or 16/32-bit BI_RGB) pixel.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // False for a mask whose bits are not contiguous.
    bool Set(std::uint32_t value);
    // The channel widened to 8 bits by repeating its bit pattern, so that
    // full scale stays full scale (5-bit 31 gives 255).
    std::uint8_t Expand(std::uint32_t pixel) const;
};

struct ParsedDib {
    DibDescription desc;
    std::array<QRgb, 256> palette{};
    ChannelMask red, green, blue;
};

// Run-length data (BI_RLE8, BI_RLE4) into an image already filled with the
// background; rows are bottom-up.
DibError DecodeRle(const ParsedDib& dib, const std::uint8_t* bits, std::size_t size, QImage& image);

} // namespace platform::gdi::dib
