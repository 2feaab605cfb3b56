#include "upload/PackFile.h"

#include <climits>
#include <new>

PackFile::PackFile(LPCSTR path)
    : m_handle(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                           nullptr))
{
}

PackFile::~PackFile()
{
    if (IsOpen())
        CloseHandle(m_handle);
}

bool PackFile::ReadAll(std::unique_ptr<BYTE[]>& data, DWORD& size)
{
    data.reset();
    size = 0;
    if (!IsOpen())
        return false;
    DWORD sizeHigh = 0;
    DWORD length = GetFileSize(m_handle, &sizeHigh);
    if (length == INVALID_FILE_SIZE || sizeHigh != 0 || length > INT_MAX)
        return false;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[length == 0 ? 1 : length]());
    if (!bytes)
        return false;
    DWORD read = 0;
    if (length != 0 && (!ReadFile(m_handle, bytes.get(), length, &read, nullptr) || read != length))
        return false;
    data = std::move(bytes);
    size = length;
    return true;
}
