/*
 * Holds the start count and the set of known descriptors, both under one mutex. CheckSocket tests
 * the start first and membership second, and only then hands out a descriptor. Each helper locks
 * for itself, so none may be called with g_mutex held: the mutex is not recursive.
 */
#include "platform/net/LibraryState.h"

#include "platform/win32/WinsockErrors.h"
#include "platform/win32/types.h"

#include <mutex>
#include <set>

namespace platform::net {

namespace {

std::mutex g_mutex;
int g_startCount = 0;
std::set<int> g_sockets;

} // namespace

bool LibraryStarted()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_startCount > 0;
}

void CountStartup()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_startCount;
}

bool CountCleanup()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // The count never drops below zero; an unmatched cleanup is reported instead.
    if (g_startCount == 0)
        return false;
    --g_startCount;
    return true;
}

void AdoptSocket(int fd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sockets.insert(fd);
}

void ForgetSocket(int fd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sockets.erase(fd);
}

bool IsLibrarySocket(std::uintptr_t socket)
{
    // Checked before narrowing: 0x100000003 would otherwise be cut to 3 and match descriptor 3.
    if (socket > static_cast<std::uintptr_t>(INT32_MAX))
        return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_sockets.count(static_cast<int>(socket)) != 0;
}

int Refuse(int error)
{
    SetLastError(static_cast<DWORD>(error));
    return -1;
}

bool CheckSocket(std::uintptr_t socket, int& fd)
{
    if (!LibraryStarted()) {
        Refuse(WSANOTINITIALISED);
        return false;
    }
    if (!IsLibrarySocket(socket)) {
        Refuse(WSAENOTSOCK);
        return false;
    }
    fd = static_cast<int>(socket);
    return true;
}

} // namespace platform::net
