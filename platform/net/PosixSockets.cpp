/*
 * Wraps the system's socket calls for the library above. Failed socket calls give their reason as
 * a Winsock code in the error argument, translated from errno by ErrorFromErrno; recording it for
 * the program is left to the caller. Addresses and ports stay in network byte order throughout and
 * are copied without swapping. InterfaceAddresses gathers what the system lists and leaves
 * selection and order to RankInterfaceAddresses.
 */
#include "platform/net/PosixSockets.h"

#include "platform/net/InterfaceList.h"
#include "platform/win32/WinsockErrors.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace platform::net {

namespace {

// Returns false so that a call can end in "|| Fail(error)". It must come straight after the failed
// call, before another one changes errno.
bool Fail(int& error)
{
    error = ErrorFromErrno(errno);
    return false;
}

sockaddr_in ToSockaddr(const Endpoint& endpoint)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = endpoint.port;
    address.sin_addr.s_addr = endpoint.address;
    return address;
}

// For a value outside the list, name stays unset and the callers answer WSAENOPROTOOPT without
// asking the system.
bool OptionName(SocketOption option, int& name)
{
    switch (option) {
    case SocketOption::Broadcast: name = SO_BROADCAST; return true;
    case SocketOption::ReuseAddress: name = SO_REUSEADDR; return true;
    case SocketOption::SendBuffer: name = SO_SNDBUF; return true;
    case SocketOption::ReceiveBuffer: name = SO_RCVBUF; return true;
    case SocketOption::Type: name = SO_TYPE; return true;
    }
    return false;
}

} // namespace

int ErrorFromErrno(int e)
{
    switch (e) {
    case EINTR: return WSAEINTR;
    // A closed descriptor is reported like one that is not a socket.
    case EBADF: return WSAENOTSOCK;
    case EACCES:
    case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE:
    case ENFILE: return WSAEMFILE;
#if EAGAIN != EWOULDBLOCK
    // Compiled only where the two values differ: on Linux they are equal, and a repeated case
    // label is an error.
    case EAGAIN:
#endif
    case EWOULDBLOCK: return WSAEWOULDBLOCK;
    case EINPROGRESS: return WSAEINPROGRESS;
    case EALREADY: return WSAEALREADY;
    case ENOTSOCK: return WSAENOTSOCK;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    case ECONNRESET: return WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    // Codes without a counterpart above end up here, so a failure still carries an error.
    default: return WSAEINVAL;
    }
}

int OpenSocket(SocketKind kind, int& error)
{
    int type = kind == SocketKind::Datagram ? SOCK_DGRAM : SOCK_STREAM;
    // Close-on-exec is set in the same call, leaving no gap in which another thread's fork and
    // exec could pass the descriptor on.
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
    if (fd < 0)
        Fail(error);
    return fd;
}

// An interrupted close counts as success. It must not be repeated, because the number may already
// belong to a descriptor opened by another thread.
bool CloseSocket(int fd, int& error)
{
    // The descriptor is released even when close reports an error.
    return ::close(fd) == 0 || errno == EINTR || Fail(error);
}

bool SetOption(int fd, SocketOption option, int value, int& error)
{
    int name = 0;
    if (!OptionName(option, name)) {
        error = WSAENOPROTOOPT;
        return false;
    }
    return ::setsockopt(fd, SOL_SOCKET, name, &value, sizeof value) == 0 || Fail(error);
}

bool GetOption(int fd, SocketOption option, int& value, int& error)
{
    int name = 0;
    if (!OptionName(option, name)) {
        error = WSAENOPROTOOPT;
        return false;
    }
    socklen_t length = sizeof value;
    if (::getsockopt(fd, SOL_SOCKET, name, &value, &length) != 0)
        return Fail(error);
    // The system's type numbers are translated to the library's, and the two switches are reduced
    // to 0 or 1. Buffer sizes pass as the kernel reports them, which on Linux is twice the size
    // that was set.
    if (option == SocketOption::Type)
        value = value == SOCK_DGRAM ? 2 : 1; // the library's SOCK_DGRAM, SOCK_STREAM
    else if (option == SocketOption::Broadcast || option == SocketOption::ReuseAddress)
        value = value != 0;
    return true;
}

bool Bind(int fd, const Endpoint& local, int& error)
{
    sockaddr_in address = ToSockaddr(local);
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || Fail(error);
}

