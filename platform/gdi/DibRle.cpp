// Run-length encoded bitmaps (BI_RLE8, BI_RLE4). Runs that reach past the
// right edge or the top are dropped; the data must end with its
// end-of-bitmap mark or fill the image, otherwise it is refused.
#include "platform/gdi/DibFormat.h"

#include <algorithm>

namespace platform::gdi::dib {
namespace {

constexpr std::uint32_t kRle8 = 1;

class RleCanvas {
public:
    RleCanvas(const ParsedDib& dib, QImage& image) : m_dib(dib), m_image(image) {}

    void Put(std::uint8_t index)
    {
        if (m_x < m_dib.desc.width && m_y < m_dib.desc.height) {
            auto* row = reinterpret_cast<QRgb*>(m_image.scanLine(m_dib.desc.height - 1 - static_cast<int>(m_y)));
            row[m_x] = m_dib.palette[index];
        }
        Move(1, 0);
    }
    void NextLine()
    {
        m_x = 0;
        Move(0, 1);
    }
    // Positions are capped just past the image, so long streams cannot overflow them.
    void Move(long long dx, long long dy)
    {
        m_x = std::min<long long>(m_x + dx, m_dib.desc.width);
        m_y = std::min<long long>(m_y + dy, m_dib.desc.height);
    }
    bool Full() const { return m_y >= m_dib.desc.height; }

private:
    const ParsedDib& m_dib;
    QImage& m_image;
    long long m_x = 0;
    long long m_y = 0;
};

std::uint8_t Nibble(std::uint8_t byte, std::size_t k) { return (k & 1) ? (byte & 0x0F) : (byte >> 4); }

} // namespace

DibError DecodeRle(const ParsedDib& dib, const std::uint8_t* bits, std::size_t size, QImage& image)
{
    const bool eightBit = dib.desc.compression == kRle8;
    RleCanvas canvas(dib, image);
    std::size_t i = 0;
    while (!canvas.Full()) {
        if (size - i < 2)
            return DibError::RleCorrupt;
        std::uint8_t count = bits[i];
        std::uint8_t value = bits[i + 1];
        i += 2;
        if (count > 0) { // encoded run: one index, or two alternating nibbles
            for (std::size_t k = 0; k < count; ++k)
                canvas.Put(eightBit ? value : Nibble(value, k));
            continue;
        }
        switch (value) {
        case 0: // end of line
            canvas.NextLine();
            break;
        case 1: // end of bitmap
            return DibError::None;
        case 2: // delta: right, then up
            if (size - i < 2)
                return DibError::RleCorrupt;
            canvas.Move(bits[i], bits[i + 1]);
            i += 2;
            break;
        default: { // absolute run of `value` pixels, padded to a 16-bit boundary
            std::size_t bytes = eightBit ? value : (value + 1u) / 2;
            if (size - i < bytes)
                return DibError::RleCorrupt;
            for (std::size_t k = 0; k < value; ++k)
                canvas.Put(eightBit ? bits[i + k] : Nibble(bits[i + k / 2], k));
            i += std::min(size - i, (bytes + 1) & ~static_cast<std::size_t>(1));
            break;
        }
        }
    }
    return DibError::None;
}

} // namespace platform::gdi::dib
