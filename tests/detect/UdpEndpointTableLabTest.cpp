// The endpoint table on the lab's links: which interface each detection
// endpoint is bound to and sends its broadcasts from, the bytes that leave,
// what is refused on the way in, and the computer's address list.
#include "detect/DetectionRequests.h"
#include "tests/detect/RouterSideSocket.h"
#include "tests/detect/TableFixture.h"
#include "tests/support/lab/Lab.h"

#include <cstring>
#include <string>
#include <vector>

using detect_test::CapturedDatagram;
using detect_test::RouterSideSocket;

namespace {

using Bytes = std::vector<std::uint8_t>;

class LabTable : public detect_test::TableTest {
protected:
    void SetUp() override
    {
        FWU_REQUIRE_LAB();
        TableTest::SetUp();
        std::string error;
        ASSERT_TRUE(m_router.Open(916, &error)) << error;
        StartWithLocalAddresses();
        ASSERT_EQ(m_interfaces.localAddressCount, 2);
    }

    // Where the router saw the endpoint's next datagram come from.
    static std::string Origin(const CapturedDatagram& d) { return d.source + " via " + d.link; }

    static std::uint16_t PortOf(int number)
    {
        auto local = LocalOf(number);
        return local ? ntohs(local->sin_port) : 0;
    }

