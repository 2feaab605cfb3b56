// Helpers for writing detection datagrams as byte lists in tests.
#pragma once

#include "detect/DiscoveryPacket.h"

#include <cstring>
#include <vector>

namespace detect_test {

using Bytes = std::vector<BYTE>;

// What the receiver does with a datagram: it lands at the start of the page's
// buffer and the rest of the buffer is zeroed; returns the length read.
inline int Receive(DiscoveryPacket& buffer, const Bytes& datagram)
{
    std::memcpy(buffer.bytes, datagram.data(), datagram.size());
    buffer.ClearBeyond(static_cast<int>(datagram.size()));
    return static_cast<int>(datagram.size());
}

// A full 477-byte reply with the given header and record kind.
inline Bytes Reply(WORD opcode, WORD status, WORD sequence, WORD recordKind)
{
    Bytes bytes(DISCOVERY_PACKET_SIZE, 0);
    auto put16 = [&](int at, WORD v) {
        bytes[at] = static_cast<BYTE>(v & 0xFF);
        bytes[at + 1] = static_cast<BYTE>(v >> 8);
    };
    put16(0, opcode);
    put16(2, status);
    put16(4, sequence);
    put16(6, 469);
    put16(8, recordKind);
    return bytes;
}

} // namespace detect_test
