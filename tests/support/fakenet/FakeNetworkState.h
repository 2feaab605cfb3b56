// State shared by the two halves of the fake: the sockets and the notifier.
#pragma once

#include "tests/support/fakenet/FakeNetwork.h"

#include <cstdint>
#include <deque>
#include <map>

namespace fake_net::detail {

struct Watch {
    void* window = nullptr; // HWND, kept untyped so the sockets half needs no window headers
    unsigned message = 0;
    std::intptr_t selectReply = 0;
    bool armed = true;
};

struct Socket {
    bool stream = false;
    std::uint32_t localAddress = 0;
    std::uint16_t localPort = 0;
    bool broadcast = false;
    std::map<int, int> options;
    std::deque<Datagram> queue;
    bool watched = false;
    Watch watch;
};

struct Pending {
    int fd;
    Watch watch;
};

struct State {
    std::map<int, Socket> sockets;
    std::deque<Pending> pending;
    std::vector<std::uint32_t> interfaces;
    std::vector<SentDatagram> sent;
    std::vector<ReadRecord> reads;
    int nextDescriptor = kFirstDescriptor;
    std::uint16_t nextPort = 40000;
};

State& Shared();

// A watched, armed socket with a datagram waiting posts its notification.
void PostIfWaiting(int fd);

} // namespace fake_net::detail
