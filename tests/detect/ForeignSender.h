// A datagram socket in the lab's router namespace on an address router-sim
// does not answer from (198.51.100.9, link A): a stranger on the network that
// sends the wizard replies of its own. Plain POSIX, kept out of the sockets
// library's sight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace detection_test {

class ForeignSender {
public:
    ForeignSender() = default;
    ~ForeignSender();
    ForeignSender(const ForeignSender&) = delete;
    ForeignSender& operator=(const ForeignSender&) = delete;

    bool Open(const std::string& localAddress, std::string* error);
    bool SendTo(const std::string& address, int port, const std::vector<std::uint8_t>& bytes, std::string* error);

private:
    int m_fd = -1;
};

} // namespace detection_test
