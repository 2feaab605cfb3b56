// The datagram layer under device detection: up to 16 numbered UDP endpoints
// (1..16) that can broadcast and that post a window message to their owner
// when a datagram is waiting, plus the computer's interface addresses so that
// detection endpoints can be bound to one interface after another.
//
// Process-wide and used from the user-interface thread only. Operations never
// throw and never show anything: they return 0 (false) on failure and record
// a code, UDP_ERR_* or a positive sockets error, either table-wide or on the
// endpoint.
#pragma once

#include "detect/DetectionMessages.h"
#include "detect/UdpEndpoint.h"

#define UDP_ERR_NOT_STARTED (-100)  // the sockets library was not started
#define UDP_ERR_BAD_ENDPOINT (-102) // number outside 1..16, or the slot is empty
#define UDP_ERR_TABLE_FULL (-103)   // an open found no empty slot
#define UDP_ERR_NO_MEMORY (-104)    // an open could not create the record

class UdpEndpointTable {
public:
    static constexpr int kMaxEndpoints = 16;
    static constexpr int kMaxLocalAddresses = 11;
    static constexpr int kHostNameBufferSize = 100;

    // Starts the sockets library (version 1.1) once; 1 when it is started.
    static int Startup();

    // Lowest free endpoint number, or 0. Detection endpoints (WM_DETECT_NOTIFY,
    // WM_SET_NOTIFY) are bound to localAddresses[nextInterface] while
    // bindToInterfaces is on and addresses are left, which advances
    // nextInterface.
    static int Open(HWND ownerWindow, UINT notifyMessage);
    // Closes `number` and opens a new endpoint (bound as Open binds) that
    // keeps its peer, port and last datagram; the new number, or 0.
    static int Reopen(HWND ownerWindow, UINT notifyMessage, int number);
    static int Close(int number);
    // Sets the destination; a broadcast peer re-creates the socket on the
    // interface the router answered on while bindToInterfaces is off.
    static int SetPeer(int number, DWORD peerAddress);
    // Writes the header of `packet` (opcode 0..3) and sends its first
    // 8 + body length bytes; remembers the packet for Resend.
    static int SendPacket(int number, WORD opcode, WORD sequence, DiscoveryPacket& packet);
    static int SendRaw(int number, const BYTE* bytes, int length);
    // Sends the last datagram again, same bytes, from the endpoint's socket.
    static int Resend(int number);
    // Sends the last datagram, same bytes, from the endpoint's socket to
    // `address` (network order) at the peer's port; the peer stays as it was.
    static int SendCopy(int number, DWORD address);
    // The local address the endpoint's socket is bound to (network order); 0
    // while it is bound to any address.
    static int GetLocalAddress(int number, DWORD& address);
    // Reads one datagram into the packet and returns its length, 0 when none
    // was read. The packet's bytes beyond the datagram are zeroed, so nothing
    // of the request or of an earlier datagram passes for part of this one.
    static int ReceivePacket(int number, DiscoveryPacket& packet);
    static int Receive(int number, BYTE* buffer, int size);
    static int GetLastSender(int number, DWORD& address);
    // The computer's interface addresses (network order), at most 11, as the
    // sockets library lists the local host: links that could reach a router,
    // the one holding the default route first; list and count stay as they
    // were when the host cannot be asked.
    static void ListLocalAddresses(DWORD* list, int& count);
    static void SwapBytes32(DWORD& value);
    // New socket for `number` on localAddresses[foundInterface] (any address
    // when that is no valid entry), same owner and message; peer, port and
    // last datagram kept. Used by SetPeer.
    static bool Rebind(int number);

    // Driven by the detection procedure.
    static inline bool bindToInterfaces = true;
    static inline DWORD localAddresses[kMaxLocalAddresses] = {};
    static inline int localAddressCount = 0;
    static inline int nextInterface = 0;
    static inline int foundInterface = 0;

    // Recorded codes, for tests and diagnostics (the program only tests
    // results for zero).
    static int LastError();
    // The endpoint's last send or receive error; 0 for an empty slot.
    static int EndpointLastError(int number);
    static const UdpEndpoint* Endpoint(int number);
    // Closes every endpoint and returns the table to its initial state, the
    // started flag included (the sockets library itself stays started).
    static void ResetForTesting();

private:
    static UdpEndpoint* Check(int number);
    static int FailOpen(int slot, int code);
};
