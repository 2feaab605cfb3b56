// The endpoint table's limits, codes and bookkeeping, without sending
// anything off this machine: endpoints opened for other messages are never
// bound, and the only datagrams go to loopback.
#include "tests/detect/TableFixture.h"

#include <cstring>
#include <functional>

using detect_test::TableTest;

namespace {

constexpr UINT kOtherMessage = WM_USER + 5;

struct OperationCase {
    const char* name;
    std::function<int()> call;
};

class TableBeforeStartup : public TableTest, public testing::WithParamInterface<OperationCase> {};

TEST_P(TableBeforeStartup, EveryOperationFailsWithNotStarted)
{
    EXPECT_EQ(GetParam().call(), 0);
    EXPECT_EQ(UdpEndpointTable::LastError(), UDP_ERR_NOT_STARTED);
}

// Readiness without a window to post to: the watch fails.
detect_test::WindowReadiness g_noWindow;
DiscoveryPacket g_packet;
BYTE g_bytes[8];
DWORD g_address;

const OperationCase kOperations[] = {
    {"open", [] { return UdpEndpointTable::Open(g_noWindow, WM_DETECT_NOTIFY); }},
    {"reopen", [] { return UdpEndpointTable::Reopen(g_noWindow, WM_DETECT_NOTIFY, 1); }},
    {"close", [] { return UdpEndpointTable::Close(1); }},
    {"set_peer", [] { return UdpEndpointTable::SetPeer(1, 0xFFFFFFFFu); }},
    {"send_packet", [] { return UdpEndpointTable::SendPacket(1, OP_DISCOVER, 1000, g_packet); }},
    {"send_raw", [] { return UdpEndpointTable::SendRaw(1, g_bytes, 8); }},
    {"resend", [] { return UdpEndpointTable::Resend(1); }},
    {"receive_packet", [] { return UdpEndpointTable::ReceivePacket(1, g_packet); }},
    {"receive", [] { return UdpEndpointTable::Receive(1, g_bytes, 8); }},
    {"get_last_sender", [] { return UdpEndpointTable::GetLastSender(1, g_address); }},
    {"rebind", [] { return static_cast<int>(UdpEndpointTable::Rebind(1)); }},
};

INSTANTIATE_TEST_SUITE_P(Operations, TableBeforeStartup, testing::ValuesIn(kOperations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, StartupIsIdempotent)
{
    EXPECT_EQ(UdpEndpointTable::Startup(), 1);
    EXPECT_EQ(UdpEndpointTable::Startup(), 1);
    EXPECT_EQ(UdpEndpointTable::LastError(), 0);
}

TEST_F(TableTest, SeventeenthOpenFailsAndAFreedNumberIsReused)
{
    ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    for (int expected = 1; expected <= 16; ++expected)
        ASSERT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), expected);
    EXPECT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 0);
    EXPECT_EQ(UdpEndpointTable::LastError(), UDP_ERR_TABLE_FULL);

    ASSERT_EQ(UdpEndpointTable::Close(5), 1);
    ASSERT_EQ(UdpEndpointTable::Close(9), 1);
    EXPECT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 5) << "the lowest free number";
    EXPECT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 9);
}

struct BadNumberCase {
    const char* name;
    int number;
};

class TableBadNumber : public TableTest, public testing::WithParamInterface<BadNumberCase> {};

TEST_P(TableBadNumber, IsRefusedWithBadEndpoint)
{
    ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    ASSERT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 1);
    ASSERT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 2);
    ASSERT_EQ(UdpEndpointTable::Close(2), 1);

    int number = GetParam().number;
    EXPECT_EQ(UdpEndpointTable::Close(number), 0);
    EXPECT_EQ(UdpEndpointTable::LastError(), UDP_ERR_BAD_ENDPOINT);
    DiscoveryPacket packet;
    EXPECT_EQ(UdpEndpointTable::SendPacket(number, OP_DISCOVER, 1, packet), 0);
    EXPECT_EQ(UdpEndpointTable::Reopen(m_window.Readiness(), WM_DETECT_NOTIFY, number), 0);
    EXPECT_EQ(UdpEndpointTable::LastError(), UDP_ERR_BAD_ENDPOINT);
    EXPECT_NE(UdpEndpointTable::Endpoint(1), nullptr) << "a refused call leaves others alone";
}

const BadNumberCase kBadNumbers[] = {{"zero", 0}, {"seventeen", 17}, {"negative", -1}, {"empty_slot", 2}};