    fwu::lab::LinkGuard m_links;
    RouterSideSocket m_router;
};

TEST_F(LabTable, ComputersAddressesAreTheUpInterfacesInSystemOrder)
{
    EXPECT_STREQ(inet_ntoa(in_addr{{.S_addr = m_interfaces.localAddresses[0]}}), fwu::lab::kPcAddressA);
    EXPECT_STREQ(inet_ntoa(in_addr{{.S_addr = m_interfaces.localAddresses[1]}}), fwu::lab::kPcAddressB);

    // pc2 holds its address while down; up, it joins the end of the list.
    ASSERT_TRUE(fwu::lab::Lab::SetLinkUp("pc2", true));
    DWORD list[UdpEndpointTable::kMaxLocalAddresses] = {};
    int count = 0;
    UdpEndpointTable::ListLocalAddresses(list, count);
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(inet_ntoa(in_addr{{.S_addr = list[2]}}), fwu::lab::kPcAddressC);
}

// Extra addresses on a link of the test's own, removed on every path.
class ExtraLink {
public:
    explicit ExtraLink(int addresses)
    {
        m_made = detect_test::Shell("ip link add fwu-extra0 type veth peer name fwu-extra1 && "
                                    "ip link set fwu-extra0 up && ip link set fwu-extra1 up");
        for (int i = 0; i < addresses && m_made; ++i)
            m_made = detect_test::Shell("ip addr add 203.0.113." + std::to_string(100 + i) + "/32 dev fwu-extra0");
    }
    ~ExtraLink() { detect_test::Shell("ip link del fwu-extra0 2>/dev/null"); }
    bool Made() const { return m_made; }

private:
    bool m_made = false;
};

TEST_F(LabTable, OnlyTheFirstElevenAddressesAreKept)
{
    ExtraLink extra(12);
    ASSERT_TRUE(extra.Made());
    DWORD list[UdpEndpointTable::kMaxLocalAddresses + 1] = {};
    list[UdpEndpointTable::kMaxLocalAddresses] = 0x5A5A5A5Au;
    int count = 0;
    UdpEndpointTable::ListLocalAddresses(list, count);
    ASSERT_EQ(count, 11);
    EXPECT_EQ(list[UdpEndpointTable::kMaxLocalAddresses], 0x5A5A5A5Au) << "wrote past 11 entries";
    EXPECT_STREQ(inet_ntoa(in_addr{{.S_addr = list[0]}}), fwu::lab::kPcAddressA);
    EXPECT_STREQ(inet_ntoa(in_addr{{.S_addr = list[1]}}), fwu::lab::kPcAddressB);
    for (int i = 2; i < 11; ++i)
        EXPECT_EQ(std::string(inet_ntoa(in_addr{{.S_addr = list[i]}})), "203.0.113." + std::to_string(98 + i));
}

TEST_F(LabTable, DetectionOpensBindOneInterfaceEachUntilTheyRunOut)
{
    int first = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    int second = UdpEndpointTable::Open(m_window.Readiness(), WM_SET_NOTIFY, &m_interfaces);
    int third = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(LocalAddressOf(first), fwu::lab::kPcAddressA);
    EXPECT_EQ(LocalAddressOf(second), fwu::lab::kPcAddressB);
    EXPECT_EQ(LocalAddressOf(third), "unbound");
    EXPECT_EQ(m_interfaces.nextInterface, 2);

    m_interfaces.nextInterface = 0;
    int other = UdpEndpointTable::Open(m_window.Readiness(), WM_USER + 102, &m_interfaces);
    EXPECT_EQ(LocalAddressOf(other), "unbound") << "other messages are never bound";
    EXPECT_EQ(m_interfaces.nextInterface, 0);

    m_interfaces.bindToInterfaces = false;
    int unbound = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    EXPECT_EQ(LocalAddressOf(unbound), "unbound");
    EXPECT_EQ(m_interfaces.nextInterface, 0);
}

struct SendCase {
    const char* name;
    WORD opcode;
    int sent; // SendPacket's result
    Bytes header; // first 8 bytes on the wire; empty: nothing leaves
    std::size_t length;
};

class LabSend : public LabTable, public testing::WithParamInterface<SendCase> {};

TEST_P(LabSend, SendPacketPutsHeaderAndBodyLengthOnTheWire)
{
    const SendCase& c = GetParam();
    int number = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    ASSERT_EQ(UdpEndpointTable::SetPeer(number, 0xFFFFFFFFu), 1);
    DiscoveryPacket packet;
    packet.Clear();
    packet.bytes[8] = 0xB0; // body byte: goes out only with a set request
    ASSERT_EQ(UdpEndpointTable::SendPacket(number, c.opcode, 1000, packet), c.sent);

    std::vector<CapturedDatagram> seen = m_router.Drain();
    if (c.header.empty()) {
        EXPECT_TRUE(seen.empty());
        return;
    }
    ASSERT_EQ(seen.size(), 1u);
    const CapturedDatagram& d = seen[0];
    EXPECT_EQ(Origin(d), std::string(fwu::lab::kPcAddressA) + " via r0");
    EXPECT_EQ(d.destination, "255.255.255.255");
    ASSERT_EQ(d.bytes.size(), c.length);
    EXPECT_EQ(Bytes(d.bytes.begin(), d.bytes.begin() + 8), c.header);
    if (c.length > 8) {
        EXPECT_EQ(d.bytes[8], 0xB0);
    }
    EXPECT_EQ(UdpEndpointTable::Endpoint(number)->m_lastDatagramLength, c.sent ? static_cast<int>(c.length) : 0);
}

const SendCase kSendCases[] = {
    {"discover_8_bytes", 0, 1, {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00}, 8},
    {"set_477_bytes", 1, 1, {0x01, 0x00, 0x00, 0x00, 0xE8, 0x03, 0xD5, 0x01}, 477},
    {"opcode_3_empty_body", 3, 1, {0x03, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00}, 8},
    {"opcode_4_nothing", 4, 0, {}, 0},
};

INSTANTIATE_TEST_SUITE_P(Opcodes, LabSend, testing::ValuesIn(kSendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabTable, ReceivedDatagramsNotifyTheOwnerAndOversizedOnesAreRefused)
{
    int number = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    std::uint16_t port = PortOf(number);
    ASSERT_NE(port, 0);
    std::string error;

    ASSERT_TRUE(m_router.SendTo(fwu::lab::kPcAddressA, port, Bytes(478, 0x11), &error)) << error;
    ASSERT_TRUE(m_window.WaitFor(WM_DETECT_NOTIFY, 1));
    EXPECT_EQ(m_window.Received().back().wParam, UdpEndpointTable::Endpoint(number)->m_socket);
    DiscoveryPacket packet;
    std::memset(packet.bytes, 0x22, sizeof packet.bytes);
    EXPECT_FALSE(UdpEndpointTable::ReceivePacket(number, packet)) << "478 bytes";
    EXPECT_EQ(UdpEndpointTable::EndpointLastError(number), WSAEMSGSIZE);
    EXPECT_EQ(packet.bytes[0], 0x22);

    ASSERT_TRUE(m_router.SendTo(fwu::lab::kPcAddressA, port, Bytes(10, 0x33), &error)) << error;
    ASSERT_TRUE(m_window.WaitFor(WM_DETECT_NOTIFY, 2)) << "the failed read re-armed the notification";
    ASSERT_EQ(UdpEndpointTable::ReceivePacket(number, packet), 10);
    EXPECT_EQ(packet.bytes[9], 0x33);
    EXPECT_EQ(packet.bytes[10], 0x00) << "bytes beyond a short datagram read as zero";
    EXPECT_EQ(packet.bytes[476], 0x00);
    DWORD sender = 0;
    ASSERT_EQ(UdpEndpointTable::GetLastSender(number, sender), 1);
    EXPECT_EQ(sender, Address(fwu::lab::kRouterAddressA));

    ASSERT_TRUE(m_router.SendTo(fwu::lab::kPcAddressA, port, Bytes(477, 0x44), &error)) << error;
    ASSERT_TRUE(m_window.WaitFor(WM_DETECT_NOTIFY, 3));
    EXPECT_EQ(UdpEndpointTable::ReceivePacket(number, packet), 477) << "477 bytes fit";
    EXPECT_EQ(packet.bytes[476], 0x44);

    EXPECT_FALSE(UdpEndpointTable::ReceivePacket(number, packet)) << "nothing waiting";
    EXPECT_EQ(UdpEndpointTable::EndpointLastError(number), WSAEWOULDBLOCK);
}

TEST_F(LabTable, ResendAfterReopenRepeatsTheBytesFromTheSecondInterface)
{
    ASSERT_EQ(UdpEndpointTable::Open(m_window.Readiness(), WM_USER + 102, &m_interfaces), 1);
    int first = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    ASSERT_EQ(first, 2);
    ASSERT_EQ(UdpEndpointTable::SetPeer(first, 0xFFFFFFFFu), 1);
    DiscoveryPacket packet;
    BuildDiscoveryRequest(packet);
    ASSERT_EQ(UdpEndpointTable::SendPacket(first, OP_DISCOVER, 4321, packet), 1);
    auto original = m_router.Next();
    ASSERT_TRUE(original);
    EXPECT_EQ(Origin(*original), std::string(fwu::lab::kPcAddressA) + " via r0");

    ASSERT_EQ(UdpEndpointTable::Resend(first), 1);
    auto repeat = m_router.Next();
    ASSERT_TRUE(repeat);
    EXPECT_EQ(repeat->bytes, original->bytes);
    EXPECT_EQ(repeat->sourcePort, original->sourcePort) << "same socket";

    ASSERT_EQ(UdpEndpointTable::Close(1), 1);
    int moved = UdpEndpointTable::Reopen(m_window.Readiness(), WM_DETECT_NOTIFY, first, &m_interfaces);
    ASSERT_EQ(moved, 1) << "the lowest free number";
    ASSERT_EQ(UdpEndpointTable::Resend(moved), 1);
    auto resent = m_router.Next();
    ASSERT_TRUE(resent);
    EXPECT_EQ(resent->bytes, original->bytes) << "same header, same sequence";
    EXPECT_EQ(Origin(*resent), std::string(fwu::lab::kPcAddressB) + " via r1");
    EXPECT_EQ(resent->destination, "255.255.255.255");
    EXPECT_TRUE(m_router.Drain().empty());
}

struct RebindCase {
    const char* name;
    bool bindToInterfaces;
    const char* peer;
    int foundInterface;
    bool recreated;
    const char* boundTo; // after SetPeer
    const char* leavesVia; // router link the next send arrives on
};

class LabRebind : public LabTable, public testing::WithParamInterface<RebindCase> {};

TEST_P(LabRebind, BroadcastPeerRecreatesTheSocketOnlyAfterDetectionGaveUp)
{
    const RebindCase& c = GetParam();
    int number = UdpEndpointTable::Open(m_window.Readiness(), WM_SET_NOTIFY, &m_interfaces);
    ASSERT_EQ(LocalAddressOf(number), fwu::lab::kPcAddressA);
    std::uint16_t portBefore = PortOf(number);

    m_interfaces.bindToInterfaces = c.bindToInterfaces;
    m_interfaces.foundInterface = c.foundInterface;
    ASSERT_EQ(UdpEndpointTable::SetPeer(number, Address(c.peer)), 1);
    EXPECT_EQ(PortOf(number) != portBefore, c.recreated);
    EXPECT_EQ(LocalAddressOf(number), c.boundTo);

    if (!c.leavesVia)
        return;
    // The endpoint still sends to its peer and still notifies its owner.
    DiscoveryPacket packet;
    BuildDiscoveryRequest(packet);
    ASSERT_EQ(UdpEndpointTable::SendPacket(number, OP_SET, 7, packet), 1);
    auto seen = m_router.Next();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->link, c.leavesVia);
    std::string error;
    ASSERT_TRUE(m_router.SendTo(seen->source, seen->sourcePort, Bytes(8, 0x01), &error)) << error;
    EXPECT_TRUE(m_window.WaitFor(WM_SET_NOTIFY, 1));
}

const RebindCase kRebindCases[] = {
    {"bound_mode_keeps_socket", true, "255.255.255.255", 1, false, "198.51.100.2", "r0"},
    {"gave_up_rebinds_to_found_interface", false, "255.255.255.255", 1, true, "203.0.113.2", "r1"},
    {"gave_up_unicast_peer_keeps_socket", false, "198.51.100.1", 1, false, "198.51.100.2", "r0"},
    // No such interface: bound to any address. The lab has no default route,
    // so such a socket has no way out for a limited broadcast; only the
    // binding is checked.
    {"gave_up_unknown_interface_binds_any", false, "255.255.255.255", 5, true, "0.0.0.0", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Peers, LabRebind, testing::ValuesIn(kRebindCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
