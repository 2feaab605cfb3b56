// A bitmap (.bmp) file read for decoding: everything after its 14-byte file
// header in one fixed block of the global heap, as CreateDIBitmap takes it.
// Shared by the picture static and the hover button, which read their
// pictures the same way.
#pragma once

#include "platform/afxwin.h"

#include <cstddef>
#include <cstdint>

class PackedBitmapFile {
public:
    PackedBitmapFile() = default;
    ~PackedBitmapFile();
    PackedBitmapFile(const PackedBitmapFile&) = delete;
    PackedBitmapFile& operator=(const PackedBitmapFile&) = delete;

    // Reads the file. Refuses (FALSE, nothing kept) a file that cannot be
    // opened or read whole, that does not begin with "BM", whose header is
    // of no known size, whose header, colour table or uncompressed pixel
    // rows do not fit in it, or for which there is no memory. Where the
    // pixel bits begin is FindPackedBitmapBits' answer.
    BOOL Read(LPCSTR path);

    // A device-dependent bitmap compatible with dc, made from the block;
    // null when the bitmap cannot be made from it.
    HBITMAP CreateBitmap(HDC dc) const;

    void Free();

private:
    const BITMAPINFOHEADER* Header() const { return static_cast<const BITMAPINFOHEADER*>(m_block); }
    BOOL FindBits(const std::uint8_t* fileHeader);

    HGLOBAL m_block = nullptr;
    std::size_t m_size = 0;
    std::size_t m_bitsOffset = 0;
};