INSTANTIATE_TEST_SUITE_P(Numbers, TableBadNumber, testing::ValuesIn(kBadNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableTest, OpenRecordsOwnerMessageAndDetectionPort)
{
    ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    int number = UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage);
    ASSERT_EQ(number, 1);
    const UdpEndpoint* endpoint = UdpEndpointTable::Endpoint(number);
    ASSERT_NE(endpoint, nullptr);
    EXPECT_EQ(endpoint->m_readiness, &m_window.Readiness());
    EXPECT_EQ(endpoint->m_notifyMessage, kOtherMessage);
    EXPECT_EQ(endpoint->m_peerPort, 916);
    EXPECT_EQ(endpoint->m_peerAddress, 0u);
    EXPECT_EQ(endpoint->m_lastDatagramLength, 0);
    int broadcast = 0, length = sizeof broadcast;
    ASSERT_EQ(getsockopt(endpoint->m_socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<char*>(&broadcast), &length), 0);
    EXPECT_EQ(broadcast, 1);
}

TEST_F(TableTest, OpenWithoutAWindowLeavesNoHalfMadeEndpoint)
{
    ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    EXPECT_EQ(UdpEndpointTable::Open(g_noWindow, kOtherMessage), 0);
    EXPECT_EQ(UdpEndpointTable::LastError(), WSAEINVAL) << "the sockets library's code";
    EXPECT_EQ(UdpEndpointTable::Endpoint(1), nullptr);
    EXPECT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 1) << "the slot stayed free";
}

TEST_F(TableTest, InvalidOpcodeSendsNothingAndLeavesPacketAndRecordAlone)
{
    ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    int number = UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage);
    DiscoveryPacket packet;
    std::memset(packet.bytes, 0x77, sizeof packet.bytes);
    EXPECT_EQ(UdpEndpointTable::SendPacket(number, 4, 1000, packet), 0);
    EXPECT_EQ(packet.bytes[0], 0x77);
    EXPECT_EQ(UdpEndpointTable::Endpoint(number)->m_lastDatagramLength, 0);
    EXPECT_EQ(UdpEndpointTable::Resend(number), 0) << "nothing was sent to repeat";
}

TEST_F(TableTest, ReopenCarriesPeerPortAndLastDatagramToTheLowestFreeNumber)
{
    ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    ASSERT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 1);
    ASSERT_EQ(UdpEndpointTable::Open(m_window.Readiness(), kOtherMessage), 2);
    ASSERT_EQ(UdpEndpointTable::Close(1), 1);
    ASSERT_EQ(UdpEndpointTable::SetPeer(2, Address("127.0.0.1")), 1);
    DiscoveryPacket packet;
    packet.Clear();
    ASSERT_EQ(UdpEndpointTable::SendPacket(2, OP_DISCOVER, 1000, packet), 1);
    const UdpEndpoint before = *UdpEndpointTable::Endpoint(2);

    int reopened = UdpEndpointTable::Reopen(m_window.Readiness(), WM_DETECT_NOTIFY, 2);
    ASSERT_EQ(reopened, 1) << "not necessarily the old number";
    EXPECT_EQ(UdpEndpointTable::Endpoint(2), nullptr);
    const UdpEndpoint* after = UdpEndpointTable::Endpoint(reopened);
    EXPECT_EQ(after->m_peerAddress, before.m_peerAddress);
    EXPECT_EQ(after->m_peerPort, 916);
    EXPECT_EQ(after->m_lastDatagramLength, 8);
    EXPECT_EQ(std::memcmp(after->m_lastDatagram, before.m_lastDatagram, sizeof before.m_lastDatagram), 0);
    EXPECT_EQ(after->m_notifyMessage, static_cast<UINT>(WM_DETECT_NOTIFY));
}

struct SwapCase {
    DWORD value;
    DWORD swapped;
};

class TableSwap : public testing::TestWithParam<SwapCase> {};

TEST_P(TableSwap, ReversesTheFourBytesBothWays)
{
    DWORD value = GetParam().value;
    UdpEndpointTable::SwapBytes32(value);
    EXPECT_EQ(value, GetParam().swapped);
    UdpEndpointTable::SwapBytes32(value);
    EXPECT_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Values, TableSwap,
                         testing::Values(SwapCase{0x01020304u, 0x04030201u}, SwapCase{0xFFFFFFFFu, 0xFFFFFFFFu},
                                         SwapCase{0x016433C6u, 0xC6336401u}, SwapCase{0, 0}));

TEST_F(TableTest, LocalAddressesStayAsTheyWereWhenTheHostCannotBeAsked)
{
    // Not started: the host name cannot be read.
    while (WSACleanup() == 0) {
    }
    DWORD list[UdpEndpointTable::kMaxLocalAddresses] = {0xAAAAAAAAu};
    int count = 7;
    UdpEndpointTable::ListLocalAddresses(list, count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(list[0], 0xAAAAAAAAu);
}

} // namespace
