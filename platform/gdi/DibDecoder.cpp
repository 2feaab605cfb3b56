/*
 * Turns the bytes of a Windows bitmap into a 32-bit QImage. DecodeBmpFile strips the file header,
 * DecodeDibBlock splits a block into header and pixels, and DecodeDibParts does the decoding. It
 * parses the header first, then reads the colour table for depths up to 8 bits or the channel
 * masks above that, and finally converts plain rows or run-length data. ParsedDib carries the
 * results from step to step, and later steps rely on the size and depth already being checked. A
 * failure comes back as a DibError and leaves the caller's image untouched.
 */
#include "platform/gdi/DibDecoder.h"

#include "platform/gdi/DibFormat.h"
#include "platform/gdi/PixelMemory.h"

#include <bit>

namespace platform::gdi {
namespace {

using dib::ParsedDib;
using dib::ReadU16;
using dib::ReadU32;

constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr long long kMaxSide = 32768;
// The limit applies to the decoded image at 4 bytes per pixel, and again to the source rows. An
// 8192 by 8192 bitmap reaches it exactly and is accepted.
constexpr long long kMaxBytes = 256ll * 1024 * 1024;

bool KnownHeaderSize(std::uint32_t size)
{
    // BITMAPINFOHEADER and its extensions (with masks, with alpha mask, V4, V5).
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Run-length data is accepted only at its own depth and only bottom-up, and masks only where a
// pixel is a whole 16- or 32-bit value.
bool CompressionFits(const DibDescription& d)
{
    switch (d.compression) {
    case kRgb:
        return true;
    case kRle8:
        return d.bitCount == 8 && !d.topDown;
    case kRle4:
        return d.bitCount == 4 && !d.topDown;
    case kBitfields:
        return d.bitCount == 16 || d.bitCount == 32;
    default:
        return false;
    }
}

// The size field is read and checked first. The smallest known header is 40 bytes, so once it fits
// in the data the fixed offsets below, ending at byte 36, are within bounds.
DibError ParseHeader(const std::uint8_t* info, std::size_t infoSize, DibDescription& d, std::uint32_t& headerSize,
                     std::uint32_t& clrUsed, std::uint32_t& sizeImage)
{
    if (!info || infoSize < 4)
        return DibError::HeaderTruncated;
    headerSize = ReadU32(info);
    if (!KnownHeaderSize(headerSize))
        return DibError::UnsupportedHeader;
    if (headerSize > infoSize)
        return DibError::HeaderTruncated;
    long long width = static_cast<std::int32_t>(ReadU32(info + 4));
    long long height = static_cast<std::int32_t>(ReadU32(info + 8));
    d.bitCount = ReadU16(info + 14);
    d.compression = ReadU32(info + 16);
    sizeImage = ReadU32(info + 20);
    clrUsed = ReadU32(info + 32);
    d.topDown = height < 0;
    // The height is negated as a 64-bit value because the lowest 32-bit one, -2147483648, has no
    // positive counterpart in 32 bits.
    long long rows = height < 0 ? -height : height;
    if (width < 1 || rows < 1 || width > kMaxSide || rows > kMaxSide)
        return DibError::BadDimensions;
    d.width = static_cast<int>(width);
    d.height = static_cast<int>(rows);
    switch (d.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return DibError::BadBitCount;
    }
    if (!CompressionFits(d))
        return DibError::BadCompression;
    // The output takes 4 bytes per pixel whatever the source depth, so even a 1-bit bitmap is
    // measured that way. With both sides already limited, the product can't overflow.
    if (width * rows * 4 > kMaxBytes)
        return DibError::TooLarge;
    return DibError::None;
}

DibError ReadMasks(const std::uint8_t* info, std::size_t infoSize, std::uint32_t headerSize, ParsedDib& dib)
{
    std::uint32_t r, g, b;
    if (dib.desc.compression == kBitfields) {
        // After a plain 40-byte header the masks follow it; later headers hold them.
        if (headerSize == kInfoHeaderSize && infoSize < kInfoHeaderSize + 12)
            return DibError::ColorTableTruncated;
        r = ReadU32(info + 40), g = ReadU32(info + 44), b = ReadU32(info + 48);
    } else if (dib.desc.bitCount == 16) {
        // Without explicit masks, 16-bit pixels hold five bits per channel with red highest, and
        // the top bit is ignored.
        r = 0x7C00, g = 0x03E0, b = 0x001F;
    } else {
        r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
    }
    std::uint32_t pixelMask = dib.desc.bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
    bool overlap = (r & g) || (r & b) || (g & b);
    // Each mask must be one unbroken run of bits, must not share bits with another and must fit in
    // the pixel. A zero mask passes, and its channel then reads as 0.
    if (overlap || ((r | g | b) & ~pixelMask) || !dib.red.Set(r) || !dib.green.Set(g) || !dib.blue.Set(b))
        return DibError::BadMasks;
    return DibError::None;
}

DibError ReadColorTable(const std::uint8_t* info, std::size_t infoSize, std::uint32_t headerSize,
                        std::uint32_t clrUsed, const DibDecodeOptions& options, ParsedDib& dib)
{
    std::uint32_t full = 1u << dib.desc.bitCount;
    // More entries than the depth can index are allowed, but only these are read.
    std::uint32_t entries = clrUsed == 0 || clrUsed > full ? full : clrUsed;
    // The sum is done in 64 bits and checked before the table is touched. For an 8-bit bitmap with
    // a 40-byte header and clrUsed 0, it needs 40 + 4 * 256 = 1064 bytes.
    if (static_cast<unsigned long long>(headerSize) + 4ull * entries > infoSize)
        return DibError::ColorTableTruncated;
    const std::uint8_t* table = info + headerSize;
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::uint8_t* q = table + 4 * i;
        // Table entries are stored as blue, green, red and an unused byte.
        QRgb color = qRgb(q[2], q[1], q[0]);
        // The mapping function may return any alpha, so it is forced to opaque here.
        dib.palette[i] = options.mapTableColor ? (options.mapTableColor(color) | 0xFF000000u) : color;
    }
    // Indices past the table show black, as the original shows them.
    for (std::uint32_t i = entries; i < 256; ++i)
        dib.palette[i] = qRgb(0, 0, 0);
    dib.desc.colorTableEntries = static_cast<int>(entries);
    return DibError::None;
}

// The caller has checked that the whole source row is present. Palette indices need no check,
// since ReadColorTable fills all 256 entries.
void ConvertRow(const ParsedDib& dib, const std::uint8_t* src, QRgb* dst)
{
    const int width = dib.desc.width;
    switch (dib.desc.bitCount) {
    case 1:
        // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1 and shifts it
        // right by 5.
        for (int x = 0; x < width; ++x)
            dst[x] = dib.palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        // The left pixel of each pair is the high half of the byte, so 0x3A gives index 3 and then
        // 10.
        for (int x = 0; x < width; ++x)
            dst[x] = dib.palette[(x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4)];
        break;
    case 8:
        for (int x = 0; x < width; ++x)
            dst[x] = dib.palette[src[x]];
        break;
    case 16:
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = ReadU16(src + 2 * x);
            dst[x] = qRgb(dib.red.Expand(p), dib.green.Expand(p), dib.blue.Expand(p));
        }
        break;
    case 24:
        for (int x = 0; x < width; ++x)
            dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
    case 32:
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = ReadU32(src + 4 * x);
            dst[x] = qRgb(dib.red.Expand(p), dib.green.Expand(p), dib.blue.Expand(p));
        }
        break;
    }
}

// Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and occupy 16.
long long RowBytes(const ParsedDib& dib)
{
    return ((static_cast<long long>(dib.desc.width) * dib.desc.bitCount + 31) / 32) * 4;
}

// This makes the same test as DecodeRows but only steers how the image is allocated; DecodeRows
// still reports the error. Keep the two in step.
bool RowsPresent(const ParsedDib& dib, const std::uint8_t* bits, std::size_t bitsSize)
{
    const long long needed = RowBytes(dib) * dib.desc.height;
    return bits && needed <= kMaxBytes && static_cast<unsigned long long>(needed) <= bitsSize;
}

DibError DecodeRows(const ParsedDib& dib, const std::uint8_t* bits, std::size_t bitsSize, QImage& image)
{
    const long long stride = RowBytes(dib);
    const long long needed = stride * dib.desc.height;
    if (needed > kMaxBytes)
        return DibError::TooLarge;
    if (!bits || static_cast<unsigned long long>(needed) > bitsSize)
        return DibError::PixelDataTruncated;
    for (int row = 0; row < dib.desc.height; ++row) {
        int y = dib.desc.topDown ? row : dib.desc.height - 1 - row;
        ConvertRow(dib, bits + row * stride, reinterpret_cast<QRgb*>(image.scanLine(y)));
    }
    return DibError::None;
}

