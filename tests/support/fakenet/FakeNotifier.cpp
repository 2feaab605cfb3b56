// Read notifications of the fake sockets: kept pending until the test hands
// them to their windows, one message per arrival, re-armed by every read.
#include "platform/netnotify/ReadNotifier.h"
#include "platform/win32/WinsockErrors.h"
#include "platform/win32/user.h"
#include "tests/support/fakenet/FakeNetworkState.h"

namespace fake_net {
namespace detail {

void PostIfWaiting(int fd)
{
    auto it = Shared().sockets.find(fd);
    if (it == Shared().sockets.end())
        return;
    Socket& socket = it->second;
    if (!socket.watched || !socket.watch.armed || socket.queue.empty())
        return;
    socket.watch.armed = false;
    Shared().pending.push_back({fd, socket.watch});
}

} // namespace detail

unsigned NextPendingMessage()
{
    const auto& pending = detail::Shared().pending;
    return pending.empty() ? 0 : pending.front().watch.message;
}

bool DispatchOne()
{
    auto& pending = detail::Shared().pending;
    if (pending.empty())
        return false;
    detail::Pending next = pending.front();
    pending.pop_front();
    ::SendMessageA(static_cast<HWND>(next.watch.window), next.watch.message, static_cast<WPARAM>(next.fd),
                   static_cast<LPARAM>(next.watch.selectReply));
    return true;
}

int DispatchAll()
{
    int count = 0;
    while (DispatchOne())
        ++count;
    return count;
}

} // namespace fake_net

namespace platform::net {

using fake_net::detail::Shared;

int WatchForRead(int fd, HWND window, UINT message, LPARAM selectReply)
{
    if (!IsWindow(window))
        return WSAEINVAL;
    auto it = Shared().sockets.find(fd);
    if (it == Shared().sockets.end())
        return WSAENOTSOCK;
    StopWatching(fd);
    it->second.watched = true;
    it->second.watch = {window, message, selectReply, true};
    fake_net::detail::PostIfWaiting(fd);
    return 0;
}

void StopWatching(int fd)
{
    auto& pending = Shared().pending;
    for (auto p = pending.begin(); p != pending.end();)
        p = p->fd == fd ? pending.erase(p) : p + 1;
    auto it = Shared().sockets.find(fd);
    if (it != Shared().sockets.end())
        it->second.watched = false;
}

void RearmWatch(int fd)
{
    auto it = Shared().sockets.find(fd);
    if (it == Shared().sockets.end() || !it->second.watched)
        return;
    it->second.watch.armed = true;
    fake_net::detail::PostIfWaiting(fd);
}

bool IsWatched(int fd)
{
    return fake_net::IsWatched(fd);
}

} // namespace platform::net
