#include "cli/FileBytes.h"

#include "upload/ReadOnlyFile.h"

std::optional<DWORD> ReadableFileSize(const std::string& path)
{
    ReadOnlyFile file(path.c_str());
    std::optional<DWORD> size = file.Size();
    // A folder opens too on some systems; reading one byte tells them apart.
    if (size && *size > 0) {
        BYTE probe = 0;
        DWORD read = 0;
        if (!file.Read(&probe, 1, &read) || read != 1)
            size.reset();
    }
    return size;
}

std::optional<FileBytes> ReadWholeFile(const std::string& path)
{
    ReadOnlyFile file(path.c_str());
    FileBytes bytes;
    if (!file.ReadAll(bytes.data, bytes.size))
        return std::nullopt;
    return bytes;
}
