// The computer's address list as detection reads it, on computers built in the
// lab: container and virtual-machine bridges with and without carrier, a VPN
// tunnel, the LAN link created after them, and default routes on either link.
#include "tests/detect/TableFixture.h"
#include "tests/support/lab/Lab.h"
#include "tests/support/lab/ScratchLinks.h"

#include <string>
#include <vector>

namespace {

using namespace fwu::lab;

struct Route {
    const char* device;
    const char* gateway; // "": straight out of the device
    // The lower metric is preferred: with pc0 at 200 and pc1 at 100, pc1's address is expected
    // first.
    int metric;
};

struct ComputerCase {
    const char* name;
    bool desktopLinks;  // the bridges, the tunnel and the LAN (ScratchLinks::AddDesktopLinks)
    bool labLinksDown;  // pc0 and pc1 down: the desktop's links are all it has
    std::vector<Route> routes;
    std::vector<std::string> expected;
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ComputerCase& c, std::ostream* os) { *os << c.name; }

// Calls ListLocalAddresses once per call and turns the first `count` entries into dotted text,
// keeping their order, so the tests can check order as well as content.
std::vector<std::string> ListedAddresses()
{
    DWORD list[UdpEndpointTable::kMaxLocalAddresses] = {};
    int count = 0;
    UdpEndpointTable::ListLocalAddresses(list, count);
    std::vector<std::string> texts;
    // inet_ntoa reuses one static buffer; push_back copies the text into a string before the next
    // turn overwrites it.
    for (int i = 0; i < count; ++i)
        texts.push_back(inet_ntoa(in_addr{{.S_addr = list[i]}}));
    return texts;
}

class LocalAddressList : public detect_test::TableTest, public testing::WithParamInterface<ComputerCase> {
protected:
    void SetUp() override
    {
        FWU_REQUIRE_LAB();
        TableTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no case reads the list
        // without a successful Startup.
        ASSERT_EQ(UdpEndpointTable::Startup(), 1);
    }

    LinkGuard m_labLinks;
    ScratchLinks m_links; // goes first: its routes and links leave before the lab links come back
};

// The steps build the computer in order: desktop links first, because the routes may name devices
// that AddDesktopLinks creates, then the lab links go down, then the routes are added. The list is
// read once, when everything is in place. Each step is asserted, so a computer that was only half
// built is reported as such and not as a wrong list.
TEST_P(LocalAddressList, CountsLinksThatCanReachARouterDefaultRouteFirst)
{
    const ComputerCase& c = GetParam();
    std::string error;
    if (c.desktopLinks) {
        ASSERT_TRUE(m_links.AddDesktopLinks(&error)) << error;
    }
    if (c.labLinksDown) {
        ASSERT_TRUE(Lab::SetLinkUp("pc0", false, &error)) << error;
        ASSERT_TRUE(Lab::SetLinkUp("pc1", false, &error)) << error;
    }
    for (const Route& route : c.routes)
        ASSERT_TRUE(m_links.AddDefaultRoute(route.device, route.gateway, route.metric, &error)) << error;
    EXPECT_EQ(ListedAddresses(), c.expected);
}

// Addresses on links with a default route are expected first, by rising metric, and the others
// after them. With the busy bridge at 10 and the LAN at 100 the bridge leads; with only the LAN's
// route the LAN does. The tunnel's route at 50 adds no entry and leaves the LAN first, and the
// idle bridge stays out even with a route of metric 0.
const ComputerCase kComputers[] = {
    {"lab_links_without_default_route", false, false, {}, {kPcAddressA, kPcAddressB}},
    {"default_route_on_the_second_link", false, false, {{"pc1", kRouterAddressB, 0}}, {kPcAddressB, kPcAddressA}},
    {"default_routes_on_both_links_lowest_metric_first",
     false,
     false,
     {{"pc0", kRouterAddressA, 200}, {"pc1", kRouterAddressB, 100}},
     {kPcAddressB, kPcAddressA}},
    {"desktop_links_after_the_lab_links",
     true,
     false,
     {},
     {kPcAddressA, kPcAddressB, kBusyBridgeAddress, kLanAddress}},
    {"bridges_and_tunnel_ahead_of_the_lan_without_default_route",
     true,
     true,
     {},
     {kBusyBridgeAddress, kLanAddress}},
    {"bridges_and_tunnel_ahead_of_the_lan_with_its_default_route",
     true,
     true,
     {{kLan, kLanRouterAddress, 100}},
     {kLanAddress, kBusyBridgeAddress}},
    {"full_tunnel_vpn_beside_the_lans_default_route",
     true,
     true,
     {{kTunnel, "", 50}, {kLan, kLanRouterAddress, 100}},
     {kLanAddress, kBusyBridgeAddress}},
    {"bridge_default_route_with_the_lowest_metric",
     true,
     true,
     {{kBusyBridge, kBusyBridgeGateway, 10}, {kLan, kLanRouterAddress, 100}},
     {kBusyBridgeAddress, kLanAddress}},
    {"default_route_on_a_bridge_without_carrier_brings_it_no_place",
     true,
     true,
     {{kIdleBridge, "192.0.2.2", 0}},
     {kBusyBridgeAddress, kLanAddress}},
};

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lab, LocalAddressList, testing::ValuesIn(kComputers),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the fixture without a parameter, so GetParam must not be called here.
TEST_F(LocalAddressList, IsReadAfreshOnEveryCall)
{
    std::string error;
    ASSERT_EQ(ListedAddresses(), (std::vector<std::string>{kPcAddressA, kPcAddressB}));
    {
        // The inner scope matters: its end destroys `route`, which takes the default route away
        // again, and the next read must show the original order.
        ScratchLinks route;
        ASSERT_TRUE(route.AddDefaultRoute("pc1", kRouterAddressB, 0, &error)) << error;
        EXPECT_EQ(ListedAddresses(), (std::vector<std::string>{kPcAddressB, kPcAddressA}));
    }
    EXPECT_EQ(ListedAddresses(), (std::vector<std::string>{kPcAddressA, kPcAddressB}));
    ASSERT_TRUE(Lab::SetLinkUp("pc0", false, &error)) << error;
    EXPECT_EQ(ListedAddresses(), std::vector<std::string>{kPcAddressB});
}

} // namespace
