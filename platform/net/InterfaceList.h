// Which of the computer's IPv4 addresses count as its network interfaces, and
// in which order: the rule behind the local host's entry of gethostbyname.
// Plain data in, plain data out, so that the rule can be tested without the
// system; PosixSockets.cpp feeds it what the system reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// One IPv4 address of one interface, as the system lists it.
struct InterfaceAddress {
    std::string device;        // the interface's name, without an address label ("eth0", not "eth0:1")
    std::uint32_t address = 0; // network byte order
    bool up = false;
    bool running = false;      // has carrier
    bool broadcast = false;
    bool loopback = false;
    bool pointToPoint = false;
};

// A default IPv4 route of the main routing table.
struct DefaultRoute {
    std::string device;
    std::uint32_t metric = 0;
};

// One IPv4 route of the main routing table; addresses in network byte order.
struct Route {
    std::string device;
    std::uint32_t destination = 0;
    std::uint32_t mask = 0;
    std::uint32_t gateway = 0; // 0: straight out of the device
    std::uint32_t metric = 0;
};

// The routes in the text of /proc/net/route. Lines that do not parse are
// skipped; routes that are not up or that reject are no way out and are left
// out.
std::vector<Route> ParseRoutes(std::string_view routeTable);

// The system's routes, read afresh from /proc/net/route; none when it cannot
// be read.
std::vector<Route> SystemRoutes();

// The default routes in the text of /proc/net/route (which shows the main
// table only). Lines that do not parse are skipped; routes that are not up or
// that reject are no way out and are left out.
std::vector<DefaultRoute> ParseDefaultRoutes(std::string_view routeTable);

// The addresses that lead somewhere a router could answer from: interface up
// and running, broadcast-capable, neither loopback nor point-to-point. Those
// of interfaces holding a default route come first, the interface with the
// lowest metric first; then the others, in the order given.
std::vector<std::uint32_t> RankInterfaceAddresses(const std::vector<InterfaceAddress>& addresses,
                                                  const std::vector<DefaultRoute>& defaultRoutes);

// The system's default routes, read afresh from /proc/net/route; none when
// it cannot be read.
std::vector<DefaultRoute> SystemDefaultRoutes();

} // namespace platform::net
