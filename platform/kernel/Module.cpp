#include "platform/kernel/Paths.h"
#include "platform/win32/kernel.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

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
