// A bitmap (.bmp) file read for decoding: everything after its 14-byte file
// header in one fixed block of the global heap, as CreateDIBitmap takes it.
// Shared by the picture static and the hover button, which read their
// pictures the same way.
#pragma once

#include "platform/afxwin.h"

#include <cstddef>

class PackedBitmapFile {
public:
    PackedBitmapFile() = default;
    ~PackedBitmapFile();
    PackedBitmapFile(const PackedBitmapFile&) = delete;
    PackedBitmapFile& operator=(const PackedBitmapFile&) = delete;

    // Reads the file. Refuses (FALSE, nothing kept) a file that cannot be
    // opened or read whole, that does not begin with "BM", whose header,
    // colour table or uncompressed pixel rows do not fit in it, or for which
    // there is no memory. The pixel bits are taken to follow the 40-byte
    // header and the colour table; the header's size field and the file
    // header's offset of the bits are not consulted.
    BOOL Read(LPCSTR path);

    // A device-dependent bitmap compatible with dc, made from the block;
    // null when the bitmap cannot be made from it.
    HBITMAP CreateBitmap(HDC dc) const;

    void Free();

private:
    const BITMAPINFOHEADER* Header() const { return static_cast<const BITMAPINFOHEADER*>(m_block); }
    BOOL FindBits();

    HGLOBAL m_block = nullptr;
    std::size_t m_size = 0;
    std::size_t m_bitsOffset = 0;
};
