// A datagram socket in the lab's router namespace, listening where the
// router's detection service listens: it sees exactly what the wizard's
// endpoints put on the wire (bytes, source, link of arrival) and can answer
// from the router's side. Plain POSIX, kept out of the sockets library's
// sight.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace detect_test {

struct CapturedDatagram {
    std::vector<std::uint8_t> bytes;
    std::string source;      // dotted
    std::uint16_t sourcePort = 0;
    std::string destination; // dotted, as addressed (255.255.255.255 for broadcasts)
    std::string link;        // router-side interface it came in on (r0, r1, r2)
};

class RouterSideSocket {
public:
    RouterSideSocket() = default;
    ~RouterSideSocket();
    RouterSideSocket(const RouterSideSocket&) = delete;
    RouterSideSocket& operator=(const RouterSideSocket&) = delete;

    // Binds 0.0.0.0:port inside the router namespace.
    bool Open(std::uint16_t port, std::string* error);
    // The next datagram, or nothing within the timeout.
    std::optional<CapturedDatagram> Next(int timeoutMs = 2000);
    // Everything that arrives within the time, in order.
    std::vector<CapturedDatagram> Drain(int quietMs = 200);
    bool SendTo(const std::string& address, std::uint16_t port, const std::vector<std::uint8_t>& bytes,
                std::string* error);

private:
    int m_fd = -1;
    // Interface names of the router namespace by index: the test runs in the
    // pc namespace, where the same numbers name other links.
    std::map<unsigned, std::string> m_links;
};

// Runs a shell command in the namespace the test runs in; true on exit 0.
bool Shell(const std::string& command);

} // namespace detect_test
