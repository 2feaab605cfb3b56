#include "skin/PackedBitmapLayout.h"

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kPlainHeaderSize = 40;

std::uint32_t ReadU32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool KnownHeaderSize(std::uint32_t size)
{
    // BITMAPINFOHEADER and its later forms: with masks, with alpha mask, V4, V5.
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The colour table after the header, counted the way the pictures of the
// skin were written: biClrUsed, or 2^biBitCount when 0; above 8 bits only
// biClrUsed, plus the three masks of BI_BITFIELDS that follow a plain
// 40-byte header (the later headers hold them).
std::uint64_t TableEntries(const std::uint8_t* block, std::uint32_t headerSize)
{
    const unsigned bitCount = block[14] | (block[15] << 8);
    const std::uint32_t compression = ReadU32(block + 16);
    const std::uint32_t clrUsed = ReadU32(block + 32);
    if (bitCount <= 8)
        return clrUsed != 0 ? clrUsed : (std::uint64_t{1} << bitCount);
    bool masksAfterHeader = compression == kBiBitfields && headerSize == kPlainHeaderSize;
    return std::uint64_t{clrUsed} + (masksAfterHeader ? 3u : 0u);
}

// Uncompressed rows have a known size: a file cut short in its pixels is
// refused here, before anything of the old picture is given up.
bool RowsFit(const std::uint8_t* block, std::uint64_t available)
{
    const std::int32_t width = static_cast<std::int32_t>(ReadU32(block + 4));
    const std::int32_t height = static_cast<std::int32_t>(ReadU32(block + 8));
    const unsigned bitCount = block[14] | (block[15] << 8);
    const std::uint32_t compression = ReadU32(block + 16);
    bool uncompressed = compression == kBiRgb || compression == kBiBitfields;
    if (!uncompressed || width <= 0 || bitCount == 0)
        return true;
    std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
    std::uint64_t rows = height < 0 ? 0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(height))
                                    : static_cast<std::uint64_t>(height);
    return rows == 0 || stride <= available / rows;
}

} // namespace

bool FindPackedBitmapBits(const std::uint8_t* fileHeader, const std::uint8_t* block, std::size_t blockSize,
                          std::size_t* bitsOffset)
{
    if (!fileHeader || !block || blockSize < kPlainHeaderSize)
        return false;
    const std::uint32_t headerSize = ReadU32(block);
    if (!KnownHeaderSize(headerSize) || headerSize > blockSize)
        return false;
    const std::uint64_t afterTable = headerSize + 4 * TableEntries(block, headerSize);
    if (afterTable > blockSize)
        return false; // the colour table runs past the end of the file
    std::uint64_t offset = afterTable;
    const std::uint32_t declared = ReadU32(fileHeader + 10);
    if (declared != 0) {
        if (declared >= kBitmapFileHeaderSize + std::uint64_t{blockSize})
            return false; // the pixels would lie past the end of the file
        // An offset into the header or its table cannot be where the pixels
        // are; such files were written with a wrong offset and are read as
        // if it were not there.
        if (declared >= kBitmapFileHeaderSize + afterTable)
            offset = declared - kBitmapFileHeaderSize;
    }
    if (!RowsFit(block, blockSize - offset))
        return false;
    *bitsOffset = static_cast<std::size_t>(offset);
    return true;
}
