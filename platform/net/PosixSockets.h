// The operating system's side of the sockets library: thin calls over POSIX
// sockets that speak in plain integers and report failures as the library's
// error numbers (platform/win32/WinsockErrors.h). Neither this header nor its
// callers see the system's socket headers, whose names clash with the
// library's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::net {

// An IPv4 address and port, both in network byte order.
struct Endpoint {
    std::uint32_t address = 0;
    std::uint16_t port = 0;
};

enum class SocketKind { Datagram, Stream };
enum class SocketOption { Broadcast, ReuseAddress, SendBuffer, ReceiveBuffer, Type };

// Each returns -1 (or false) and sets `error` on failure.
int OpenSocket(SocketKind kind, int& error);
bool CloseSocket(int fd, int& error);
bool SetOption(int fd, SocketOption option, int value, int& error);
bool GetOption(int fd, SocketOption option, int& value, int& error);
bool Bind(int fd, const Endpoint& local, int& error);
bool LocalEndpoint(int fd, Endpoint& local, int& error);
bool SetNonBlocking(int fd, int& error);
// In PosixPoll.cpp, which tests that replace this file keep.
bool SetBlocking(int fd, bool blocking, int& error);
// Waits up to timeoutMs (-1: no limit) for any of fds to have a datagram (or
// an error) waiting; marks those in readable. The count ready, 0 after the
// time, -1 with the error.
int WaitReadable(const std::vector<int>& fds, int timeoutMs, std::vector<bool>& readable, int& error);
// Sends one datagram; returns the byte count.
long SendTo(int fd, const void* bytes, std::size_t length, const Endpoint& to, int& error);
// Reads one datagram of at most `capacity` bytes. A longer one is consumed
// (unless peeking) and fails with WSAEMSGSIZE, leaving `buffer` untouched.
long ReceiveFrom(int fd, void* buffer, std::size_t capacity, bool peek, Endpoint& from, int& error);

// The IPv4 addresses that count as the computer's network interfaces, in
// their order of preference (platform/net/InterfaceList.h), read afresh.
std::vector<std::uint32_t> InterfaceAddresses();
bool HostName(std::string& name, int& error);
// Dotted text in any of the classic forms to a network order address.
bool ParseDottedAddress(const char* text, std::uint32_t& address);

// The library's number for a POSIX errno value.
int ErrorFromErrno(int errnoValue);

} // namespace platform::net
