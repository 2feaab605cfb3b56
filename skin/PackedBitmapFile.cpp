#include "skin/PackedBitmapFile.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kFileHeaderSize = 14;

// Closes a file handle on every path out.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle()
    {
        if (IsOpen())
            ::CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE && m_handle != nullptr; }
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

bool ReadExactly(HANDLE file, void* buffer, std::size_t size)
{
    DWORD read = 0;
    return ::ReadFile(file, buffer, static_cast<DWORD>(size), &read, nullptr) && read == size;
}

} // namespace

PackedBitmapFile::~PackedBitmapFile() { Free(); }

void PackedBitmapFile::Free()
{
    if (m_block)
        ::GlobalFree(m_block);
    m_block = nullptr;
    m_size = 0;
    m_bitsOffset = 0;
}

BOOL PackedBitmapFile::Read(LPCSTR path)
{
    Free();
    FileHandle file(::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsOpen())
        return FALSE;
    std::uint8_t fileHeader[kFileHeaderSize];
    if (!ReadExactly(file.Get(), fileHeader, sizeof(fileHeader)) || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return FALSE;
    DWORD fileSize = ::GetFileSize(file.Get(), nullptr);
    if (fileSize == INVALID_FILE_SIZE || fileSize < kFileHeaderSize)
        return FALSE;
    std::size_t size = fileSize - kFileHeaderSize;
    m_block = ::GlobalAlloc(GMEM_FIXED, size);
    if (!m_block)
        return FALSE;
    m_size = size;
    if (!ReadExactly(file.Get(), m_block, size) || !FindBits()) {
        Free();
        return FALSE;
    }
    return TRUE;
}

// Counts the colour-table entries the way the pictures of the skin were
// written: biClrUsed, or 2^biBitCount when 0; above 8 bits only biClrUsed,
// plus the three masks of BI_BITFIELDS.
BOOL PackedBitmapFile::FindBits()
{
    if (m_size < sizeof(BITMAPINFOHEADER))
        return FALSE;
    const BITMAPINFOHEADER& header = *Header();
    std::uint64_t colors = 0;
    if (header.biBitCount > 8)
        colors = std::uint64_t{header.biClrUsed} + (header.biCompression == BI_BITFIELDS ? 3u : 0u);
    else
        colors = header.biClrUsed != 0 ? header.biClrUsed : (std::uint64_t{1} << header.biBitCount);
    std::uint64_t offset = sizeof(BITMAPINFOHEADER) + 4 * colors;
    if (offset > m_size)
        return FALSE; // the colour table runs past the end of the file
    // Uncompressed rows have a known size: a file cut short in its pixels is
    // refused here, before anything of the old picture is given up.
    bool uncompressed = header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
    if (uncompressed && header.biWidth > 0 && header.biBitCount > 0) {
        std::uint64_t stride = ((static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32) * 4;
        std::uint64_t rows = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(header.biHeight)));
        if (rows != 0 && stride > (m_size - offset) / rows)
            return FALSE;
    }
    m_bitsOffset = static_cast<std::size_t>(offset);
    return TRUE;
}

HBITMAP PackedBitmapFile::CreateBitmap(HDC dc) const
{
    if (!m_block)
        return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(m_block);
    return ::CreateDIBitmap(dc, Header(), CBM_INIT, bytes + m_bitsOffset, static_cast<const BITMAPINFO*>(m_block),
                            DIB_RGB_COLORS);
}
