// Decoding of device-independent bitmaps (the contents of .bmp files after
// their 14-byte file header) into 32-bit screen images. Every read is
// checked against the bytes the caller says are there, so malformed or
// hostile input is refused, never read past.
#pragma once

#include <QImage>

#include <cstddef>
#include <cstdint>

namespace platform::gdi {

enum class DibError {
    None,
    BadSignature,        // a file that does not begin with "BM"
    HeaderTruncated,     // fewer bytes than the header claims
    UnsupportedHeader,   // not a BITMAPINFOHEADER or one of its later versions
    BadDimensions,       // width < 1, height 0, or a side beyond 32768
    BadBitCount,         // not 1, 4, 8, 16, 24 or 32
    BadCompression,      // unknown, or not allowed with this depth or orientation
    BadMasks,            // BI_BITFIELDS masks overlapping, gapped, or wider than a pixel
    ColorTableTruncated, // colour table or masks run past the end of the header block
    PixelDataTruncated,  // fewer pixel bytes than the dimensions need
    TooLarge,            // more than 256 MiB of pixels
    RleCorrupt,          // run-length data ends without its end-of-bitmap mark
    OutOfMemory,
};

const char* DibErrorText(DibError error);

struct DibDescription {
    int width = 0;
    int height = 0; // rows, always positive
    int bitCount = 0;
    std::uint32_t compression = 0;
    bool topDown = false;
    int colorTableEntries = 0; // entries actually used, at most 2^bitCount
};

struct DibDecodeOptions {
    // Applied to each colour-table entry (1, 4 and 8 bits per pixel), e.g.
    // to map the greys of a resource to the current system colours.
    QRgb (*mapTableColor)(QRgb) = nullptr;
};

// The general form: info points at the BITMAPINFOHEADER and infoSize bytes
// are readable from there (header, masks, colour table); bits points at the
// pixel data with bitsSize bytes readable. On success *out is a
// QImage::Format_RGB32 image, top row first.
DibError DecodeDibParts(const std::uint8_t* info, std::size_t infoSize, const std::uint8_t* bits,
                        std::size_t bitsSize, QImage* out, DibDescription* description = nullptr,
                        const DibDecodeOptions& options = {});

// One block holding the header at its start and the pixel data bitsOffset
// bytes in, as a .bmp file read without its file header.
bool DecodeDib(const void* block, std::size_t blockSize, std::size_t bitsOffset, QImage* out);
DibError DecodeDibBlock(const void* block, std::size_t blockSize, std::size_t bitsOffset, QImage* out,
                        const DibDecodeOptions& options = {});

// A whole .bmp file: the "BM" signature, then the bitmap with its pixels
// where the file header's bfOffBits says.
DibError DecodeBmpFile(const void* data, std::size_t size, QImage* out);

// Where the pixel data of a packed bitmap begins: after its header, its
// BI_BITFIELDS masks and a colour table of biClrUsed entries (2^n when 0 at
// n <= 8 bits). False when the header is unreadable or the offset lies past
// the end of the block.
bool PackedDibBitsOffset(const void* block, std::size_t blockSize, std::size_t* offset);

} // namespace platform::gdi
