// The system calls of the sockets library, answered from memory.
#include "platform/net/PosixSockets.h"
#include "platform/win32/WinsockErrors.h"
#include "tests/support/fakenet/FakeNetworkState.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fake_net {
namespace detail {

State& Shared()
{
    static State state;
    return state;
}

namespace {

std::vector<std::uint32_t> DefaultInterfaces()
{
    return {htonl(0xC6336402u), htonl(0xCB007102u)}; // 198.51.100.2, 203.0.113.2
}

bool IsLocalAddress(std::uint32_t address)
{
    if (address == 0 || (ntohl(address) >> 24) == 127)
        return true;
    const auto& list = Shared().interfaces;
    return std::find(list.begin(), list.end(), address) != list.end();
}

} // namespace
} // namespace detail

using detail::Shared;

void Reset()
{
    detail::State& state = Shared();
    state = detail::State{};
    state.interfaces = detail::DefaultInterfaces();
}

void SetInterfaceAddresses(const std::vector<std::uint32_t>& addresses)
{
    Shared().interfaces = addresses;
}

std::vector<int> OpenSockets()
{
    std::vector<int> fds;
    for (const auto& [fd, socket] : Shared().sockets)
        fds.push_back(fd);
    return fds; // descriptors only grow, so this is the order of opening
}

bool IsOpen(int fd)
{
    return Shared().sockets.count(fd) != 0;
}

std::uint32_t BoundAddress(int fd)
{
    auto it = Shared().sockets.find(fd);
    return it == Shared().sockets.end() ? 0 : it->second.localAddress;
}

bool IsWatched(int fd)
{
    auto it = Shared().sockets.find(fd);
    return it != Shared().sockets.end() && it->second.watched;
}

bool Deliver(int fd, const Datagram& datagram)
{
    auto it = Shared().sockets.find(fd);
    if (it == Shared().sockets.end() || it->second.stream)
        return false;
    it->second.queue.push_back(datagram);
    detail::PostIfWaiting(fd);
    return true;
}

const std::vector<SentDatagram>& Sent()
{
    return Shared().sent;
}

const std::vector<ReadRecord>& Reads()
{
    return Shared().reads;
}

} // namespace fake_net

namespace platform::net {

using fake_net::detail::Shared;
using fake_net::detail::Socket;

namespace {

Socket* Find(int fd, int& error)
{
    auto it = Shared().sockets.find(fd);
    if (it == Shared().sockets.end()) {
        error = WSAENOTSOCK;
        return nullptr;
    }
    return &it->second;
}

std::uint16_t NextPort()
{
    return htons(Shared().nextPort++);
}

} // namespace

int OpenSocket(SocketKind kind, int& error)
{
    (void)error;
    int fd = Shared().nextDescriptor++;
    Socket socket;
    socket.stream = kind == SocketKind::Stream;
    Shared().sockets.emplace(fd, std::move(socket));
    return fd;
}

bool CloseSocket(int fd, int& error)
{
    if (!Find(fd, error))
        return false;
    Shared().sockets.erase(fd);
    auto& pending = Shared().pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [fd](const auto& p) { return p.fd == fd; }),
                  pending.end());
    return true;
}

bool SetOption(int fd, SocketOption option, int value, int& error)
{
    Socket* socket = Find(fd, error);
    if (!socket)
        return false;
    if (option == SocketOption::Broadcast)
        socket->broadcast = value != 0;
    socket->options[static_cast<int>(option)] = value;
    return true;
}

bool GetOption(int fd, SocketOption option, int& value, int& error)
{
    Socket* socket = Find(fd, error);
    if (!socket)
        return false;
    if (option == SocketOption::Type) {
        value = socket->stream ? 1 : 2; // the library's SOCK_STREAM and SOCK_DGRAM
        return true;
    }
    auto it = socket->options.find(static_cast<int>(option));
    value = it == socket->options.end() ? 0 : it->second;
    return true;
}

bool Bind(int fd, const Endpoint& local, int& error)
{
    Socket* socket = Find(fd, error);
    if (!socket)
        return false;
    if (socket->localPort != 0) {
        error = WSAEINVAL;
        return false;
    }
    if (!fake_net::detail::IsLocalAddress(local.address)) {
        error = WSAEADDRNOTAVAIL;
        return false;
    }
    socket->localAddress = local.address;
    socket->localPort = local.port != 0 ? local.port : NextPort();
    return true;
}

bool LocalEndpoint(int fd, Endpoint& local, int& error)
{
    Socket* socket = Find(fd, error);
    if (!socket)
        return false;
    local.address = socket->localAddress;
    local.port = socket->localPort;
    return true;
}

bool SetNonBlocking(int fd, int& error)
{
    return Find(fd, error) != nullptr;
}

long SendTo(int fd, const void* bytes, std::size_t length, const Endpoint& to, int& error)
{
    Socket* socket = Find(fd, error);
    if (!socket)
        return -1;
    if (to.address == 0xFFFFFFFFu && !socket->broadcast) {
        error = WSAEACCES;
        return -1;
    }
    if (length > 65507) {
        error = WSAEMSGSIZE;
        return -1;
    }
    if (socket->localPort == 0)
        socket->localPort = NextPort(); // a send binds an unbound socket, as the system does
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    fake_net::SentDatagram sent{fd, socket->localAddress, {to.address, to.port, {first, first + length}}};
    Shared().sent.push_back(std::move(sent));
    return static_cast<long>(length);
}

long ReceiveFrom(int fd, void* buffer, std::size_t capacity, bool peek, Endpoint& from, int& error)
{
    Socket* socket = Find(fd, error);
    if (!socket)
        return -1;
    auto& reads = Shared().reads;
    if (socket->queue.empty()) {
        error = WSAEWOULDBLOCK;
        reads.push_back({fd, -1, {}});
        return -1;
    }
    fake_net::Datagram datagram = socket->queue.front();
    if (!peek)
        socket->queue.pop_front();
    if (datagram.bytes.size() > capacity) {
        error = WSAEMSGSIZE; // consumed unless peeking, the buffer untouched
        reads.push_back({fd, -1, std::move(datagram.bytes)});
        return -1;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (!datagram.bytes.empty())
        std::memcpy(out, datagram.bytes.data(), datagram.bytes.size());
    std::memset(out + datagram.bytes.size(), fake_net::kBeyondDatagramByte, capacity - datagram.bytes.size());
    from.address = datagram.address;
    from.port = datagram.port;
    long length = static_cast<long>(datagram.bytes.size());
    reads.push_back({fd, length, std::move(datagram.bytes), datagram.address});
    return length;
}

std::vector<std::uint32_t> InterfaceAddresses()
{
    return Shared().interfaces;
}

bool HostName(std::string& name, int& error)
{
    (void)error;
    name = "fake-host";
    return true;
}

bool ParseDottedAddress(const char* text, std::uint32_t& address)
{
    in_addr parsed{};
    if (!text || inet_aton(text, &parsed) == 0)
        return false;
    address = parsed.s_addr;
    return true;
}

int ErrorFromErrno(int errnoValue)
{
    switch (errnoValue) {
    case EWOULDBLOCK: return WSAEWOULDBLOCK;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EACCES: return WSAEACCES;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    default: return WSAEINVAL;
    }
}

} // namespace platform::net
