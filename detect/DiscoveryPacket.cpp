#include "detect/DiscoveryPacket.h"

#include <cstring>

WORD ReadLittleEndian16(const BYTE* at)
{
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

void WriteLittleEndian16(BYTE* at, WORD value)
{
    at[0] = static_cast<BYTE>(value & 0xFF);
    at[1] = static_cast<BYTE>(value >> 8);
}

void DiscoveryPacket::Clear()
{
    std::memset(bytes, 0, sizeof bytes);
}

void DiscoveryPacket::ClearBeyond(int length)
{
    if (length >= DISCOVERY_PACKET_SIZE)
        return;
    int from = length > 0 ? length : 0;
    std::memset(bytes + from, 0, sizeof bytes - from);
}

WORD RequestBodyLength(WORD opcode)
{
    return opcode == OP_SET ? static_cast<WORD>(DEVICE_RECORD_SIZE) : 0;
}

int WriteRequestHeader(DiscoveryPacket& packet, WORD opcode, WORD sequence)
{
    if (opcode > OP_LAST_SENDABLE)
        return 0;
    WORD bodyLength = RequestBodyLength(opcode);
    packet.setOpcode(opcode);
    packet.setStatus(0);
    packet.setSequence(sequence);
    packet.setBodyLength(bodyLength);
    return DISCOVERY_HEADER_SIZE + bodyLength;
}
