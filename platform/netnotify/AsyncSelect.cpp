// WSAAsyncSelect: read notifications of a socket posted to a window.
#include "platform/net/LibraryState.h"
#include "platform/net/PosixSockets.h"
#include "platform/net/ReadWatchHooks.h"
#include "platform/netnotify/ReadNotifier.h"
#include "platform/win32/winsock.h"

using namespace platform::net;

namespace {

const ReadWatchHooks kHooks{StopWatching, RearmWatch};

} // namespace

int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    // From the first call on, reads and closes reach the notifications.
    SetReadWatchHooks(&kHooks);
    if (events == 0) {
        StopWatching(fd);
        return 0;
    }
    if (events & ~static_cast<long>(FD_READ))
        return Refuse(WSAEINVAL);
    int error = 0;
    if (!SetNonBlocking(fd, error))
        return Refuse(error);
    error = WatchForRead(fd, window, message, WSAMAKESELECTREPLY(FD_READ, 0));
    if (error != 0)
        return Refuse(error);
    return 0;
}
