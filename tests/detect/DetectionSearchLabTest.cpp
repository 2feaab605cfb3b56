// The search when no router answers: how many discovery requests leave, when,
// from which interface and socket, and when the procedure gives up.
#include "tests/detect/DetectionLabFixture.h"

#include <set>

namespace detection_test {
namespace {

using fwu::lab::kPcAddressA;
using fwu::lab::kPcAddressB;
using fwu::lab::kPcAddressC;

constexpr std::uint64_t kRepeatMs = 5000;

class SearchWithoutRouter : public DetectionLabTest {
protected:
    void SetUp() override
    {
        DetectionLabTest::SetUp();
        if (IsSkipped())
            return;
        StartRouter({"--silent"});
    }

    // Moves to the next 5-second mark and checks that exactly one more
    // request leaves on it, not a millisecond earlier.
    void ExpectOneMoreRequestAtNextMark(std::size_t sentSoFar)
    {
        Elapse(kRepeatMs - 1);
        Settle();
        ASSERT_EQ(m_wire->Discoveries().size(), sentSoFar) << "a request left before its 5-second mark";
        Elapse(1);
        ASSERT_TRUE(m_wire->WaitForDiscoveries(sentSoFar + 1)) << "no request at the 5-second mark";
    }

    // Moves to the next 5-second mark and checks that the search ends on it.
    void ExpectGiveUpAtNextMark()
    {
        Elapse(kRepeatMs - 1);
        EXPECT_EQ(ActionDone(), 0) << "gave up early";
        Elapse(1);
        EXPECT_EQ(ActionDone(), 1) << "did not give up at the 5-second mark";
    }
};

TEST_F(SearchWithoutRouter, OneInterfaceSendsThreeRequestsFromThreeSocketsThenGivesUpAt15Seconds)
{
    ASSERT_TRUE(fwu::lab::Lab::SetLinkUp("pc1", false));
    OpenPage(PageKind::FirmwareInfo);
    StartSearch();
    ASSERT_EQ(m_page->m_detection.Interfaces().localAddressCount, 1);
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    ExpectOneMoreRequestAtNextMark(1); // 5 s
    ExpectOneMoreRequestAtNextMark(2); // 10 s
    ExpectGiveUpAtNextMark();          // 15 s

    Elapse(60000);
    Settle();
    auto requests = m_wire->Discoveries();
    ASSERT_EQ(requests.size(), 3u) << "nothing may follow the give-up";
    std::set<int> ports;
    for (const Request& r : requests) {
        EXPECT_EQ(r.source, kPcAddressA);
        EXPECT_EQ(r.destination, "255.255.255.255");
        EXPECT_EQ(r.length, 8);
        EXPECT_EQ(r.bytes, requests[0].bytes) << "repeats carry the same sequence number";
        ports.insert(r.sourcePort);
    }
    EXPECT_EQ(ports.size(), 3u) << "each repeat comes from a fresh socket";
    EXPECT_FALSE(m_page->m_detection.Interfaces().bindToInterfaces);
    EXPECT_FALSE(Detected());
    EXPECT_TRUE(m_boxes.empty()) << "a search without an answer shows nothing";
}

struct TwoInterfaceCase {
    const char* name;
    bool thirdLinkUp;
    int localAddresses;
};
void PrintTo(const TwoInterfaceCase& c, std::ostream* os) { *os << c.name; }

class SearchOnTwoInterfaces : public SearchWithoutRouter, public testing::WithParamInterface<TwoInterfaceCase> {};

TEST_P(SearchOnTwoInterfaces, ThreeFromTheFirstTwoFromTheSecondThenGivesUpAt30Seconds)
{
    if (GetParam().thirdLinkUp) {
        ASSERT_TRUE(fwu::lab::Lab::SetLinkUp("pc2", true));
    }
    OpenPage(PageKind::FirmwareInfo);
    StartSearch();
    ASSERT_EQ(m_page->m_detection.Interfaces().localAddressCount, GetParam().localAddresses);
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    ExpectOneMoreRequestAtNextMark(1); // 5 s
    ExpectOneMoreRequestAtNextMark(2); // 10 s

    // 15 s: the move to the second interface sends nothing by itself.
    Elapse(kRepeatMs);
    Settle();
    ASSERT_EQ(m_wire->Discoveries().size(), 3u);
    EXPECT_EQ(ActionDone(), 0);

    ExpectOneMoreRequestAtNextMark(3); // 20 s
    ExpectOneMoreRequestAtNextMark(4); // 25 s
    ExpectGiveUpAtNextMark();          // 30 s

    Elapse(60000);
    Settle();
    auto requests = m_wire->Discoveries();
    ASSERT_EQ(requests.size(), 5u);
    std::set<int> firstPorts;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].source, kPcAddressA) << "request " << i;
        firstPorts.insert(requests[i].sourcePort);
    }
    EXPECT_EQ(firstPorts.size(), 3u);
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(requests[i].source, kPcAddressB) << "request " << i;
        EXPECT_EQ(requests[i].sourcePort, requests[3].sourcePort) << "re-sent from the second interface's one socket";
    }
    for (const Request& r : requests) {
        EXPECT_NE(r.source, kPcAddressC) << "only the first two interfaces are ever used";
        EXPECT_EQ(r.bytes, requests[0].bytes) << "the same 8 bytes throughout";
    }
    EXPECT_TRUE(m_boxes.empty());
}

const TwoInterfaceCase kTwoInterfaceCases[] = {
    {"two_addresses", false, 2},
    {"third_address_never_used", true, 3},
};

INSTANTIATE_TEST_SUITE_P(Lab, SearchOnTwoInterfaces, testing::ValuesIn(kTwoInterfaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table holds 16 endpoints; a search leaves one open for late replies,
// and the next start closes it.
TEST_F(SearchWithoutRouter, RepeatedSearchesNeverRunTheEndpointTableFull)
{
    ASSERT_TRUE(fwu::lab::Lab::SetLinkUp("pc1", false));
    OpenPage(PageKind::LanguagePack);
    constexpr int kSearches = 20;
    for (int i = 0; i < kSearches; ++i) {
        UpgradeContext.actionDone = 0;
        StartSearch();
        Elapse(3 * kRepeatMs);
        ASSERT_EQ(ActionDone(), 1) << "search " << i;
        ASSERT_EQ(OpenEndpoints(), 1) << "search " << i;
    }
    ASSERT_TRUE(m_wire->WaitForDiscoveries(3 * kSearches));
    EXPECT_TRUE(m_boxes.empty()) << "no search may fail to open its endpoint";
}

} // namespace
} // namespace detection_test
