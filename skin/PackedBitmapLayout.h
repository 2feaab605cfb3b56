// Where the pixels of a bitmap (.bmp) file begin, read from the file's own
// headers. Kept apart from the file reading so that it can be checked on
// any bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kBitmapFileHeaderSize = 14;

// fileHeader holds the 14-byte file header; block the blockSize bytes that
// follow it, beginning with the information header. The header is one of
// 40, 52, 56, 108 or 124 bytes (its biSize); the colour table follows it.
// The pixels start at the file header's bfOffBits when that is set and lies
// past the header and its table; otherwise right after the table. False,
// with *bitsOffset untouched, for another header size, a header or table
// that runs past the end, a bfOffBits past the end of the file, or too few
// bytes for the rows of an uncompressed bitmap.
bool FindPackedBitmapBits(const std::uint8_t* fileHeader, const std::uint8_t* block, std::size_t blockSize,
                          std::size_t* bitsOffset);
