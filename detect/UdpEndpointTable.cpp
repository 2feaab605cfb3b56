#include "detect/UdpEndpointTable.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

bool g_started = false;
int g_lastError = 0;
std::unique_ptr<UdpEndpoint> g_slots[UdpEndpointTable::kMaxEndpoints];

constexpr DWORD kBroadcastAddress = 0xFFFFFFFFu;

sockaddr_in Ipv4(DWORD networkAddress, USHORT hostPort)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(hostPort);
    address.sin_addr.s_addr = networkAddress;
    return address;
}

int BindToAddress(SOCKET s, DWORD networkAddress)
{
    sockaddr_in local = Ipv4(networkAddress, 0);
    return bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local);
}

int AllowBroadcast(SOCKET s)
{
    int on = 1;
    return setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
}

bool IsDetectionMessage(UINT message)
{
    return message == WM_DETECT_NOTIFY || message == WM_SET_NOTIFY;
}

} // namespace

int UdpEndpointTable::Startup()
{
    if (g_started)
        return 1;
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) {
        g_lastError = WSAGetLastError();
        return 0;
    }
    g_started = true;
    return 1;
}

UdpEndpoint* UdpEndpointTable::Check(int number)
{
    if (!g_started) {
        g_lastError = UDP_ERR_NOT_STARTED;
        return nullptr;
    }
    if (number < 1 || number > kMaxEndpoints || !g_slots[number - 1]) {
        g_lastError = UDP_ERR_BAD_ENDPOINT;
        return nullptr;
    }
    return g_slots[number - 1].get();
}

int UdpEndpointTable::FailOpen(int slot, int code)
{
    g_lastError = code;
    g_slots[slot].reset();
    return 0;
}

int UdpEndpointTable::Open(HWND ownerWindow, UINT notifyMessage)
{
    if (!g_started) {
        g_lastError = UDP_ERR_NOT_STARTED;
        return 0;
    }
    int slot = 0;
    while (slot < kMaxEndpoints && g_slots[slot])
        ++slot;
    if (slot == kMaxEndpoints) {
        g_lastError = UDP_ERR_TABLE_FULL;
        return 0;
    }
    UdpEndpoint* endpoint = new (std::nothrow) UdpEndpoint();
    if (!endpoint) {
        g_lastError = UDP_ERR_NO_MEMORY;
        return 0;
    }
    g_slots[slot].reset(endpoint);

    SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s == INVALID_SOCKET)
        return FailOpen(slot, WSAGetLastError());
    if (AllowBroadcast(s) == SOCKET_ERROR) {
        int error = WSAGetLastError();
        closesocket(s);
        return FailOpen(slot, error);
    }
    if (bindToInterfaces && nextInterface >= 0 && nextInterface < localAddressCount &&
        IsDetectionMessage(notifyMessage)) {
        if (BindToAddress(s, localAddresses[nextInterface]) == SOCKET_ERROR) {
            int error = WSAGetLastError();
            closesocket(s);
            return FailOpen(slot, error);
        }
        ++nextInterface;
    }
    if (WSAAsyncSelect(s, ownerWindow, notifyMessage, FD_READ) == SOCKET_ERROR) {
        int error = WSAGetLastError();
        closesocket(s);
        return FailOpen(slot, error);
    }
    endpoint->m_socket = s;
    endpoint->m_ownerWindow = ownerWindow;
    endpoint->m_notifyMessage = notifyMessage;
    endpoint->m_peerPort = DETECTION_PORT;
    return slot + 1;
}

int UdpEndpointTable::Reopen(HWND ownerWindow, UINT notifyMessage, int number)
{
    UdpEndpoint* old = Check(number);
    if (!old)
        return 0;
    DWORD peerAddress = old->m_peerAddress;
    USHORT peerPort = old->m_peerPort;
    int lastLength = old->m_lastDatagramLength;
    BYTE lastDatagram[DISCOVERY_PACKET_SIZE];
    std::memcpy(lastDatagram, old->m_lastDatagram, sizeof lastDatagram);

    Close(number);
    int reopened = Open(ownerWindow, notifyMessage);
    if (reopened == 0)
        return 0;
    UdpEndpoint* endpoint = g_slots[reopened - 1].get();
    endpoint->m_peerAddress = peerAddress;
    endpoint->m_peerPort = peerPort;
    endpoint->m_lastDatagramLength = lastLength;
    std::memcpy(endpoint->m_lastDatagram, lastDatagram, sizeof lastDatagram);
    return reopened;
}

int UdpEndpointTable::Close(int number)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    closesocket(endpoint->m_socket);
    g_slots[number - 1].reset();
    return 1;
}

int UdpEndpointTable::SetPeer(int number, DWORD peerAddress)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    endpoint->m_peerAddress = peerAddress;
    if (peerAddress == kBroadcastAddress && !bindToInterfaces)
        Rebind(number);
    return 1;
}

bool UdpEndpointTable::Rebind(int number)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return false;
    closesocket(endpoint->m_socket);
    endpoint->m_socket = socket(AF_INET, SOCK_DGRAM, 0);
    SOCKET s = endpoint->m_socket;
    if (s == INVALID_SOCKET)
        return false;
    bool known = foundInterface >= 0 && foundInterface < localAddressCount;
    DWORD local = known ? localAddresses[foundInterface] : INADDR_ANY;
    if (AllowBroadcast(s) == SOCKET_ERROR || BindToAddress(s, local) == SOCKET_ERROR ||
        WSAAsyncSelect(s, endpoint->m_ownerWindow, endpoint->m_notifyMessage, FD_READ) == SOCKET_ERROR) {
        closesocket(s);
        endpoint->m_socket = INVALID_SOCKET;
        return false;
    }
    return true;
}

