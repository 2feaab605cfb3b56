// socket, closesocket, options, bind, sendto, recvfrom, ioctlsocket and
// WSAPoll: argument checks in the library's terms, the work done by
// PosixSockets. The read notifications to windows are above, in netnotify.
#include "platform/net/LibraryState.h"
#include "platform/net/PosixSockets.h"
#include "platform/net/ReadWatchHooks.h"
#include "platform/win32/winsock.h"

#include <cstring>
#include <vector>

using namespace platform::net;

namespace {

bool ReadEndpoint(const sockaddr* address, int length, Endpoint& endpoint, int& error)
{
    if (!address || length < static_cast<int>(sizeof(sockaddr_in))) {
        error = WSAEFAULT;
        return false;
    }
    sockaddr_in in;
    std::memcpy(&in, address, sizeof in);
    if (in.sin_family != AF_INET) {
        error = WSAEAFNOSUPPORT;
        return false;
    }
    endpoint.address = in.sin_addr.s_addr;
    endpoint.port = in.sin_port;
    return true;
}

// Fills a caller's address buffer; false when the buffer is too small.
bool WriteEndpoint(const Endpoint& endpoint, sockaddr* address, int* length)
{
    if (!address || !length)
        return true; // the caller does not want it
    if (*length < static_cast<int>(sizeof(sockaddr_in)))
        return false;
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_port = endpoint.port;
    in.sin_addr.s_addr = endpoint.address;
    std::memcpy(address, &in, sizeof in);
    *length = sizeof in;
    return true;
}

bool OptionOf(int level, int option, SocketOption& mapped)
{
    if (level != SOL_SOCKET)
        return false;
    switch (option) {
    case SO_BROADCAST: mapped = SocketOption::Broadcast; return true;
    case SO_REUSEADDR: mapped = SocketOption::ReuseAddress; return true;
    case SO_SNDBUF: mapped = SocketOption::SendBuffer; return true;
    case SO_RCVBUF: mapped = SocketOption::ReceiveBuffer; return true;
    case SO_TYPE: mapped = SocketOption::Type; return true;
    default: return false;
    }
}

// A socket that was never bound (explicitly or by a send) has nothing to
// read; the original refuses the read instead of waiting forever.
bool IsBound(int fd)
{
    Endpoint local;
    int error = 0;
    return LocalEndpoint(fd, local, error) && local.port != 0;
}

} // namespace

SOCKET socket(int family, int type, int protocol)
{
    if (!LibraryStarted()) {
        Refuse(WSANOTINITIALISED);
        return INVALID_SOCKET;
    }
    if (family != AF_INET) {
        Refuse(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    SocketKind kind;
    if (type == SOCK_DGRAM && (protocol == 0 || protocol == IPPROTO_UDP))
        kind = SocketKind::Datagram;
    else if (type == SOCK_STREAM && (protocol == 0 || protocol == IPPROTO_TCP))
        kind = SocketKind::Stream;
    else {
        Refuse(type == SOCK_DGRAM || type == SOCK_STREAM ? WSAEPROTONOSUPPORT : WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    int error = 0;
    int fd = OpenSocket(kind, error);
    if (fd < 0) {
        Refuse(error);
        return INVALID_SOCKET;
    }
    AdoptSocket(fd);
    return static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    // Silence the notifier before the descriptor number can be reused.
    StopReadWatch(fd);
    ForgetSocket(fd);
    int error = 0;
    if (!CloseSocket(fd, error))
        return Refuse(error);
    return 0;
}

int setsockopt(SOCKET s, int level, int option, const char* value, int valueLength)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    SocketOption mapped;
    if (!OptionOf(level, option, mapped) || mapped == SocketOption::Type)
        return Refuse(level == SOL_SOCKET ? WSAENOPROTOOPT : WSAEINVAL);
    if (!value || valueLength < 1)
        return Refuse(WSAEFAULT);
    int number = 0;
    if (valueLength >= static_cast<int>(sizeof(int)))
        std::memcpy(&number, value, sizeof number);
    else
        number = static_cast<unsigned char>(value[0]); // a one-byte BOOL
    int error = 0;
    if (!SetOption(fd, mapped, number, error))
        return Refuse(error);
    return 0;
}

int getsockopt(SOCKET s, int level, int option, char* value, int* valueLength)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    SocketOption mapped;
    if (!OptionOf(level, option, mapped))
        return Refuse(level == SOL_SOCKET ? WSAENOPROTOOPT : WSAEINVAL);
    if (!value || !valueLength || *valueLength < static_cast<int>(sizeof(int)))
        return Refuse(WSAEFAULT);
    int number = 0, error = 0;
    if (!GetOption(fd, mapped, number, error))
        return Refuse(error);
    std::memcpy(value, &number, sizeof number);
    *valueLength = sizeof number;
    return 0;
}

int bind(SOCKET s, const sockaddr* address, int addressLength)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    Endpoint local;
    int error = 0;
    if (!ReadEndpoint(address, addressLength, local, error) || !Bind(fd, local, error))
        return Refuse(error);
    return 0;
}

int getsockname(SOCKET s, sockaddr* address, int* addressLength)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    if (!address || !addressLength)
        return Refuse(WSAEFAULT);
    Endpoint local;
    int error = 0;
    if (!LocalEndpoint(fd, local, error))
        return Refuse(error);
    if (local.port == 0 && local.address == 0)
        return Refuse(WSAEINVAL); // not bound yet
    if (!WriteEndpoint(local, address, addressLength))
        return Refuse(WSAEFAULT);
    return 0;
}

