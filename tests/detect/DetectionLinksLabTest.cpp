// The whole exchange on computers with more links than the router's: the
// router reachable on one link only, the second of the lab's or a LAN listed
// after container and virtual-machine bridges and a VPN tunnel, with and
// without a default route on it. The router must be asked, and its set
// request must reach it and be answered.
#include "tests/detect/DetectionLabFixture.h"
#include "tests/support/lab/ScratchLinks.h"

namespace detection_test {
namespace {

using namespace fwu::lab;

constexpr std::uint64_t kRepeatMs = 5000;
constexpr std::uint64_t kSetDelayMs = 2000;

struct LinksCase {
    const char* name;
    bool desktopLinks; // ScratchLinks::AddDesktopLinks, with the lab's links down
    const char* defaultRouteDevice; // nullptr: no default route
    const char* routerAddress; // router-sim listens on this link only
    const char* pcAddress;     // the computer's address on that link
    bool answeredFromSecondInterface; // at 20 s, after the first interface's three requests
};
void PrintTo(const LinksCase& c, std::ostream* os) { *os << c.name; }

class RouterOnOneLink : public DetectionLabTest, public testing::WithParamInterface<LinksCase> {
protected:
    void BuildComputer()
    {
        const LinksCase& c = GetParam();
        std::string error;
        if (c.desktopLinks) {
            ASSERT_TRUE(m_scratch.AddDesktopLinks(&error)) << error;
            ASSERT_TRUE(Lab::SetLinkUp("pc0", false, &error)) << error;
            ASSERT_TRUE(Lab::SetLinkUp("pc1", false, &error)) << error;
        }
        if (c.defaultRouteDevice) {
            ASSERT_TRUE(m_scratch.AddDefaultRoute(c.defaultRouteDevice, c.routerAddress, 100, &error)) << error;
        }
    }

    // Removed after router-sim has stopped (TearDown), before the lab's links
    // come back (the fixture's guard).
    ScratchLinks m_scratch;
};

TEST_P(RouterOnOneLink, IsFoundAndItsSetRequestIsAnswered)
{
    const LinksCase& c = GetParam();
    BuildComputer();
    StartRouter({"--bind", c.routerAddress});
    OpenPage(PageKind::LanguagePack);
    UpgradeContext.languageIndex = 2;
    StartSearch();
    ASSERT_EQ(UdpEndpointTable::localAddressCount, 2);
    if (c.answeredFromSecondInterface) {
        Settle();
        ASSERT_FALSE(Detected()) << "the router is not on the first interface";
        for (int mark = 1; mark <= 4; ++mark) // 5, 10 s; 15 s the move; 20 s the first re-send
            Elapse(kRepeatMs);
    }
    ASSERT_TRUE(WaitUntilDetected()) << "the router was never asked";
    EXPECT_EQ(m_page->DeviceAddressText(), c.routerAddress);
    EXPECT_EQ(UdpEndpointTable::foundInterface, c.answeredFromSecondInterface ? 1 : 0);

    Elapse(kSetDelayMs);
    ASSERT_TRUE(m_wire->WaitForSetRequests(2)) << "the set request and its copy did not reach the router";
    ASSERT_EQ(m_wire->Broadcasts(1).size(), 1u);
    const Request set = m_wire->Broadcasts(1)[0];
    EXPECT_EQ(set.source, c.pcAddress);
    EXPECT_EQ(set.arrivedOn, c.routerAddress);
    EXPECT_EQ(set.language, 2);
    EXPECT_TRUE(set.recordMatches);
    EXPECT_TRUE(platform::testing::WaitUntil([this] { return m_page->m_detection.IsSetAnswered(); }, 3000))
        << "the router's set reply was not taken";
    // With the router as the link's gateway it also hears that request's copy.
    EXPECT_EQ(m_wire->Broadcasts(0).size(), 1u) << "the router hears only the request it answered";
    EXPECT_EQ(m_wire->To(0, c.routerAddress).size(), c.defaultRouteDevice ? 1u : 0u);
    EXPECT_TRUE(m_boxes.empty());
}

const LinksCase kLinksCases[] = {
    {"second_lab_link", false, nullptr, kRouterAddressB, kPcAddressB, true},
    {"second_lab_link_holding_the_default_route", false, "pc1", kRouterAddressB, kPcAddressB, false},
    {"lan_after_bridges_and_tunnel", true, nullptr, kLanRouterAddress, kLanAddress, true},
    {"lan_after_bridges_and_tunnel_holding_the_default_route", true, kLan, kLanRouterAddress, kLanAddress, false},
};

INSTANTIATE_TEST_SUITE_P(Computers, RouterOnOneLink, testing::ValuesIn(kLinksCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace detection_test
