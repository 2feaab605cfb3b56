// The datagram of the router's detection service: an 8-byte header of four
// little-endian 16-bit fields and a body of up to 469 bytes. One buffer serves
// both the request a page sends and the reply it receives into.
#pragma once

#include "platform/win32/types.h"

constexpr USHORT DETECTION_PORT = 916;

constexpr WORD OP_DISCOVER = 0;
constexpr WORD OP_SET = 1;
// Opcodes 2 and 3 are accepted by the sender (with an empty body) but unused.
constexpr WORD OP_LAST_SENDABLE = 3;

constexpr int DISCOVERY_PACKET_SIZE = 477;
constexpr int DISCOVERY_HEADER_SIZE = 8;
constexpr int DEVICE_RECORD_SIZE = DISCOVERY_PACKET_SIZE - DISCOVERY_HEADER_SIZE; // 469

WORD ReadLittleEndian16(const BYTE* at);
void WriteLittleEndian16(BYTE* at, WORD value);

struct DiscoveryPacket {
    static constexpr int kOpcodeOffset = 0;
    static constexpr int kStatusOffset = 2;
    static constexpr int kSequenceOffset = 4;
    static constexpr int kBodyLengthOffset = 6;

    BYTE bytes[DISCOVERY_PACKET_SIZE];

    WORD opcode() const { return ReadLittleEndian16(bytes + kOpcodeOffset); }
    WORD status() const { return ReadLittleEndian16(bytes + kStatusOffset); }
    WORD sequence() const { return ReadLittleEndian16(bytes + kSequenceOffset); }
    WORD bodyLength() const { return ReadLittleEndian16(bytes + kBodyLengthOffset); }

    void setOpcode(WORD value) { WriteLittleEndian16(bytes + kOpcodeOffset, value); }
    void setStatus(WORD value) { WriteLittleEndian16(bytes + kStatusOffset, value); }
    void setSequence(WORD value) { WriteLittleEndian16(bytes + kSequenceOffset, value); }
    void setBodyLength(WORD value) { WriteLittleEndian16(bytes + kBodyLengthOffset, value); }

    BYTE* body() { return bytes + DISCOVERY_HEADER_SIZE; }
    const BYTE* body() const { return bytes + DISCOVERY_HEADER_SIZE; }

    void Clear();
    // After a datagram of `length` bytes landed at the start: zeroes every
    // byte it did not reach (all of them for a length of 0 or less).
    void ClearBeyond(int length);
};
static_assert(sizeof(DiscoveryPacket) == DISCOVERY_PACKET_SIZE, "the packet is sent as raw bytes");

// Body length the header announces for a request with this opcode: a whole
// device record for OP_SET, nothing otherwise.
WORD RequestBodyLength(WORD opcode);

// Writes the request header (opcode, status 0, sequence, body length) and
// returns how many bytes of the packet go on the wire: 8 plus the body length.
// An opcode above OP_LAST_SENDABLE leaves the packet untouched and returns 0.
int WriteRequestHeader(DiscoveryPacket& packet, WORD opcode, WORD sequence);
