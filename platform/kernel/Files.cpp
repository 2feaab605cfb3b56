/*
 * Carries the Win32 file calls over to POSIX descriptors. CreateFileA opens a descriptor and
 * registers a FileObject that owns it; ReadFile, WriteFile and GetFileSize find that object
 * through the handle, and CloseHandle unregisters and deletes it, which closes the descriptor.
 * Failures are reported through the last-error code, and the two path helpers swap separators
 * between the program's form and the host's.
 */
#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Paths.h"
#include "platform/win32/kernel.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

class FileObject : public KernelObject {
public:
    explicit FileObject(int fd) : fd(fd) {}
    ~FileObject() override
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd;
};

DWORD ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

} // namespace

std::string ToHostPath(const char* programPath)
{
    std::string path = programPath ? programPath : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path;
}

std::string ToProgramPath(const std::string& hostPath)
{
    std::string path = hostPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

} // namespace platform

using namespace platform;

HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD, HANDLE)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    bool read = (access & GENERIC_READ) != 0;
    bool write = (access & GENERIC_WRITE) != 0;
    // Asking for neither read nor write still opens the file read-only, which is enough for
    // GetFileSize.
    flags |= read && write ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    switch (creation) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        break;
    default:
        break;
    }
    std::string path = ToHostPath(fileName);
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // POSIX lets a directory be opened read-only, so even a successful open has to be checked
    // before it becomes a file handle.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return RegisterKernelObject(new FileObject(fd));
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED)
{
    if (read)
        *read = 0;
    auto* f = LookupKernelObjectAs<FileObject>(file);
    if (!f || (!buffer && toRead)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    auto* out = static_cast<char*>(buffer);
    // One read may return less than asked, so it repeats until the request is met or the file
    // ends. The end of the file is success with a short count: asking for 100 bytes of a 40-byte
    // file gives TRUE and 40.
    while (total < toRead) {
        ssize_t n = ::read(f->fd, out + total, toRead - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastError(ErrorFromErrno(errno));
            if (read)
                *read = total;
            return FALSE;
        }
        if (n == 0)
            break;
        total += static_cast<DWORD>(n);
    }
    if (read)
        *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED)
{
    if (written)
        *written = 0;
    auto* f = LookupKernelObjectAs<FileObject>(file);
    if (!f || (!buffer && toWrite)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < toWrite) {
        ssize_t n = ::write(f->fd, in + total, toWrite - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            SetLastError(ErrorFromErrno(errno));
            break;
        }
        total += static_cast<DWORD>(n);
    }
    if (written)
        *written = total;
    // After an error the bytes already written are still reported, but the result is FALSE because
    // the request did not go out whole.
    return total == toWrite;
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    auto* f = LookupKernelObjectAs<FileObject>(file);
    struct stat st {};
    if (!f || ::fstat(f->fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    // A file of 5 GiB (5368709120 bytes) gives 1 in the high half and 1073741824 in the low one.
    auto size = static_cast<std::uint64_t>(st.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // A real low half can equal INVALID_FILE_SIZE, so the cleared error code is what tells such a
    // size from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL CloseHandle(HANDLE object)
{
    // Unregistering comes before the delete, so the registry does not hold the address of an
    // object that is already gone.
    KernelObject* o = UnregisterKernelObject(object);
    if (!o)
        return FALSE;
    delete o;
    return TRUE;
}
