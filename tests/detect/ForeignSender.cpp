/*
 * Holds one UDP socket that lives in the router namespace and sends datagrams from a chosen local
 * address. Open must succeed before SendTo, which uses the stored descriptor as it is. A socket
 * stays in the namespace it was created in, so SendTo needs no switch of its own.
 */
#include "tests/detect/ForeignSender.h"

#include "tests/support/lab/Lab.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace detection_test {

namespace {

// Call this straight after the failed system call, since errno is read here. It returns false so
// that a caller can return its result directly.
bool Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return false;
}

sockaddr_in Ipv4(const std::string& address, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &a.sin_addr);
    return a;
}

} // namespace

ForeignSender::~ForeignSender()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool ForeignSender::Open(const std::string& localAddress, std::string* error)
{
    bool made = false;
    bool entered = fwu::lab::Lab::InNamespace("router", [&] {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0) {
            Fail(error, "socket");
            return;
        }
        // Port 0 lets the kernel pick a free source port; only the address matters here.
        sockaddr_in local = Ipv4(localAddress, 0);
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
            Fail(error, "bind " + localAddress);
            return;
        }
        // The lambda returns nothing, so this flag carries its success out to Open.
        made = true;
    }, error);
    return entered && made;
}

bool ForeignSender::SendTo(const std::string& address, int port, const std::vector<std::uint8_t>& bytes,
                           std::string* error)
{
    sockaddr_in to = Ipv4(address, port);
    ssize_t sent = sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (sent != static_cast<ssize_t>(bytes.size()))
        return Fail(error, "sendto " + address);
    return true;
}

} // namespace detection_test
