// The sockets library stand-in over loopback: start-up, errors in the
// library's numbers, datagrams, oversized datagrams, socket identity and the
// read notifications posted to a window.
#include "platform/testing/Testing.h"
#include "platform/win32/winsock.h"
#include "tests/detect/NotifyWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using detect_test::NotifyWindow;

namespace {

// Runs socket calls against real loopback traffic. The fixture starts the library before each test
// and afterwards closes the sockets still on its list; its helpers create, bind and send, which
// leaves the test bodies to receive and compare. The last error is shared state, so
// WSAGetLastError has to be read straight after the call it describes. Two tables feed
// parameterised tests, one with bad-argument calls and one with address texts. The notification
// tests tie a socket to a window and count the messages that reach it, while the start-up tests
// avoid the fixture because they call WSAStartup and WSACleanup themselves.
constexpr UINT kNotify = WM_USER + 100;

class Winsock : public testing::Test {
protected:
    void SetUp() override
    {
        WSADATA data;
        // A fatal failure here makes googletest skip the test body, but TearDown still runs.
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    }
    void TearDown() override
    {
        // Sockets are closed before WSACleanup, because closesocket fails once the library is shut
        // down. A test that closes a socket itself must take it off this list, or it would be
        // closed a second time here.
        for (SOCKET s : m_sockets)
            closesocket(s);
        WSACleanup();
    }

    // Uses EXPECT because ASSERT macros cannot be used in a function that returns a value. On
    // failure INVALID_SOCKET is therefore still listed and returned, and the caller's next call
    // fails as well.
    SOCKET Datagram()
    {
        SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        EXPECT_NE(s, INVALID_SOCKET) << WSAGetLastError();
        m_sockets.push_back(s);
        return s;
    }

    // A socket bound to 127.0.0.1 on a free port; its address in `where`.
    SOCKET BoundLoopback(sockaddr_in& where)
    {
        SOCKET s = Datagram();
        // The zeroed sin_port lets bind pick a free port, so tests do not compete for a fixed one;
        // getsockname then reads back the port that was given.
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = inet_addr("127.0.0.1");
        EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << WSAGetLastError();
        // Goes in as the room available and comes back as the size written, so it has to be set
        // before the call.
        int length = sizeof where;
        EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&where), &length), 0);
        return s;
    }

    // An ASSERT failure leaves only this helper, and the calling test carries on. An empty string
    // is valid input: it sends a datagram of no bytes and expects 0 back.
    static void SendBytes(SOCKET from, const sockaddr_in& to, const std::string& bytes)
    {
        ASSERT_EQ(sendto(from, bytes.data(), static_cast<int>(bytes.size()), 0,
                         reinterpret_cast<const sockaddr*>(&to), sizeof to),
                  static_cast<int>(bytes.size()))
            << WSAGetLastError();
    }

    std::vector<SOCKET> m_sockets;
};

TEST(WinsockStartup, GrantsVersionOneOneAndRefusesWhatItCannotServe)
{
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    // MAKEWORD puts the major version in the low byte and the minor in the high byte, so 1.1 reads
    // 0x0101 and the highest version on offer, 2.2, reads 0x0202.
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_EQ(data.wHighVersion, 0x0202);
    // Major 0, minor 9: a version below 1.0, which is refused by return value. WSAStartup returns
    // its error directly, so WSAGetLastError is not consulted here.
    EXPECT_EQ(WSAStartup(MAKEWORD(0, 9), &data), WSAVERNOTSUPPORTED);
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 1), nullptr), WSAEFAULT);
    // One start-up succeeded above, and this one cleanup matches it.
    EXPECT_EQ(WSACleanup(), 0);
}

