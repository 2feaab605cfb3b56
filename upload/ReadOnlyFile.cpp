#include "upload/ReadOnlyFile.h"

#include <climits>
#include <new>

ReadOnlyFile::ReadOnlyFile(const char* path)
{
    HANDLE handle =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != nullptr)
        m_handle = handle;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (IsOpen())
        CloseHandle(m_handle);
}

std::optional<DWORD> ReadOnlyFile::Size() const
{
    if (!IsOpen())
        return std::nullopt;
    DWORD sizeHigh = 0;
    DWORD size = GetFileSize(m_handle, &sizeHigh);
    if (sizeHigh != 0 || size == INVALID_FILE_SIZE)
        return std::nullopt;
    return size;
}

std::optional<std::uint64_t> ReadOnlyFile::FullSize() const
{
    if (!IsOpen())
        return std::nullopt;
    DWORD sizeHigh = 0;
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetFileSize(m_handle, &sizeHigh);
    // The low half may be all ones for a real size: only the error says.
    if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
        return std::nullopt;
    return (std::uint64_t{sizeHigh} << 32) | size;
}

bool ReadOnlyFile::Read(BYTE* into, DWORD length, DWORD* read) const
{
    *read = 0;
    return IsOpen() && ReadFile(m_handle, into, length, read, nullptr) != FALSE;
}

bool ReadOnlyFile::ReadAll(std::unique_ptr<BYTE[]>& data, DWORD& size) const
{
    data.reset();
    size = 0;
    std::optional<DWORD> length = Size();
    if (!length || *length > INT_MAX)
        return false;
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[*length == 0 ? 1 : *length]());
    if (!bytes)
        return false;
    DWORD read = 0;
    if (*length != 0 && (!Read(bytes.get(), *length, &read) || read != *length))
        return false;
    data = std::move(bytes);
    size = *length;
    return true;
}