int UdpEndpointTable::SendPacket(int number, WORD opcode, WORD sequence, DiscoveryPacket& packet)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    int length = WriteRequestHeader(packet, opcode, sequence);
    if (length == 0)
        return 0; // opcode outside 0..3: nothing is sent
    int sent = SendRaw(number, packet.bytes, length);
    if (sent == 0)
        return 0; // SendRaw recorded the sockets error
    endpoint->m_lastDatagramLength = sent;
    std::memcpy(endpoint->m_lastDatagram, packet.bytes, sizeof endpoint->m_lastDatagram);
    return 1;
}

int UdpEndpointTable::SendRaw(int number, const BYTE* bytes, int length)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    sockaddr_in peer = Ipv4(endpoint->m_peerAddress, endpoint->m_peerPort);
    int sent = sendto(endpoint->m_socket, reinterpret_cast<const char*>(bytes), length, 0,
                      reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    if (sent == SOCKET_ERROR) {
        endpoint->m_lastError = WSAGetLastError();
        return 0;
    }
    return sent;
}

int UdpEndpointTable::Resend(int number)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    // Before any send there is nothing to repeat; an empty datagram would go
    // out instead.
    if (endpoint->m_lastDatagramLength <= 0)
        return 0;
    return SendRaw(number, endpoint->m_lastDatagram, endpoint->m_lastDatagramLength) != 0 ? 1 : 0;
}

int UdpEndpointTable::SendCopy(int number, DWORD address)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint || endpoint->m_lastDatagramLength <= 0)
        return 0;
    sockaddr_in to = Ipv4(address, endpoint->m_peerPort);
    int sent = sendto(endpoint->m_socket, reinterpret_cast<const char*>(endpoint->m_lastDatagram),
                      endpoint->m_lastDatagramLength, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent == SOCKET_ERROR) {
        endpoint->m_lastError = WSAGetLastError();
        return 0;
    }
    return 1;
}

int UdpEndpointTable::GetLocalAddress(int number, DWORD& address)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    sockaddr_in local{};
    int length = sizeof local;
    if (getsockname(endpoint->m_socket, reinterpret_cast<sockaddr*>(&local), &length) == SOCKET_ERROR)
        return 0;
    address = local.sin_addr.s_addr;
    return 1;
}

int UdpEndpointTable::Receive(int number, BYTE* buffer, int size)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    sockaddr_in from{};
    int fromLength = sizeof from;
    int got = recvfrom(endpoint->m_socket, reinterpret_cast<char*>(buffer), size, 0,
                       reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got == SOCKET_ERROR || got == 0) {
        endpoint->m_lastError = WSAGetLastError();
        return 0;
    }
    endpoint->m_lastSender = from.sin_addr.s_addr;
    return got;
}

int UdpEndpointTable::ReceivePacket(int number, DiscoveryPacket& packet)
{
    if (!Check(number))
        return 0;
    int length = Receive(number, packet.bytes, DISCOVERY_PACKET_SIZE);
    if (length <= 0 || length > DISCOVERY_PACKET_SIZE)
        return 0; // a failed read leaves the packet as it was
    packet.ClearBeyond(length);
    return length;
}

int UdpEndpointTable::GetLastSender(int number, DWORD& address)
{
    UdpEndpoint* endpoint = Check(number);
    if (!endpoint)
        return 0;
    address = endpoint->m_lastSender;
    return 1;
}

void UdpEndpointTable::ListLocalAddresses(DWORD* list, int& count)
{
    if (!list)
        return;
    char hostName[kHostNameBufferSize];
    if (gethostname(hostName, sizeof hostName) == SOCKET_ERROR)
        return;
    hostent* host = gethostbyname(hostName);
    if (!host)
        return;
    int copied = 0;
    for (char** entry = host->h_addr_list; entry && *entry && copied < kMaxLocalAddresses; ++entry)
        std::memcpy(&list[copied++], *entry, sizeof(DWORD));
    count = copied;
}

void UdpEndpointTable::SwapBytes32(DWORD& value)
{
    value = ((value & 0x000000FFu) << 24) | ((value & 0x0000FF00u) << 8) | ((value & 0x00FF0000u) >> 8) |
            ((value & 0xFF000000u) >> 24);
}

int UdpEndpointTable::LastError()
{
    return g_lastError;
}

int UdpEndpointTable::EndpointLastError(int number)
{
    const UdpEndpoint* endpoint = Endpoint(number);
    return endpoint ? endpoint->m_lastError : 0;
}

const UdpEndpoint* UdpEndpointTable::Endpoint(int number)
{
    if (number < 1 || number > kMaxEndpoints)
        return nullptr;
    return g_slots[number - 1].get();
}

void UdpEndpointTable::ResetForTesting()
{
    for (auto& slot : g_slots) {
        if (slot)
            closesocket(slot->m_socket);
        slot.reset();
    }
    g_started = false;
    g_lastError = 0;
    bindToInterfaces = true;
    std::memset(localAddresses, 0, sizeof localAddresses);
    localAddressCount = 0;
    nextInterface = 0;
    foundInterface = 0;
}
