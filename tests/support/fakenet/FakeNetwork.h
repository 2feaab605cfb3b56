// The operating system's side of the sockets library simulated in memory:
// datagram sockets that bind, send and receive without any network, and read
// notifications that the test hands to the windows itself, one at a time, the
// way the message loop would. It replaces platform/net/PosixSockets.cpp and
// platform/netnotify/ReadNotifier.cpp: link the object library fwu_fake_network
// into a test, and its definitions are taken before the platform library's,
// so the sockets library and the program's datagram layer above it run
// unchanged. Nothing here touches a real socket, so tests using it need no lab.
//
// Addresses and ports are in network byte order throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fake_net {

// Sockets the fake hands out have descriptor numbers from here on, far from
// the process's real descriptors.
constexpr int kFirstDescriptor = 4000;

// The byte a read leaves in the caller's buffer behind the datagram. A real
// read leaves those bytes alone; this one spoils them on purpose, so that a
// caller that judges a datagram by bytes it did not carry gets caught.
constexpr std::uint8_t kBeyondDatagramByte = 0xEE;

struct Datagram {
    std::uint32_t address = 0; // the sender (incoming) or the destination (outgoing)
    std::uint16_t port = 0;
    std::vector<std::uint8_t> bytes;
};

struct SentDatagram {
    int fd;
    std::uint32_t localAddress; // what the socket was bound to when it sent
    Datagram datagram;
};

// One call of the read function: the datagram taken (empty when none), and
// the length or -1 when the read failed.
struct ReadRecord {
    int fd;
    long result;
    std::vector<std::uint8_t> bytes;
    std::uint32_t sender = 0;
};

// Forgets every socket, datagram, read and pending notification; the
// interface list goes back to two links, 198.51.100.2 and 203.0.113.2.
void Reset();
void SetInterfaceAddresses(const std::vector<std::uint32_t>& addresses);

// Sockets open now, oldest first.
std::vector<int> OpenSockets();
bool IsOpen(int fd);
std::uint32_t BoundAddress(int fd);
bool IsWatched(int fd);

// Queues a datagram for the socket; a watched socket that is armed gets a
// notification pending. False when fd is no open socket.
bool Deliver(int fd, const Datagram& datagram);

// The message of the oldest pending notification, 0 when none is pending.
unsigned NextPendingMessage();
// Hands the oldest pending notification to its window (SendMessageA); false
// when none is pending.
bool DispatchOne();
// Dispatches until nothing is pending; returns how many were handed on.
int DispatchAll();

const std::vector<SentDatagram>& Sent();
const std::vector<ReadRecord>& Reads();

} // namespace fake_net