DibError DecodeCompressed(const ParsedDib& dib, const std::uint8_t* bits, std::size_t bitsSize,
                          std::uint32_t sizeImage, QImage& image)
{
    // biSizeImage, when given, is the length of the run-length data.
    if (sizeImage > bitsSize || !bits)
        return DibError::PixelDataTruncated;
    // A size of 0 means the header gives no length, so the decoder may read up to the end of the
    // data.
    std::size_t length = sizeImage ? sizeImage : bitsSize;
    image.fill(qRgb(0, 0, 0)); // pixels the runs skip stay black
    return dib::DecodeRle(dib, bits, length, image);
}

} // namespace

namespace dib {

// Splits a mask into its shift and width, and returns false if its bits have a gap. For 0x03E0 the
// shift is 5 and the width 5, with nothing left above. For 0x5 the width is 1 and a bit remains,
// so it is refused.
bool ChannelMask::Set(std::uint32_t value)
{
    mask = value;
    if (value == 0) {
        shift = bits = 0;
        return true;
    }
    shift = std::countr_zero(value);
    std::uint32_t run = value >> shift;
    bits = std::countr_one(run);
    // The test for 32 comes first because shifting a 32-bit value by 32 is undefined.
    return bits == 32 || (run >> bits) == 0;
}

std::uint8_t ChannelMask::Expand(std::uint32_t pixel) const
{
    if (bits == 0)
        return 0;
    std::uint32_t v = (pixel & mask) >> shift;
    // Wider channels keep their top eight bits.
    if (bits >= 8)
        return static_cast<std::uint8_t>(v >> (bits - 8));
    std::uint32_t out = 0;
    // Narrow channels are widened by repeating their bits downwards, so the largest value becomes
    // 255 and not something short of it. With 5 bits the shifts are 3 and then -2: 31 gives 248 |
    // 7 = 255, and 16 gives 128 | 4 = 132.
    for (int at = 8 - bits; at > -bits; at -= bits)
        out |= at >= 0 ? v << at : v >> -at;
    return static_cast<std::uint8_t>(out);
}

} // namespace dib

const char* DibErrorText(DibError error)
{
    switch (error) {
    case DibError::None: return "no error";
    case DibError::BadSignature: return "not a bitmap file";
    case DibError::HeaderTruncated: return "bitmap header truncated";
    case DibError::UnsupportedHeader: return "unsupported bitmap header";
    case DibError::BadDimensions: return "bitmap width or height out of range";
    case DibError::BadBitCount: return "unsupported bits per pixel";
    case DibError::BadCompression: return "unsupported or mismatched compression";
    case DibError::BadMasks: return "invalid colour masks";
    case DibError::ColorTableTruncated: return "colour table runs past the end of the data";
    case DibError::PixelDataTruncated: return "pixel data truncated";
    case DibError::TooLarge: return "bitmap too large";
    case DibError::RleCorrupt: return "corrupt run-length data";
    case DibError::OutOfMemory: return "out of memory";
    }
    return "unknown error";
}

