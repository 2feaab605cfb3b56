#include "cli/FileBytes.h"

#include "platform/afxwin.h"

#include <new>

namespace {

HANDLE OpenForReading(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

bool IsOpen(HANDLE file) { return file != INVALID_HANDLE_VALUE && file != nullptr; }

std::optional<DWORD> SizeOf(HANDLE file)
{
    DWORD high = 0;
    DWORD size = GetFileSize(file, &high);
    if (high != 0 || size == INVALID_FILE_SIZE)
        return std::nullopt;
    return size;
}

} // namespace

std::optional<DWORD> ReadableFileSize(const std::string& path)
{
    HANDLE file = OpenForReading(path);
    if (!IsOpen(file))
        return std::nullopt;
    std::optional<DWORD> size = SizeOf(file);
    // A folder opens too on some systems; reading one byte tells them apart.
    if (size && *size > 0) {
        BYTE probe = 0;
        DWORD read = 0;
        if (!ReadFile(file, &probe, 1, &read, nullptr) || read != 1)
            size.reset();
    }
    CloseHandle(file);
    return size;
}

std::optional<FileBytes> ReadWholeFile(const std::string& path)
{
    HANDLE file = OpenForReading(path);
    if (!IsOpen(file))
        return std::nullopt;
    std::optional<FileBytes> result;
    if (std::optional<DWORD> size = SizeOf(file)) {
        FileBytes bytes;
        bytes.size = *size;
        bytes.data.reset(new (std::nothrow) BYTE[*size == 0 ? 1 : *size]());
        DWORD read = 0;
        if (bytes.data && (*size == 0 || (ReadFile(file, bytes.data.get(), *size, &read, nullptr) && read == *size)))
            result = std::move(bytes);
    }
    CloseHandle(file);
    return result;
}
