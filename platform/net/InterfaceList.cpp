/*
 * Turns the kernel's route table text into records and uses them to put interface addresses in
 * order. ParseRoutes cuts the text into lines and keeps those ParseRouteLine accepts;
 * ParseDefaultRoutes narrows that result further. The System functions run the same parsers over
 * text read anew on each call, so nothing is cached. RankInterfaceAddresses touches no system
 * state: it joins addresses and default routes by device name, which must therefore be spelled
 * alike in both lists.
 */
#include "platform/net/InterfaceList.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace platform::net {

namespace {

// Route flags as /proc/net/route prints them (linux/route.h).
constexpr unsigned kRouteUp = 0x0001;
constexpr unsigned kRouteReject = 0x0200;

constexpr char kRouteTablePath[] = "/proc/net/route";

// Succeeds only when the whole text is one number that fits: an empty text, "12x" and an
// overflowing value all fail.
bool ParseNumber(std::string_view text, int base, unsigned long& value)
{
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, base);
    return error == std::errc() && stop == end;
}

// Splits at runs of blanks, so no field is ever empty. The views point into line's text and must
// not outlive it.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t start = line.find_first_not_of(" \t\r", at);
        // Only blanks are left at the end of the line.
        if (start == std::string_view::npos)
            break;
        std::size_t stop = line.find_first_of(" \t\r", start);
        if (stop == std::string_view::npos)
            stop = line.size();
        fields.push_back(line.substr(start, stop - start));
        at = stop;
    }
    return fields;
}

// Iface Destination Gateway Flags RefCnt Use Metric Mask ...
// The kernel prints each address as the hexadecimal value of its network-order
// bytes read as a host integer, so parsing it back gives the same bytes.
bool ParseRouteLine(std::string_view line, Route& route)
{
    std::vector<std::string_view> f = Fields(line);
    // The mask, f[7], is the last field read, so eight are the least that will do.
    if (f.size() < 8)
        return false;
    unsigned long destination = 0, gateway = 0, flags = 0, metric = 0, mask = 0;
    // The table's heading line drops out here: "Destination" begins with hexadecimal digits, but
    // parsing stops at the "s".
    if (!ParseNumber(f[1], 16, destination) || !ParseNumber(f[2], 16, gateway) || !ParseNumber(f[3], 16, flags) ||
        !ParseNumber(f[6], 10, metric) || !ParseNumber(f[7], 16, mask))
        return false;
    if (!(flags & kRouteUp) || (flags & kRouteReject))
        return false;
    // unsigned long may have 64 bits, so the range is checked before the casts below could cut a
    // value. The route is written only once every check has passed.
    constexpr unsigned long kMax = std::numeric_limits<std::uint32_t>::max();
    if (f[0] == "*" || metric > kMax || destination > kMax || gateway > kMax || mask > kMax)
        return false;
    route.device = std::string(f[0]);
    route.destination = static_cast<std::uint32_t>(destination);
    route.mask = static_cast<std::uint32_t>(mask);
    route.gateway = static_cast<std::uint32_t>(gateway);
    route.metric = static_cast<std::uint32_t>(metric);
    return true;
}

std::string ReadRouteTable()
{
    std::ifstream file(kRouteTablePath);
    if (!file)
        return {};
    std::ostringstream text;
    // Copies to the end of the stream without asking for a size, as files under /proc report 0.
    text << file.rdbuf();
    return text.str();
}

bool Counts(const InterfaceAddress& a)
{
    return a.up && a.running && a.broadcast && !a.loopback && !a.pointToPoint;
}

} // namespace

std::vector<Route> ParseRoutes(std::string_view routeTable)
{
    std::vector<Route> routes;
    while (!routeTable.empty()) {
        // A last line without a newline gives npos: substr then takes all that is left, and the
        // rest becomes empty, which ends the loop.
        std::size_t end = routeTable.find('\n');
        std::string_view line = routeTable.substr(0, end);
        routeTable = end == std::string_view::npos ? std::string_view() : routeTable.substr(end + 1);
        Route route;
        if (ParseRouteLine(line, route))
            routes.push_back(std::move(route));
    }
    return routes;
}

std::vector<Route> SystemRoutes()
{
    return ParseRoutes(ReadRouteTable());
}

std::vector<DefaultRoute> ParseDefaultRoutes(std::string_view routeTable)
{
    std::vector<DefaultRoute> routes;
    for (Route& route : ParseRoutes(routeTable)) {
        if (route.destination == 0 && route.mask == 0)
            routes.push_back({std::move(route.device), route.metric});
    }
    return routes;
}

std::vector<std::uint32_t> RankInterfaceAddresses(const std::vector<InterfaceAddress>& addresses,
                                                  const std::vector<DefaultRoute>& defaultRoutes)
{
    // An interface may hold several default routes; its best one ranks it.
    std::map<std::string, std::uint32_t, std::less<>> bestMetric;
    for (const DefaultRoute& route : defaultRoutes) {
        // emplace leaves an existing entry alone, so the lower metric is merged by hand: 600
        // followed by 100 leaves 100.
        auto [at, added] = bestMetric.emplace(route.device, route.metric);
        if (!added)
            at->second = std::min(at->second, route.metric);
    }

    struct Ranked {
        bool hasDefaultRoute;
        std::uint32_t metric;
        std::uint32_t address;
    };
    std::vector<Ranked> ranked;
    for (const InterfaceAddress& a : addresses) {
        if (!Counts(a))
            continue;
        auto route = bestMetric.find(a.device);
        bool hasRoute = route != bestMetric.end();
        // The 0 for a missing route is a filler; the comparison below never reads it.
        ranked.push_back({hasRoute, hasRoute ? route->second : 0, a.address});
    }
    // Stable: equal ranks, and every interface without a default route, keep
    // the system's order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& x, const Ranked& y) {
        // With eth1 lacking a route, wlan0 at 600 and eth0 at 100, the order becomes eth0, wlan0,
        // eth1.
        if (x.hasDefaultRoute != y.hasDefaultRoute)
            return x.hasDefaultRoute;
        return x.hasDefaultRoute && x.metric < y.metric;
    });

    std::vector<std::uint32_t> result;
    result.reserve(ranked.size());
    for (const Ranked& r : ranked)
        result.push_back(r.address);
    return result;
}

std::vector<DefaultRoute> SystemDefaultRoutes()
{
    return ParseDefaultRoutes(ReadRouteTable());
}

} // namespace platform::net