TEST(WinsockStartup, EverythingFailsWithNotInitialisedBeforeStartup)
{
    // Undo any start-up left by other tests of this process.
    while (WSACleanup() == 0) {
    }
    // The loop ended on a WSACleanup that failed, and this is the error that call left behind.
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    EXPECT_EQ(socket(AF_INET, SOCK_DGRAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    char name[100];
    EXPECT_EQ(gethostname(name, sizeof name), SOCKET_ERROR);
    EXPECT_EQ(gethostbyname(name), nullptr);
    // The missing start-up is reported ahead of any complaint about the handle, so the error is
    // WSANOTINITIALISED and not WSAENOTSOCK.
    EXPECT_EQ(closesocket(3), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
}

TEST_F(Winsock, DatagramRoundTripReportsSenderAddressAndPort)
{
    sockaddr_in receiverAddress{}, senderAddress{};
    SOCKET receiver = BoundLoopback(receiverAddress);
    // The sender is bound too, so that its port is known beforehand and can be compared with the
    // one recvfrom reports.
    SOCKET sender = BoundLoopback(senderAddress);
    SendBytes(sender, receiverAddress, "hello");

    char buffer[32] = {};
    sockaddr_in from{};
    int fromLength = sizeof from;
    ASSERT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(from.sin_family, AF_INET);
    EXPECT_STREQ(inet_ntoa(from.sin_addr), "127.0.0.1");
    // Both ports are in network byte order, so they compare without ntohs.
    EXPECT_EQ(from.sin_port, senderAddress.sin_port);
    EXPECT_EQ(fromLength, static_cast<int>(sizeof(sockaddr_in)));
}

TEST_F(Winsock, OversizedDatagramFailsWithMessageSizeAndIsDroppedUntouched)
{
    sockaddr_in receiverAddress{}, senderAddress{};
    SOCKET receiver = BoundLoopback(receiverAddress);
    SOCKET sender = BoundLoopback(senderAddress);
    // One byte more than the 477-byte buffer below, the smallest size that must be refused. The
    // second datagram is queued behind it to show that the failed read also removed the first.
    SendBytes(sender, receiverAddress, std::string(478, 'L'));
    SendBytes(sender, receiverAddress, "next");

    char buffer[477];
    // The filler differs from the payload's 'L', so even one byte copied by the refused read would
    // show up in the comparison.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEMSGSIZE);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(477, '#')) << "a refused datagram leaked in";

    // The oversized one is gone; the next datagram comes whole.
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(buffer, 4), "next");
}

TEST_F(Winsock, DatagramOfExactlyTheBufferSizeIsRead)
{
    sockaddr_in receiverAddress{}, senderAddress{};
    SOCKET receiver = BoundLoopback(receiverAddress);
    SOCKET sender = BoundLoopback(senderAddress);
    // The other side of the limit: 477 bytes into a 477-byte buffer fit exactly and are no error.
    SendBytes(sender, receiverAddress, std::string(477, 'E'));
    SendBytes(sender, receiverAddress, std::string());

    char buffer[477];
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), 477);
    // For datagrams a result of 0 is a successful read of an empty message, not the end of a
    // connection, so callers have to tell it apart from SOCKET_ERROR.
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), 0) << "empty datagram";
}

