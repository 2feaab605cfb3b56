// Windows Sockets, as far as the program uses it: datagram sockets with
// broadcast, binding, sendto/recvfrom, byte-order helpers, dotted addresses,
// the local host's addresses, waiting for datagrams (WSAPoll) and read
// notifications posted to a window (WSAAsyncSelect). Implemented over POSIX
// sockets in platform/net/ (the notifications in platform/netnotify/); see
// platform/net/README.md for where it differs from the original library.
//
// Do not include together with the system's socket headers: the names are
// the same, the layouts and constants are the original library's.
#pragma once

#include "platform/win32/WinsockErrors.h"
#include "platform/win32/types.h"

// The C library declares u_char, u_short and u_int with these same types, and
// u_long with 64 bits; the library's 32-bit unsigned long is spelled ULONG
// here so both can be seen at once.
using u_char = unsigned char;
using u_short = unsigned short;
using u_int = unsigned int;

using SOCKET = UINT_PTR;
#define INVALID_SOCKET (static_cast<SOCKET>(~static_cast<UINT_PTR>(0)))
#define SOCKET_ERROR (-1)

constexpr WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }

// ---- Start-up ----------------------------------------------------------------------
#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
struct WSADATA {
    WORD wVersion;
    WORD wHighVersion;
    char szDescription[WSADESCRIPTION_LEN + 1];
    char szSystemStatus[WSASYS_STATUS_LEN + 1];
    unsigned short iMaxSockets;
    unsigned short iMaxUdpDg;
    char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;

// Returns 0 or the error number (also left for WSAGetLastError). Versions
// 1.0 up to 2.2 are granted; the library reports 2.2 as its highest.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
// The calling thread's last sockets error; the same value as GetLastError.
int WSAGetLastError();

// ---- Addresses ---------------------------------------------------------------------
#define AF_UNSPEC 0
#define AF_INET 2
#define PF_INET AF_INET
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define IPPROTO_IP 0
#define IPPROTO_TCP 6
#define IPPROTO_UDP 17

#define INADDR_ANY static_cast<ULONG>(0x00000000)
#define INADDR_LOOPBACK 0x7f000001
#define INADDR_BROADCAST static_cast<ULONG>(0xffffffff)
#define INADDR_NONE 0xffffffff

struct in_addr {
    union {
        struct {
            u_char s_b1, s_b2, s_b3, s_b4;
        } S_un_b;
        struct {
            u_short s_w1, s_w2;
        } S_un_w;
        ULONG S_addr;
    } S_un;
};
#define s_addr S_un.S_addr

struct sockaddr {
    u_short sa_family;
    char sa_data[14];
};

struct sockaddr_in {
    short sin_family;
    u_short sin_port;         // network byte order
    struct in_addr sin_addr;  // network byte order
    char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16, "the library's address layout");

using SOCKADDR = sockaddr;
using PSOCKADDR = sockaddr*;
using LPSOCKADDR = sockaddr*;
using SOCKADDR_IN = sockaddr_in;
using PSOCKADDR_IN = sockaddr_in*;
using LPSOCKADDR_IN = sockaddr_in*;
using IN_ADDR = in_addr;

struct hostent {
    char* h_name;
    char** h_aliases;
    short h_addrtype;
    short h_length;
    char** h_addr_list; // null-terminated list of 4-byte addresses, network order
};
#define h_addr h_addr_list[0]
using HOSTENT = hostent;
using LPHOSTENT = hostent*;

u_short htons(u_short value);
u_short ntohs(u_short value);
ULONG htonl(ULONG value);
ULONG ntohl(ULONG value);
// Dotted text ("a.b.c.d", also the shorter and octal/hex forms) to a network
// order address; INADDR_NONE when the text is no address.
unsigned long inet_addr(const char* text);
// Network order address to dotted text, in a buffer of the calling thread
// that the next call overwrites.
char* inet_ntoa(struct in_addr address);

// The C library declares a gethostname of its own, which a size_t length
// (sizeof buffer) would pick over this one; the name is therefore routed to
// the library's function after the C library's declaration has been seen.
#include <unistd.h>
#define gethostname WinsockGetHostName
int gethostname(char* name, int nameLength);
// For the local host's own name (or an empty name): the IPv4 addresses of the
// computer's interfaces that are up, loopback excluded, in the order the
// system lists them. A dotted address text gives that address. Other names
// are not looked up (WSAHOST_NOT_FOUND): the program never needs a resolver.
// The entry belongs to the calling thread and is overwritten by its next call.
struct hostent* gethostbyname(const char* name);

// ---- Sockets -----------------------------------------------------------------------
#define SOL_SOCKET 0xffff
#define SO_REUSEADDR 0x0004
#define SO_BROADCAST 0x0020
#define SO_SNDBUF 0x1001
#define SO_RCVBUF 0x1002
#define SO_TYPE 0x1008

#define MSG_PEEK 0x2

SOCKET socket(int family, int type, int protocol);
int closesocket(SOCKET s);
int setsockopt(SOCKET s, int level, int option, const char* value, int valueLength);
int getsockopt(SOCKET s, int level, int option, char* value, int* valueLength);
int bind(SOCKET s, const struct sockaddr* address, int addressLength);
int getsockname(SOCKET s, struct sockaddr* address, int* addressLength);
int sendto(SOCKET s, const char* buffer, int length, int flags, const struct sockaddr* to, int toLength);
// One datagram. A datagram longer than length fails with WSAEMSGSIZE and is
// dropped; the buffer is left as it was.
int recvfrom(SOCKET s, char* buffer, int length, int flags, struct sockaddr* from, int* fromLength);

// ---- Blocking mode and waiting without a window ------------------------------------
// ioctlsocket with FIONBIO: *argument non-zero makes the socket non-blocking.
#define FIONBIO 0x8004667EL
int ioctlsocket(SOCKET s, long command, ULONG* argument);

// WSAPoll: waits up to timeoutMs (-1 without limit) until a datagram waits on
// one of the sockets asked with POLLRDNORM; those get POLLRDNORM in revents.
// Answers how many are ready, 0 after the time, SOCKET_ERROR on failure.
#define POLLRDNORM 0x0100
struct WSAPOLLFD {
    SOCKET fd;
    SHORT events;
    SHORT revents;
};
int WSAPoll(WSAPOLLFD* sockets, ULONG count, INT timeoutMs);

// ---- Read notifications -------------------------------------------------------------
#define FD_READ 0x01
#define FD_WRITE 0x02
#define FD_OOB 0x04
#define FD_ACCEPT 0x08
#define FD_CONNECT 0x10
#define FD_CLOSE 0x20

#define WSAMAKESELECTREPLY(event, error) MAKELONG(static_cast<WORD>(event), static_cast<WORD>(error))
#define WSAGETSELECTEVENT(lParam) LOWORD(lParam)
#define WSAGETSELECTERROR(lParam) HIWORD(lParam)

// Makes the socket non-blocking and, for FD_READ, posts `message` to `window`
// (wParam the socket, lParam WSAMAKESELECTREPLY(FD_READ, 0)) when a datagram
// is waiting. One message per arrival: the next is armed by the next recvfrom.
// Messages are posted on the user-interface thread and arrive inside modal
// loops and message boxes too. events 0 cancels; only FD_READ is supported
// (other bits fail with WSAEINVAL). closesocket stops the messages.
int WSAAsyncSelect(SOCKET s, HWND window, UINT message, long events);
