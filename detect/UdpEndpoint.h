// One open endpoint of the UDP endpoint table.
#pragma once

#include "detect/DiscoveryPacket.h"
#include "platform/win32/winsock.h"

struct UdpEndpoint {
    SOCKET m_socket;
    DWORD m_peerAddress;  // network byte order; destination of every send
    DWORD m_lastSender;   // network byte order; source of the last datagram read
    USHORT m_peerPort;    // host byte order
    HWND m_ownerWindow;   // receives the read notifications
    UINT m_notifyMessage;
    // The whole packet buffer of the last successful SendPacket, and how many
    // of its bytes went on the wire, for Resend.
    BYTE m_lastDatagram[DISCOVERY_PACKET_SIZE];
    int m_lastDatagramLength;
    int m_lastError;      // last failed send or receive on this endpoint
};
