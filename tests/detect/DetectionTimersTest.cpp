// The procedure's pace and its reports when no router answers, on the
// stand-in owner's timers: the requests of each stage, from which interface,
// and when the search ends. Sockets in memory; no window, no network.
#include "detect/DetectionMessages.h"
#include "detect/DetectionProcedure.h"
#include "detect/UdpEndpointTable.h"
#include "tests/detect/DetectionHostDouble.h"
#include "tests/support/fakenet/FakeNetwork.h"

#include <gtest/gtest.h>

namespace detect_test {
namespace {

constexpr std::uint32_t kFirstLink = 0x026433C6u;  // 198.51.100.2, network order
constexpr std::uint32_t kSecondLink = 0x027100CBu; // 203.0.113.2

struct SilenceCase {
    const char* name;
    std::vector<std::uint32_t> links;
    std::vector<std::uint32_t> sentFrom; // in order, one per request
    std::uint64_t endsAtMs;              // after the first request
};
void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }

class Silence : public testing::TestWithParam<SilenceCase> {
protected:
    void SetUp() override
    {
        UdpEndpointTable::ResetForTesting();
        fake_net::Reset();
        m_host.onTimer = [this](UINT_PTR id) {
            m_detection.OnTimer(id);
            if (!m_observer.events.empty() && !m_endedAtMs)
                m_endedAtMs = m_host.NowMs();
        };
    }
    void TearDown() override
    {
        UdpEndpointTable::ResetForTesting();
        fake_net::Reset();
    }

    HostDouble m_host;
    ObserverDouble m_observer;
    DetectionProcedure m_detection{m_host, m_observer, DetectionParameters{}};
    std::optional<std::uint64_t> m_endedAtMs;
};

TEST_P(Silence, RepeatsOnEachLinkThenEndsTheSearch)
{
    const SilenceCase& c = GetParam();
    fake_net::SetInterfaceAddresses(c.links);
    ASSERT_TRUE(m_detection.Start(1000));
    m_host.Advance(1000);
    m_host.Advance(40000);

    std::vector<std::uint32_t> from;
    for (const fake_net::SentDatagram& sent : fake_net::Sent()) {
        EXPECT_EQ(sent.datagram.address, 0xFFFFFFFFu);
        EXPECT_EQ(sent.datagram.bytes.size(), 8u) << "the discovery request";
        from.push_back(sent.localAddress);
    }
    EXPECT_EQ(from, c.sentFrom);
    EXPECT_EQ(m_observer.events, std::vector<std::string>{"ended"}) << "nothing shown, the search ended once";
    ASSERT_TRUE(m_endedAtMs);
    EXPECT_EQ(*m_endedAtMs - 1000, c.endsAtMs);
    EXPECT_FALSE(m_detection.IsDetected());
    EXPECT_FALSE(m_detection.Interfaces().bindToInterfaces) << "a late reply re-binds its set request";
    for (UINT_PTR timer : {IDT_DETECT_START, IDT_DETECT_RETRY, IDT_DETECT_RESEND})
        EXPECT_FALSE(m_host.IsTimerRunning(timer));
    EXPECT_TRUE(m_host.IsWatched(static_cast<SOCKET>(fake_net::OpenSockets().back())))
        << "the last endpoint stays open for a late reply";
}

const SilenceCase kSilence[] = {
    {"one_link", {kFirstLink}, {kFirstLink, kFirstLink, kFirstLink}, 15000},
    {"two_links", {kFirstLink, kSecondLink}, {kFirstLink, kFirstLink, kFirstLink, kSecondLink, kSecondLink}, 30000},
    {"no_link", {}, {0, 0, 0}, 15000},
};
INSTANTIATE_TEST_SUITE_P(Links, Silence, testing::ValuesIn(kSilence),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DetectionHost, StartWaitsForARunningHost)
{
    HostDouble host;
    ObserverDouble observer;
    DetectionProcedure detection(host, observer, DetectionParameters{});
    host.running = false;
    EXPECT_FALSE(detection.Start(1000));
    EXPECT_FALSE(host.IsTimerRunning(IDT_DETECT_START)) << "nothing armed";
    host.running = true;
    EXPECT_TRUE(detection.Start(1000));
    EXPECT_TRUE(host.IsTimerRunning(IDT_DETECT_START));
}

} // namespace
} // namespace detect_test