// After a bind to port 0 this tells which port the system chose.
bool LocalEndpoint(int fd, Endpoint& local, int& error)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return Fail(error);
    local.address = address.sin_addr.s_addr;
    local.port = address.sin_port;
    return true;
}

bool SetNonBlocking(int fd, int& error)
{
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return Fail(error);
    // Adds the bit to the flags just read, so the others survive.
    return ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0 || Fail(error);
}

long SendTo(int fd, const void* bytes, std::size_t length, const Endpoint& to, int& error)
{
    // A socket bound to one interface's address sends limited broadcasts out
    // of that interface: the kernel picks the device that owns the source
    // address, which is what the original library does.
    sockaddr_in address = ToSockaddr(to);
    ssize_t sent;
    do {
        // MSG_NOSIGNAL turns a send on a broken stream into an error return instead of a SIGPIPE,
        // which would end the process by default.
        sent = ::sendto(fd, bytes, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0)
        Fail(error);
    return sent;
}

// Receives in two steps, a look at the size and then the real read. With peek the datagram stays
// queued in either outcome. The sender is filled in only on success.
long ReceiveFrom(int fd, void* buffer, std::size_t capacity, bool peek, Endpoint& from, int& error)
{
    // Learn the datagram's real size first, so an oversized one is refused
    // before a byte of it reaches the caller's buffer.
    ssize_t size;
    do {
        // MSG_TRUNC makes the call return the full length although no buffer is given, and
        // MSG_PEEK keeps the datagram queued. This is the step where a blocking socket waits.
        size = ::recv(fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
    } while (size < 0 && errno == EINTR);
    if (size < 0) {
        Fail(error);
        return -1;
    }
    // A 1500-byte datagram with a capacity of 512 ends here, the buffer untouched.
    if (static_cast<std::size_t>(size) > capacity) {
        // Reading a single byte takes the whole datagram off the queue; otherwise the next call
        // would meet the same one again.
        if (!peek) {
            char discard;
            ::recv(fd, &discard, sizeof discard, MSG_DONTWAIT);
        }
        error = WSAEMSGSIZE;
        return -1;
    }
    sockaddr_in address{};
    socklen_t addressLength = sizeof address;
    ssize_t got;
    do {
        // MSG_DONTWAIT, because another reader may have taken the datagram since the look: the
        // call then fails with WSAEWOULDBLOCK instead of waiting a second time.
        got = ::recvfrom(fd, buffer, capacity, (peek ? MSG_PEEK : 0) | MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&address), &addressLength);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        Fail(error);
        return -1;
    }
    from.address = address.sin_addr.s_addr;
    from.port = address.sin_port;
    return got;
}

std::vector<std::uint32_t> InterfaceAddresses()
{
    std::vector<InterfaceAddress> found;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs also lists interfaces without an address, whose ifa_addr is null, and other
        // address families.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET || !entry->ifa_name)
            continue;
        InterfaceAddress a;
        // A labelled address ("eth0:1") belongs to its device; routes name the device.
        a.device = entry->ifa_name;
        // For "eth0:1" find gives 4, leaving "eth0"; without a colon it gives npos and the name
        // stays whole.
        a.device = a.device.substr(0, a.device.find(':'));
        a.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        a.up = entry->ifa_flags & IFF_UP;
        a.running = entry->ifa_flags & IFF_RUNNING;
        a.broadcast = entry->ifa_flags & IFF_BROADCAST;
        a.loopback = entry->ifa_flags & IFF_LOOPBACK;
        a.pointToPoint = entry->ifa_flags & IFF_POINTOPOINT;
        found.push_back(std::move(a));
    }
    ::freeifaddrs(list);
    // Works on copies only, so the system's list can be freed before this.
    return RankInterfaceAddresses(found, SystemDefaultRoutes());
}

bool HostName(std::string& name, int& error)
{
    char buffer[HOST_NAME_MAX + 1] = {};
    // The last byte is kept out of the call and stays zero, so the text is terminated even if the
    // system cuts the name without a NUL.
    if (::gethostname(buffer, sizeof buffer - 1) != 0)
        return Fail(error);
    name = buffer;
    return true;
}

bool ParseDottedAddress(const char* text, std::uint32_t& address)
{
    in_addr parsed{};
    // inet_aton returns 0 for text it cannot read. It also takes short forms: "127.1" means
    // 127.0.0.1. The address is set only on success.
    if (!text || ::inet_aton(text, &parsed) == 0)
        return false;
    address = parsed.s_addr;
    return true;
}

} // namespace platform::net
