// What router-sim saw arrive: the wizard's detection requests as the router's
// side of the lab received them, read from router-sim's log.
#pragma once

#include "tests/support/lab/RouterSim.h"

#include <cstdint>
#include <string>
#include <vector>

namespace detection_test {

struct Request {
    std::string source;     // the wizard's address
    int sourcePort = 0;     // its socket's port
    std::string arrivedOn;  // router address of the link it came in on
    std::string destination;
    int length = 0;
    int opcode = -1;
    int sequence = -1;
    std::vector<std::uint8_t> bytes;
    int language = -1;      // set requests
    bool recordMatches = false;
};

class RouterWire {
public:
    explicit RouterWire(const fwu::lab::RouterSim& sim) : m_sim(sim) {}

    std::vector<Request> Discoveries() const { return Requests(0); }
    std::vector<Request> SetRequests() const { return Requests(1); }
    std::vector<Request> Requests(int opcode) const;
    // Those sent to 255.255.255.255, and those sent to one address (copies).
    std::vector<Request> Broadcasts(int opcode) const { return To(opcode, kBroadcast); }
    std::vector<Request> To(int opcode, const std::string& destination) const;

    static constexpr char kBroadcast[] = "255.255.255.255";

    // Waits, with the event loop running so that replies reach the page,
    // until `count` requests of the opcode have arrived.
    bool WaitForRequests(int opcode, std::size_t count, int realTimeoutMs = 3000) const;
    bool WaitForDiscoveries(std::size_t count) const { return WaitForRequests(0, count); }
    bool WaitForSetRequests(std::size_t count) const { return WaitForRequests(1, count); }

private:
    const fwu::lab::RouterSim& m_sim;
};

// Runs the event loop for a moment, long enough for a datagram that was sent
// to show in router-sim's log, so that its absence means something.
void Settle();

} // namespace detection_test
