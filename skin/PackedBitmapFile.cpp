#include "skin/PackedBitmapFile.h"

#include "skin/PackedBitmapLayout.h"

#include <cstdint>

namespace {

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
    std::uint8_t fileHeader[kBitmapFileHeaderSize];
    if (!ReadExactly(file.Get(), fileHeader, sizeof(fileHeader)) || fileHeader[0] != 'B' || fileHeader[1] != 'M')
        return FALSE;
    DWORD fileSize = ::GetFileSize(file.Get(), nullptr);
    if (fileSize == INVALID_FILE_SIZE || fileSize < kBitmapFileHeaderSize)
        return FALSE;
    std::size_t size = fileSize - kBitmapFileHeaderSize;
    m_block = ::GlobalAlloc(GMEM_FIXED, size);
    if (!m_block)
        return FALSE;
    m_size = size;
    if (!ReadExactly(file.Get(), m_block, size) || !FindBits(fileHeader)) {
        Free();
        return FALSE;
    }
    return TRUE;
}

BOOL PackedBitmapFile::FindBits(const std::uint8_t* fileHeader)
{
    return FindPackedBitmapBits(fileHeader, static_cast<const std::uint8_t*>(m_block), m_size, &m_bitsOffset);
}

HBITMAP PackedBitmapFile::CreateBitmap(HDC dc) const
{
    if (!m_block)
        return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(m_block);
    return ::CreateDIBitmap(dc, Header(), CBM_INIT, bytes + m_bitsOffset, static_cast<const BITMAPINFO*>(m_block),
                            DIB_RGB_COLORS);
}