int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    if (length < 0 || (length > 0 && !buffer))
        return Refuse(WSAEFAULT);
    if (flags != 0)
        return Refuse(WSAEOPNOTSUPP);
    if (!to)
        return Refuse(WSAEDESTADDRREQ);
    Endpoint destination;
    int error = 0;
    if (!ReadEndpoint(to, toLength, destination, error))
        return Refuse(error);
    long sent = SendTo(fd, buffer, static_cast<std::size_t>(length), destination, error);
    if (sent < 0)
        return Refuse(error);
    return static_cast<int>(sent);
}

int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    if (length < 0 || (length > 0 && !buffer))
        return Refuse(WSAEFAULT);
    if (flags & ~MSG_PEEK)
        return Refuse(WSAEOPNOTSUPP);
    if (from && (!fromLength || *fromLength < static_cast<int>(sizeof(sockaddr_in))))
        return Refuse(WSAEFAULT);
    if (!IsBound(fd))
        return Refuse(WSAEINVAL);
    bool peek = (flags & MSG_PEEK) != 0;
    Endpoint sender;
    int error = 0;
    long got = ReceiveFrom(fd, buffer, static_cast<std::size_t>(length), peek, sender, error);
    // Every read attempt re-arms the notification, as the original re-enables
    // FD_READ on each recvfrom; a datagram still waiting posts again.
    RearmReadWatch(fd);
    if (got < 0)
        return Refuse(error);
    WriteEndpoint(sender, from, fromLength);
    return static_cast<int>(got);
}

int ioctlsocket(SOCKET s, long command, ULONG* argument)
{
    int fd;
    if (!CheckSocket(s, fd))
        return SOCKET_ERROR;
    if (command != FIONBIO)
        return Refuse(WSAEINVAL);
    if (!argument)
        return Refuse(WSAEFAULT);
    int error = 0;
    if (!SetBlocking(fd, *argument == 0, error))
        return Refuse(error);
    return 0;
}

int WSAPoll(WSAPOLLFD* sockets, ULONG count, int timeoutMs)
{
    if (!LibraryStarted())
        return Refuse(WSANOTINITIALISED);
    if (count > 0 && !sockets)
        return Refuse(WSAEFAULT);
    std::vector<int> fds(count);
    for (ULONG i = 0; i < count; ++i) {
        sockets[i].revents = 0;
        if (sockets[i].events & ~POLLRDNORM)
            return Refuse(WSAEINVAL);
        if (!CheckSocket(sockets[i].fd, fds[i]))
            return SOCKET_ERROR;
    }
    std::vector<bool> readable(count, false);
    int error = 0;
    int ready = WaitReadable(fds, timeoutMs, readable, error);
    if (ready < 0)
        return Refuse(error);
    for (ULONG i = 0; i < count; ++i) {
        if (readable[i] && (sockets[i].events & POLLRDNORM))
            sockets[i].revents = POLLRDNORM;
    }
    return ready;
}
