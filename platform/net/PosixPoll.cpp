// Waiting for datagrams without windows (WSAPoll) and the blocking mode
// (ioctlsocket FIONBIO), over poll and fcntl.
#include "platform/net/PosixSockets.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>

namespace platform::net {

bool SetBlocking(int fd, bool blocking, int& error)
{
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        error = ErrorFromErrno(errno);
        return false;
    }
    // Changes this one bit and writes the other flags back as they were read, since F_SETFL
    // replaces the whole set.
    int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (::fcntl(fd, F_SETFL, wanted) != 0) {
        error = ErrorFromErrno(errno);
        return false;
    }
    return true;
}

int WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& readable, int& error)
{
    std::vector<pollfd> polled(fds.size());
    for (std::size_t i = 0; i < fds.size(); ++i)
        polled[i] = {fds[i], POLLIN, 0};
    int ready;
    do {
        // Any negative timeout becomes -1, which waits without limit; 0 only looks and returns at
        // once.
        ready = ::poll(polled.data(), polled.size(), timeoutMs < 0 ? -1 : timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        error = ErrorFromErrno(errno);
        return -1;
    }
    // Resized here to match fds index by index; after a failed poll the caller's vector is left as
    // it was.
    readable.assign(fds.size(), false);
    // An error or hang-up counts as readable too, because a receive call will then return at once
    // and report it.
    for (std::size_t i = 0; i < fds.size(); ++i)
        readable[i] = (polled[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0;
    return ready;
}

} // namespace platform::net