TEST_F(Winsock, ReadingAnUnboundSocketIsRefused)
{
    // Never bound, so it has no port at which anything could arrive; the read must fail at once
    // instead of waiting.
    SOCKET s = Datagram();
    char buffer[8];
    EXPECT_EQ(recvfrom(s, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
}

TEST_F(Winsock, OnlyTheLibrarysOwnSocketsAreAccepted)
{
    SOCKET s = Datagram();
    // This test closes the socket itself, so the list is emptied to keep TearDown from closing it
    // again.
    m_sockets.clear();
    ASSERT_EQ(closesocket(s), 0);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR) << "closed twice";
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    // Descriptor 0 is standard input, not a socket of the library's: it must
    // be refused, not closed.
    EXPECT_EQ(closesocket(0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(closesocket(INVALID_SOCKET), SOCKET_ERROR);
    char buffer[4];
    // Reads follow the same rule as closing: a descriptor the library did not hand out is refused
    // before any data is touched.
    EXPECT_EQ(recvfrom(static_cast<SOCKET>(0), buffer, 4, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

// One bad call together with the error number it must leave behind.
struct ArgumentCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever a
    // row needs besides the socket it builds itself.
    int (*call)(SOCKET s);
    int error;
};

class WinsockArguments : public Winsock, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(WinsockArguments, BadArgumentsFailWithTheLibrarysError)
{
    // Each row gets a fresh socket that is not bound, so no row depends on what another one did.
    SOCKET s = Datagram();
    EXPECT_EQ(GetParam().call(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), GetParam().error);
}

// Leaves the port at 0; rows that need a destination port set it themselves.
sockaddr_in Loopback(short family = AF_INET)
{
    sockaddr_in address{};
    address.sin_family = family;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    return address;
}

const ArgumentCase kArgumentCases[] = {
    {"bind_other_family",
     [](SOCKET s) {
         // Address and length are good here, which leaves the family as the only reason to refuse.
         sockaddr_in a = Loopback(23);
         return bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
     },
     WSAEAFNOSUPPORT},
    {"bind_short_address",
     [](SOCKET s) {
         sockaddr_in a = Loopback();
         // Claims 8 bytes where a sockaddr_in takes 16, so the length has to be checked before the
         // structure is used.
         return bind(s, reinterpret_cast<sockaddr*>(&a), 8);
     },
     WSAEFAULT},
    {"bind_foreign_address",
     [](SOCKET s) {
         sockaddr_in a = Loopback();
         // Lies in a block reserved for documentation, so no local interface is expected to own
         // it.
         a.sin_addr.s_addr = inet_addr("203.0.113.200");
         return bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
     },
     WSAEADDRNOTAVAIL},
    {"unknown_option",
     [](SOCKET s) {
         int on = 1;
         return setsockopt(s, SOL_SOCKET, 0x7777, reinterpret_cast<char*>(&on), sizeof on);
     },
     WSAENOPROTOOPT},
    {"option_without_value", [](SOCKET s) { return setsockopt(s, SOL_SOCKET, SO_BROADCAST, nullptr, 4); },
     WSAEFAULT},
    {"sendto_without_address", [](SOCKET s) { return sendto(s, "x", 1, 0, nullptr, 0); }, WSAEDESTADDRREQ},
    {"sendto_short_address",
     [](SOCKET s) {
         sockaddr_in a = Loopback();
         // Four bytes cover only the family and the port, not the IP address.
         return sendto(s, "x", 1, 0, reinterpret_cast<sockaddr*>(&a), 4);
     },
     WSAEFAULT},
    {"sendto_negative_length",
     [](SOCKET s) {
         sockaddr_in a = Loopback();
         // A usable port keeps the destination valid, so the negative length is what gets refused.
         a.sin_port = htons(9);
         return sendto(s, "x", -1, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
     },
     WSAEFAULT},
    {"sendto_too_big_for_udp",
     [](SOCKET s) {
         // An IPv4 UDP datagram carries at most 65,507 bytes of data (65,535 less 20 for the IP
         // header and 8 for the UDP header), so 70,000 can never be sent.
         static std::string huge(70000, 'h');
         sockaddr_in a = Loopback();
         a.sin_port = htons(9);
         return sendto(s, huge.data(), static_cast<int>(huge.size()), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
     },
     WSAEMSGSIZE},
    {"recvfrom_short_sender_buffer",
     [](SOCKET s) {
         char buffer[4];
         sockaddr_in from{};
         // Too small for a sockaddr_in. The socket is unbound as well, yet WSAEFAULT is expected
         // and not the WSAEINVAL of an unbound read, so the length is judged first.
         int length = 4;
         return recvfrom(s, buffer, 4, 0, reinterpret_cast<sockaddr*>(&from), &length);
     },
     WSAEFAULT},
    {"select_other_events", [](SOCKET s) { return WSAAsyncSelect(s, nullptr, kNotify, FD_READ | FD_WRITE); },
     WSAEINVAL},
    {"select_no_window", [](SOCKET s) { return WSAAsyncSelect(s, nullptr, kNotify, FD_READ); }, WSAEINVAL},
};

// The row names become part of the test names, so they have to be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, WinsockArguments, testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Winsock, BroadcastOptionReadsBackAsSet)
{
    SOCKET s = Datagram();
    // Starting at -1 shows that the 0 expected below was really written by getsockopt.
    int value = -1, length = sizeof value;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, 0);
    int on = 1;
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&on), sizeof on), 0);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&value), &length), 0);
    EXPECT_EQ(value, 1);
}

// ---- Byte order and addresses ----------------------------------------------------------

TEST(WinsockByteOrder, NetworkOrderIsBigEndian)
{
    // 916 is 0x0394 (3 * 256 + 148), so the bytes in memory must be 0x03 and then 0x94 whatever
    // the machine's own order.
    u_short port = htons(916);
    const BYTE* p = reinterpret_cast<const BYTE*>(&port);
    EXPECT_EQ(p[0], 0x03);
    EXPECT_EQ(p[1], 0x94);
    EXPECT_EQ(ntohs(port), 916);
    // The bytes C6, 33, 64 and 01 are 198, 51, 100 and 1 in decimal.
    ULONG address = htonl(0xC6336401u);
    const BYTE* a = reinterpret_cast<const BYTE*>(&address);
    EXPECT_EQ(std::vector<BYTE>(a, a + 4), (std::vector<BYTE>{198, 51, 100, 1}));
    EXPECT_EQ(ntohl(address), 0xC6336401u);
}

