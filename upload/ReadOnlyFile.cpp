#include "upload/ImageFile.h"

ImageFile::ImageFile(const char* path)
{
    HANDLE handle =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != nullptr)
        m_handle = handle;
}

ImageFile::~ImageFile()
{
    if (IsOpen())
        CloseHandle(m_handle);
}

std::optional<DWORD> ImageFile::Size() const
{
    if (!IsOpen())
        return std::nullopt;
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(m_handle, &sizeHigh);
    if (sizeHigh != 0 || size == INVALID_FILE_SIZE)
        return std::nullopt;
    return size;
}

bool ImageFile::Read(BYTE* into, DWORD length, DWORD* read) const
{
    *read = 0;
    return IsOpen() && ReadFile(m_handle, into, length, read, nullptr) != FALSE;
}
