// Which addresses count as the computer's network interfaces and in which
// order, from what the system reports: the interface flags and the default
// routes of /proc/net/route.
#include "platform/net/InterfaceList.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

namespace {

using platform::net::DefaultRoute;
using platform::net::InterfaceAddress;

// Flags as letters: U up, R running, B broadcast, L loopback, P point to point.
struct Link {
    const char* device;
    const char* address;
    const char* flags;
};

// Links stand in the order the system reports them, which matters wherever routes do not decide.
// Each route is a device and its metric.
struct RankCase {
    const char* name;
    std::vector<Link> links;
    std::vector<DefaultRoute> routes;
    std::vector<std::string> expected;
};
// Lets GoogleTest show the case by its name instead of its bytes.
void PrintTo(const RankCase& c, std::ostream* os) { *os << c.name; }

// Turns the short table form into the structure under test. Each flag is set by its letter alone,
// so a case can combine them freely, even as a real system would not.
InterfaceAddress Entry(const Link& link)
{
    InterfaceAddress a;
    a.device = link.device;
    // inet_addr gives network byte order, the order Dotted expects, so addresses come back in the
    // same spelling.
    a.address = inet_addr(link.address);
    std::string flags = link.flags;
    a.up = flags.find('U') != std::string::npos;
    a.running = flags.find('R') != std::string::npos;
    a.broadcast = flags.find('B') != std::string::npos;
    a.loopback = flags.find('L') != std::string::npos;
    a.pointToPoint = flags.find('P') != std::string::npos;
    return a;
}

// inet_ntoa writes to a buffer that later calls reuse. Returning a std::string copies the text at
// once, so several calls can stand in one expression.
std::string Dotted(std::uint32_t address)
{
    in_addr a{};
    a.s_addr = address;
    return inet_ntoa(a);
}

class RankAddresses : public testing::TestWithParam<RankCase> {};

// Compares dotted text instead of numbers, so a failure shows readable addresses. Both the
// selection and the order must match.
TEST_P(RankAddresses, ListsTheLinksThatCountBestRouteFirst)
{
    std::vector<InterfaceAddress> entries;
    for (const Link& link : GetParam().links)
        entries.push_back(Entry(link));
    std::vector<std::string> ranked;
    for (std::uint32_t address : platform::net::RankInterfaceAddresses(entries, GetParam().routes))
        ranked.push_back(Dotted(address));
    EXPECT_EQ(ranked, GetParam().expected);
}

// An address counts only with U, R and B set and neither L nor P. Among those, links with a
// default route come first, by lowest metric: eth0 with 700 and 50 ranks as 50 and so beats wlan0
// with 100. Ties and links without a route keep the order given. A route on a link that does not
// count has no effect: tun0 has metric 0 but is point to point, so eth0 with 100 leads and
// docker0, which has no route, follows.
const RankCase kRankCases[] = {
    {"only_up_running_broadcast_links_that_are_not_loopback_or_point_to_point",
     {{"lo", "127.0.0.1", "URBL"},
      {"eth1", "192.0.2.9", "B"},
      {"docker0", "192.0.2.1", "UB"},
      {"tun0", "192.0.2.49", "URP"},
      {"wg0", "192.0.2.57", "UR"},
      {"odd0", "192.0.2.61", "URBP"},
      {"eth0", "192.0.2.33", "URB"}},
     {},
     {"192.0.2.33"}},
    {"no_default_route_keeps_the_systems_order",
     {{"virbr0", "192.0.2.17", "URB"}, {"eth0", "192.0.2.33", "URB"}, {"wlan0", "192.0.2.65", "URB"}},
     {},
     {"192.0.2.17", "192.0.2.33", "192.0.2.65"}},
    {"the_default_route_link_comes_first",
     {{"virbr0", "192.0.2.17", "URB"}, {"eth0", "192.0.2.33", "URB"}, {"wlan0", "192.0.2.65", "URB"}},
     {{"eth0", 100}},
     {"192.0.2.33", "192.0.2.17", "192.0.2.65"}},
    {"lowest_metric_first",
     {{"virbr0", "192.0.2.17", "URB"}, {"eth0", "192.0.2.33", "URB"}, {"wlan0", "192.0.2.65", "URB"}},
     {{"eth0", 600}, {"wlan0", 100}},
     {"192.0.2.65", "192.0.2.33", "192.0.2.17"}},
    {"equal_metrics_keep_the_systems_order",
     {{"eth0", "192.0.2.33", "URB"}, {"wlan0", "192.0.2.65", "URB"}},
     {{"wlan0", 100}, {"eth0", 100}},
     {"192.0.2.33", "192.0.2.65"}},
    {"a_links_best_route_ranks_it",
     {{"eth0", "192.0.2.33", "URB"}, {"wlan0", "192.0.2.65", "URB"}},
     {{"eth0", 700}, {"wlan0", 100}, {"eth0", 50}},
     {"192.0.2.33", "192.0.2.65"}},
    {"full_tunnel_vpn_leaves_the_lan_first",
     {{"docker0", "192.0.2.1", "URB"}, {"tun0", "192.0.2.49", "URP"}, {"eth0", "192.0.2.33", "URB"}},
     {{"tun0", 0}, {"eth0", 100}},
     {"192.0.2.33", "192.0.2.1"}},
    {"every_address_of_a_link_moves_with_it",
     {{"docker0", "192.0.2.1", "URB"}, {"eth0", "192.0.2.33", "URB"}, {"eth0", "192.0.2.34", "URB"}},
     {{"eth0", 100}},
     {"192.0.2.33", "192.0.2.34", "192.0.2.1"}},
    {"routes_on_links_that_do_not_count_change_nothing",
     {{"br0", "192.0.2.1", "UB"}, {"eth0", "192.0.2.33", "URB"}, {"wlan0", "192.0.2.65", "URB"}},
     {{"br0", 0}, {"gone0", 1}},
     {"192.0.2.33", "192.0.2.65"}},
    {"nothing_to_list", {{"lo", "127.0.0.1", "URL"}}, {{"eth0", 100}}, {}},
};

// The case names become part of the test names, which is why they are written with underscores and
// must be unique.
INSTANTIATE_TEST_SUITE_P(Computers, RankAddresses, testing::ValuesIn(kRankCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The table is the whole text of /proc/net/route, heading included, and expected lists device and
// metric in the order of its lines.
struct ParseCase {
    const char* name;
    std::string table;
    std::vector<std::pair<std::string, std::uint32_t>> expected;
};
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// Must stay above kParseCases: objects in one source file are initialised in order, and the cases
// copy this string while they are built. It is a std::string so that literals can be added to it.
const std::string kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT                      \n";

class ParseRoutes : public testing::TestWithParam<ParseCase> {};

// Reduces each route to a pair, which can be compared and printed without further help.
TEST_P(ParseRoutes, FindsTheDefaultRoutesThatLeadOut)
{
    std::vector<std::pair<std::string, std::uint32_t>> found;
    for (const DefaultRoute& route : platform::net::ParseDefaultRoutes(GetParam().table))
        found.emplace_back(route.device, route.metric);
    EXPECT_EQ(found, GetParam().expected);
}

// Every route with its addresses as the kernel prints them: the gateway is
// where detection copies its requests.
TEST(ParseAllRoutes, GivesDestinationMaskAndGatewayInNetworkOrder)
{
    std::string table = kHeader + "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                  "eth0\t000200C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
                                  "eth1\t00000000\t010200C0\t0002\t0\t0\t5\t00000000\t0\t0\t0\n"
                                  "wlan0\t00000000\t410200C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n";
    std::vector<std::string> found;
    // The qualified name is needed, because plain ParseRoutes means the fixture class here.
    for (const platform::net::Route& r : platform::net::ParseRoutes(table))
        found.push_back(r.device + " " + Dotted(r.destination) + "/" + Dotted(r.mask) + " via " + Dotted(r.gateway) +
                        " metric " + std::to_string(r.metric));
    std::vector<std::string> expected{
        "eth0 0.0.0.0/0.0.0.0 via 192.0.2.1 metric 100",
        "eth0 192.0.2.0/255.255.255.0 via 0.0.0.0 metric 100",
        "wlan0 0.0.0.0/0.0.0.0 via 192.0.2.65 metric 600",
    };
    EXPECT_EQ(found, expected) << "a route that is not up is left out";
}

// A default route needs a zero destination and a zero mask; a gateway is not required, as wg0
// shows. Flags 0201 are up but carry the reject bit, and 0200 and 0002 lack the up bit, so none of
// them leads out. The metric must fit 32 bits without a sign, which rules out -1 and 99999999999.
// The last malformed case ends in a good line with a carriage return, proving that bad lines do
// not stop the reading. A final line without a newline counts too.
const ParseCase kParseCases[] = {
    {"empty", "", {}},
    {"header_only", kHeader, {}},
    {"desktop_with_two_ways_out",
     kHeader + "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0          \n"
               "eth0\t000200C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0          \n"
               "wlan0\t00000000\t410200C0\t0003\t0\t0\t600\t00000000\t0\t0\t0          ",
     {{"eth0", 100}, {"wlan0", 600}}},
    {"default_without_a_gateway", kHeader + "wg0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", {{"wg0", 0}}},
    {"unreachable_and_down_routes_lead_nowhere",
     kHeader + "*\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n"
               "eth1\t00000000\t010200C0\t0200\t0\t0\t5\t00000000\t0\t0\t0\n"
               "eth2\t00000000\t010200C0\t0002\t0\t0\t5\t00000000\t0\t0\t0\n",
     {}},
    {"zero_destination_with_a_mask_is_no_default",
     kHeader + "eth0\t00000000\t00000000\t0001\t0\t0\t0\t000000FF\t0\t0\t0\n", {}},
    {"malformed_lines_are_skipped",
     kHeader + "eth0\t00000000\t010200C0\n"
               "eth0\tzzzzzzzz\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
               "eth0\t00000000\t010200C0\t0003\t0\t0\t-1\t00000000\t0\t0\t0\n"
               "eth0\t00000000\t010200C0\t0003\t0\t0\t99999999999\t00000000\t0\t0\t0\n"
               "\n\r\n"
               "eth9\t00000000\t010200C0\t0003\t0\t0\t7\t00000000\t0\t0\t0\r\n",
     {{"eth9", 7}}},
};

// Each case runs as a test of its own, so one table that is read wrongly does not hide the others.
INSTANTIATE_TEST_SUITE_P(Tables, ParseRoutes, testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