struct DottedCase {
    const char* text;
    std::vector<BYTE> bytes; // empty: INADDR_NONE
};

class DottedText : public testing::TestWithParam<DottedCase> {};

TEST_P(DottedText, ParsesToNetworkOrderOrNone)
{
    unsigned long address = inet_addr(GetParam().text);
    // The broadcast text parses to the same all-ones value as INADDR_NONE, so the result alone
    // cannot tell it from a failure. Its row lists four 255s and takes the path below.
    if (GetParam().bytes.empty()) {
        EXPECT_EQ(address, INADDR_NONE);
        return;
    }
    // unsigned long is eight bytes on some platforms, so the value is narrowed before its bytes
    // are examined.
    ULONG value = static_cast<ULONG>(address);
    const BYTE* b = reinterpret_cast<const BYTE*>(&value);
    EXPECT_EQ(std::vector<BYTE>(b, b + 4), GetParam().bytes);
    in_addr in{};
    in.s_addr = value;
    // The longest text, four groups of three digits with three dots, takes 15 characters plus the
    // terminator.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%u.%u.%u.%u", GetParam().bytes[0], GetParam().bytes[1],
                  GetParam().bytes[2], GetParam().bytes[3]);
    EXPECT_STREQ(inet_ntoa(in), expected);
}

// With fewer than four parts the last one fills all the remaining bytes: 113 as a third part
// becomes 0, 113, and the 1 after 0x7f becomes 0, 0, 1. A part may be hexadecimal, so 0x7f gives
// 127.
const DottedCase kDottedCases[] = {
    {"198.51.100.1", {198, 51, 100, 1}},
    {"255.255.255.255", {255, 255, 255, 255}},
    {"0.0.0.0", {0, 0, 0, 0}},
    {"203.0.113", {203, 0, 0, 113}}, // the classic three-part form
    {"0x7f.1", {127, 0, 0, 1}},
    {"256.1.1.1", {}},
    {"1.2.3.4.5", {}},
    {"", {}},
    {"router", {}},
};

// No name generator here, since dotted texts are not valid test names; googletest numbers the rows
// instead.
INSTANTIATE_TEST_SUITE_P(Texts, DottedText, testing::ValuesIn(kDottedCases));

