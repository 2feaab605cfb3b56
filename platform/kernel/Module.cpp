/*
 * Answers where the executable lies and turns a relative path into a full one in the program's
 * backslash form. GetModuleFileNameA takes the testing override when one is set, otherwise the
 * target of /proc/self/exe; GetFullPathNameA works from the text and the current directory alone
 * and does not ask whether the file exists.
 */
#include "platform/kernel/Paths.h"
#include "platform/win32/kernel.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::mutex g_mutex;
std::string g_override;
bool g_hasOverride = false;

std::string ExecutablePath()
{
    char buffer[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return "fwupgrade";
    // readlink writes no terminator; the buffer's extra byte leaves room for one even when
    // PATH_MAX bytes came back.
    buffer[n] = '\0';
    return ToProgramPath(buffer);
}

} // namespace

void SetModuleFileNameForTesting(const char* programPath)
{
    std::lock_guard lock(g_mutex);
    g_hasOverride = programPath != nullptr;
    g_override = programPath ? programPath : "";
}

} // namespace platform

DWORD GetModuleFileNameA(HMODULE, LPSTR buffer, DWORD size)
{
    std::string path;
    {
        // The path is copied under the lock, so a later change of the override cannot disturb the
        // work on it below.
        std::lock_guard lock(platform::g_mutex);
        path = platform::g_hasOverride ? platform::g_override : platform::ExecutablePath();
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // As on the original platform: a path that does not fit is cut and
    // terminated, and the call reports the buffer as full.
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    if (filePart)
        *filePart = nullptr;
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string joined = fileName;
    if (joined[0] != '\\' && joined[0] != '/') {
        char cwd[PATH_MAX + 1];
        if (!::getcwd(cwd, sizeof(cwd))) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return 0;
        }
        joined = std::string(cwd) + "\\" + joined;
    }
    // Both separators count, as on the original platform; ".." at the root
    // stays at the root.
    std::vector<std::string> parts;
    // In "/opt/app", the name "..\x.lang" is joined to "/opt/app\..\x.lang"; ".." then removes
    // "app", and the result is "\opt\x.lang".
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = joined.size();
        std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (const std::string& part : parts)
        full += "\\" + part;
    // The splitting loses a trailing separator, so it is put back here; such a path names a
    // directory, and filePart stays null for it.
    char last = joined.back();
    if (full.empty() || last == '\\' || last == '/')
        full += "\\";

    // The result has two meanings: with too small a buffer it is the size needed including the
    // terminator, on success the length without it.
    if (!buffer || full.size() >= size)
        return static_cast<DWORD>(full.size() + 1);
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    if (filePart && full.back() != '\\')
        *filePart = buffer + full.rfind('\\') + 1;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(full.size());
}
