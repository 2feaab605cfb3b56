// One open endpoint of the UDP endpoint table.
#pragma once

#include "detect/DiscoveryPacket.h"
#include "detect/InterfaceCursor.h"
#include "detect/ReadReadiness.h"
#include "platform/win32/winsock.h"

struct UdpEndpoint {
    SOCKET m_socket;
    DWORD m_peerAddress;  // network byte order; destination of every send
    DWORD m_lastSender;   // network byte order; source of the last datagram read
    USHORT m_peerPort;    // host byte order
    ReadReadiness* m_readiness; // told when a datagram waits
    InterfaceCursor* m_interfaces; // the opener's, when the endpoint is bound; null otherwise
    UINT m_notifyMessage;
    // The whole packet buffer of the last successful SendPacket, and how many
    // of its bytes went on the wire, for Resend.
    BYTE m_lastDatagram[DISCOVERY_PACKET_SIZE];
    int m_lastDatagramLength;
    int m_lastError;      // last failed send or receive on this endpoint
};