TEST_F(Winsock, HostEntryOfAnAddressTextIsThatAddressAndOtherNamesAreNotLookedUp)
{
    // The entry belongs to the library and a later lookup may overwrite it, so it is read
    // completely before the next gethostbyname.
    hostent* literal = gethostbyname("198.51.100.7");
    ASSERT_NE(literal, nullptr);
    ASSERT_NE(literal->h_addr_list[0], nullptr);
    EXPECT_EQ(literal->h_addr_list[1], nullptr);
    // List entries are four raw bytes in network order, not text, and a null pointer ends the
    // list.
    EXPECT_EQ(std::vector<BYTE>(literal->h_addr_list[0], literal->h_addr_list[0] + 4),
              (std::vector<BYTE>{198, 51, 100, 7}));
    EXPECT_EQ(literal->h_length, 4);

    EXPECT_EQ(gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
}

TEST_F(Winsock, HostNameFitsOrFailsWithFault)
{
    char name[100];
    ASSERT_EQ(gethostname(name, sizeof name), 0);
    EXPECT_GT(std::strlen(name), 0u);
    EXPECT_NE(gethostbyname(name), nullptr) << "own name must resolve to the interface list";
    // Room for the terminator alone, and the name was just shown not to be empty, so it cannot
    // fit.
    char tiny[1];
    EXPECT_EQ(gethostname(tiny, sizeof tiny), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

// ---- Read notifications -----------------------------------------------------------------

TEST_F(Winsock, OneNotificationPerArrivalReArmedByTheNextRead)
{
    NotifyWindow window;
    sockaddr_in receiverAddress{}, senderAddress{};
    SOCKET receiver = BoundLoopback(receiverAddress);
    SOCKET sender = BoundLoopback(senderAddress);
    ASSERT_EQ(WSAAsyncSelect(receiver, window.Handle(), kNotify, FD_READ), 0);

    // Both are sent before anything is read, so the second datagram arrives while the first
    // notification is still unanswered.
    SendBytes(sender, receiverAddress, "one");
    SendBytes(sender, receiverAddress, "two");
    ASSERT_TRUE(window.WaitFor(kNotify, 1));
    NotifyWindow::Settle();
    ASSERT_EQ(window.Count(kNotify), 1) << "no second message before a read";
    auto first = window.Received().front();
    // wParam carries the socket; lParam holds the event in its low word and the error in its high
    // word.
    EXPECT_EQ(first.wParam, receiver);
    EXPECT_EQ(WSAGETSELECTEVENT(first.lParam), FD_READ);
    EXPECT_EQ(WSAGETSELECTERROR(first.lParam), 0);

    char buffer[16];
    ASSERT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), 3);
    ASSERT_TRUE(window.WaitFor(kNotify, 2)) << "the read re-arms while a datagram is still waiting";
    ASSERT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), 3);
    NotifyWindow::Settle();
    EXPECT_EQ(window.Count(kNotify), 2) << "nothing left to announce";

    // Selected sockets do not block: an empty queue is an error at once.
    EXPECT_EQ(recvfrom(receiver, buffer, sizeof buffer, 0, nullptr, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    SendBytes(sender, receiverAddress, "three");
    EXPECT_TRUE(window.WaitFor(kNotify, 3)) << "a failed read re-arms too";
}

TEST_F(Winsock, ClosingASocketStopsItsNotifications)
{
    NotifyWindow window;
    sockaddr_in receiverAddress{}, senderAddress{};
    SOCKET receiver = BoundLoopback(receiverAddress);
    SOCKET sender = BoundLoopback(senderAddress);
    ASSERT_EQ(WSAAsyncSelect(receiver, window.Handle(), kNotify, FD_READ), 0);
    // Sent while the selection is still active, with no wait before the close, so it is the close
    // that must keep the message from being counted.
    SendBytes(sender, receiverAddress, "late");
    // The receiver was created first and so stands at the front; it leaves the list because the
    // test closes it itself.
    m_sockets.erase(m_sockets.begin());
    ASSERT_EQ(closesocket(receiver), 0);
    NotifyWindow::Settle();
    EXPECT_EQ(window.Count(kNotify), 0);
}

TEST_F(Winsock, CancelledSelectionPostsNothing)
{
    NotifyWindow window;
    sockaddr_in receiverAddress{}, senderAddress{};
    SOCKET receiver = BoundLoopback(receiverAddress);
    SOCKET sender = BoundLoopback(senderAddress);
    ASSERT_EQ(WSAAsyncSelect(receiver, window.Handle(), kNotify, FD_READ), 0);
    // An event mask of 0 cancels the selection made on the line above.
    ASSERT_EQ(WSAAsyncSelect(receiver, window.Handle(), kNotify, 0), 0);
    SendBytes(sender, receiverAddress, "quiet");
    NotifyWindow::Settle();
    EXPECT_EQ(window.Count(kNotify), 0);
}

TEST_F(Winsock, NotificationsArriveWhileAMessageBoxIsOpen)
{
    NotifyWindow window;
    sockaddr_in receiverAddress{}, senderAddress{};
    SOCKET receiver = BoundLoopback(receiverAddress);
    SOCKET sender = BoundLoopback(senderAddress);
    ASSERT_EQ(WSAAsyncSelect(receiver, window.Handle(), kNotify, FD_READ), 0);

    bool arrivedInsideBox = false;
    // Has to be scheduled before MessageBoxA, which does not return until the box is answered.
    // Capturing locals by reference works because they stay alive while the box is open.
    platform::testing::RunSoon([&] {
        SendBytes(sender, receiverAddress, "modal");
        arrivedInsideBox = window.WaitFor(kNotify, 1);
        // Answers the box from inside; without this MessageBoxA would never return and the test
        // would hang.
        for (HWND box : platform::testing::OpenMessageBoxes())
            SendMessageA(box, WM_COMMAND, IDOK, 0);
    });
    MessageBoxA(window.Handle(), "waiting for a datagram", "Warning", MB_OK | MB_ICONWARNING);
    EXPECT_TRUE(arrivedInsideBox);
}

} // namespace
