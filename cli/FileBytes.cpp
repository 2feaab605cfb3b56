#include "cli/FileBytes.h"

#include "upload/ReadOnlyFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string FileProblem(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat status {};
    int error = ::fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
    std::string problem;
    if (error != 0)
        problem = std::strerror(error);
    else if (!S_ISREG(status.st_mode))
        problem = "not a regular file";
    ::close(fd);
    return problem;
}

std::string SystemPathOf(const std::string& wizardPath)
{
    std::string path = wizardPath.rfind(".\\", 0) == 0 ? wizardPath.substr(2) : wizardPath;
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}