DibError DecodeDibParts(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
                        std::size_t bitsSize, QImage* out, DibDescription* description,
                        const DibDecodeOptions& options)
{
    ParsedDib dib;
    std::uint32_t headerSize = 0, clrUsed = 0, sizeImage = 0;
    DibError error = ParseHeader(info, infoSize, dib.desc, headerSize, clrUsed, sizeImage);
    // Depths up to 8 bits index a colour table of at most 256 entries; deeper pixels carry their
    // colour themselves.
    if (error == DibError::None)
        error = dib.desc.bitCount <= 8 ? ReadColorTable(info, infoSize, headerSize, clrUsed, options, dib)
                                       : ReadMasks(info, infoSize, headerSize, dib);
    if (error != DibError::None)
        return error;

    bool compressed = dib.desc.compression == kRle8 || dib.desc.compression == kRle4;
    // Memory taken with its pages present only for rows that are all there
    // to be written; a header that promises more than is there costs nothing.
    QImage image = !compressed && RowsPresent(dib, bits, bitsSize)
                       ? NewRgb32Image(dib.desc.width, dib.desc.height)
                       : QImage(dib.desc.width, dib.desc.height, QImage::Format_RGB32);
    if (image.isNull())
        return DibError::OutOfMemory;
    error = compressed ? DecodeCompressed(dib, bits, bitsSize, sizeImage, image) : DecodeRows(dib, bits, bitsSize, image);
    if (error != DibError::None)
        return error;
    // Both results are optional and are written only here, after everything has succeeded.
    if (description)
        *description = dib.desc;
    if (out)
        *out = std::move(image);
    return DibError::None;
}

// The offset counts from the start of the block, where the header lies. It may equal the block
// size, which leaves no pixel bytes and is reported later as truncated data.
DibError DecodeDibBlock(const void* block, std::size_t blockSize, std::size_t bitsOffset, QImage* out,
                        const DibDecodeOptions& options)
{
    auto* bytes = static_cast<const std::uint8_t*>(block);
    if (!bytes)
        return DibError::HeaderTruncated;
    if (bitsOffset > blockSize)
        return DibError::PixelDataTruncated;
    return DecodeDibParts(bytes, blockSize, bytes + bitsOffset, blockSize - bitsOffset, out, nullptr, options);
}

bool DecodeDib(const void* block, std::size_t blockSize, std::size_t bitsOffset, QImage* out)
{
    return DecodeDibBlock(block, blockSize, bitsOffset, out) == DibError::None;
}

DibError DecodeBmpFile(const void* data, std::size_t size, QImage* out)
{
    constexpr std::size_t kFileHeaderSize = 14;
    auto* bytes = static_cast<const std::uint8_t*>(data);
    if (!bytes || size < kFileHeaderSize)
        return DibError::HeaderTruncated;
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return DibError::BadSignature;
    std::uint32_t bitsAt = ReadU32(bytes + 10);
    // The lower bound also keeps the subtraction below from wrapping around.
    if (bitsAt < kFileHeaderSize + kInfoHeaderSize || bitsAt > size)
        return DibError::PixelDataTruncated;
    // The file counts the pixel offset from its own start, while the block starts 14 bytes in: a
    // stored 54 becomes 40.
    return DecodeDibBlock(bytes + kFileHeaderSize, size - kFileHeaderSize, bitsAt - kFileHeaderSize, out);
}

// Works out where the pixels of a packed bitmap start: after the header, any separate masks and
// the colour table. A 4-bit bitmap with a 40-byte header and no colour count gives 40 + 4 * 16 =
// 104.
bool PackedDibBitsOffset(const void* block, std::size_t blockSize, std::size_t* offset)
{
    auto* info = static_cast<const std::uint8_t*>(block);
    if (!info || blockSize < kInfoHeaderSize)
        return false;
    std::uint32_t headerSize = ReadU32(info);
    if (!KnownHeaderSize(headerSize) || headerSize > blockSize)
        return false;
    std::uint16_t bitCount = ReadU16(info + 14);
    std::uint32_t compression = ReadU32(info + 16);
    // A 64-bit count keeps 4 * entries from overflowing for any 32-bit value in the header. Unlike
    // in ReadColorTable, the count isn't capped by the depth, because the pixels follow the whole
    // table.
    unsigned long long entries = ReadU32(info + 32);
    if (entries == 0 && bitCount <= 8)
        entries = 1ull << bitCount;
    unsigned long long at = headerSize + 4 * entries;
    // Three 4-byte masks follow a plain header; larger headers already contain them.
    if (compression == kBitfields && headerSize == kInfoHeaderSize)
        at += 12;
    if (at > blockSize)
        return false;
    if (offset)
        *offset = static_cast<std::size_t>(at);
    return true;
}

} // namespace platform::gdi
