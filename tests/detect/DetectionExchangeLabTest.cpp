// Both detection exchanges against router-sim in the lab, the way a page runs
// them: requests built and sent through the endpoint table, each read
// notification answered by one read into the page's packet buffer and the
// acceptance rules, until a reply is taken.
#include "detect/DetectionRequests.h"
#include "detect/DeviceInfo.h"
#include "detect/FirmwareVersion.h"
#include "detect/ReplyAcceptance.h"
#include "tests/detect/TableFixture.h"
#include "tests/support/lab/Lab.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using fwu::lab::RouterSim;

struct PageSide {
    int reads = 0;       // datagrams read
    int refused = 0;     // read, but failed the rules
    int unreadable = 0;  // announced, but the read failed (oversized)
};

class DetectionExchange : public detect_test::TableTest {
protected:
    void SetUp() override
    {
        FWU_REQUIRE_LAB();
        TableTest::SetUp();
        StartWithLocalAddresses();
        ASSERT_EQ(m_interfaces.localAddressCount, 2);
    }

    void StartRouter(const std::vector<std::string>& args)
    {
        std::string error;
        m_sim = RouterSim::Start(args, fwu::lab::Where::RouterNamespace, &error);
        ASSERT_TRUE(m_sim) << error;
    }

    // Reads on every notification until the rule accepts or nothing more comes.
    template <class Accepts>
    bool ReadUntilAccepted(int number, UINT message, DiscoveryPacket& packet, Accepts accepts, PageSide& page)
    {
        for (int seen = 0; m_window.WaitFor(message, seen + 1, 1500); ++seen) {
            int length = UdpEndpointTable::ReceivePacket(number, packet);
            if (length == 0) {
                ++page.unreadable;
                continue;
            }
            ++page.reads;
            if (accepts(packet, length))
                return true;
            ++page.refused;
        }
        return false;
    }

    std::unique_ptr<RouterSim> m_sim;
    fwu::lab::LinkGuard m_links;
};

struct DiscoveryCase {
    const char* name;
    std::vector<std::string> args;
    int interfaceIndex; // local address the endpoint is bound to
    const char* router; // expected source of the accepted reply
    const char* version;
    std::string password;
    int refused;
    int unreadable;
};

class Discovery : public DetectionExchange, public testing::WithParamInterface<DiscoveryCase> {};

TEST_P(Discovery, TakesTheRoutersRecordAndSkipsWhatTheRulesRefuse)
{
    const DiscoveryCase& c = GetParam();
    StartRouter(c.args);
    m_interfaces.nextInterface = c.interfaceIndex;
    int number = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    ASSERT_NE(number, 0);
    DiscoveryPacket packet;
    BuildDiscoveryRequest(packet);
    ASSERT_EQ(UdpEndpointTable::SetPeer(number, 0xFFFFFFFFu), 1);
    ASSERT_EQ(UdpEndpointTable::SendPacket(number, OP_DISCOVER, 1000, packet), 1);

    PageSide page;
    auto accepts = [](const DiscoveryPacket& p, int length) { return IsAcceptedDiscoveryReply(p, length, 1000); };
    ASSERT_TRUE(ReadUntilAccepted(number, WM_DETECT_NOTIFY, packet, accepts, page));
    EXPECT_EQ(page.refused, c.refused);
    EXPECT_EQ(page.unreadable, c.unreadable);

    DWORD sender = 0;
    ASSERT_EQ(UdpEndpointTable::GetLastSender(number, sender), 1);
    DeviceRecord record = DeviceRecord::FromPacket(packet);
    DeviceInfo info = DeviceInfo::FromReply(sender, record);
    in_addr from{};
    std::memcpy(&from, info.deviceAddress, 4);
    EXPECT_STREQ(inet_ntoa(from), c.router);
    EXPECT_EQ(FormatFirmwareVersion(record.firmwareBuild()), c.version);
    EXPECT_EQ(record.password(), c.password);
    EXPECT_EQ(std::vector<BYTE>(info.deviceId, info.deviceId + 6), (std::vector<BYTE>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55}));
}

const DiscoveryCase kDiscoveryCases[] = {
    {"first_link", {}, 0, "198.51.100.1", "1.00.012", "", 0, 0},
    {"second_link", {"--build", "5", "--password", "s3cret"}, 1, "203.0.113.1", "1.00.05", "s3cret", 0, 0},
    {"decoys_first", {"--decoy", "kind,status,sequence"}, 0, "198.51.100.1", "1.00.012", "", 3, 0},
    {"oversized_first", {"--oversize", "--build", "3"}, 0, "198.51.100.1", "1.00.03", "", 0, 1},
    {"long_password", {"--password", std::string(425, 'w')}, 0, "198.51.100.1", "1.00.012", std::string(425, 'w'), 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Routers, Discovery, testing::ValuesIn(kDiscoveryCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SetCase {
    const char* name;
    std::vector<std::string> args;
    SetReplyOutcome outcome;
};

class SetExchange : public DetectionExchange, public testing::WithParamInterface<SetCase> {};

TEST_P(SetExchange, SendsTheRecordBackWithTheLanguageAndJudgesTheStatus)
{
    StartRouter(GetParam().args);
    int discovery = UdpEndpointTable::Open(m_window.Readiness(), WM_DETECT_NOTIFY, &m_interfaces);
    DiscoveryPacket packet;
    BuildDiscoveryRequest(packet);
    ASSERT_EQ(UdpEndpointTable::SetPeer(discovery, 0xFFFFFFFFu), 1);
    ASSERT_EQ(UdpEndpointTable::SendPacket(discovery, OP_DISCOVER, 1000, packet), 1);
    PageSide page;
    ASSERT_TRUE(ReadUntilAccepted(discovery, WM_DETECT_NOTIFY, packet,
                                  [](const DiscoveryPacket& p, int length) {
                                      return IsAcceptedDiscoveryReply(p, length, 1000);
                                  },
                                  page));
    DeviceRecord record = DeviceRecord::FromPacket(packet);

    int set = UdpEndpointTable::Open(m_window.Readiness(), WM_SET_NOTIFY, &m_interfaces);
    ASSERT_NE(set, 0);
    BuildSetRequest(packet, record, record.deviceId(), 3);
    ASSERT_EQ(UdpEndpointTable::SetPeer(set, 0xFFFFFFFFu), 1);
    ASSERT_EQ(UdpEndpointTable::SendPacket(set, OP_SET, 1001, packet), 1);

    SetReplyOutcome outcome = SetReplyOutcome::Ignored;
    ASSERT_TRUE(ReadUntilAccepted(set, WM_SET_NOTIFY, packet,
                                  [&](const DiscoveryPacket& p, int length) {
                                      outcome = JudgeSetReply(p, length, 1001);
                                      return outcome != SetReplyOutcome::Ignored;
                                  },
                                  page));
    EXPECT_EQ(outcome, GetParam().outcome);

    auto in = m_sim->WaitForEvent([](const fwu::lab::JsonValue& e) {
        return e.Is("event", "udp") && e.Is("dir", "in") && e.Has("language");
    });
    ASSERT_TRUE(in);
    EXPECT_EQ(in->Int("language"), 3);
    EXPECT_TRUE(in->Has("record_matches") && (*in)["record_matches"].AsBool()) << "the record must come back unchanged but for the language";
}

const SetCase kSetCases[] = {
    {"accepted", {}, SetReplyOutcome::Accepted},
    {"refused", {"--set-status", "2"}, SetReplyOutcome::Refused},
};

INSTANTIATE_TEST_SUITE_P(Routers, SetExchange, testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
