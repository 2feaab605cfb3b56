#include "tests/detect/RouterSideSocket.h"

#include "tests/support/lab/Lab.h"

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace detect_test {

namespace {

std::string Dotted(in_addr address)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

RouterSideSocket::~RouterSideSocket()
{
    if (m_fd >= 0)
        close(m_fd);
}

bool RouterSideSocket::Open(std::uint16_t port, std::string* error)
{
    bool made = fwu::lab::Lab::InNamespace(
        "router",
        [&] {
            if (struct if_nameindex* names = if_nameindex()) {
                for (struct if_nameindex* n = names; n->if_index != 0; ++n)
                    m_links[n->if_index] = n->if_name;
                if_freenameindex(names);
            }
            m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
            if (m_fd < 0)
                return;
            int on = 1;
            setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            setsockopt(m_fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
            setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
            sockaddr_in local{};
            local.sin_family = AF_INET;
            local.sin_port = htons(port);
            if (bind(m_fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
                if (error)
                    *error = std::string("bind: ") + std::strerror(errno);
                close(m_fd);
                m_fd = -1;
            }
        },
        error);
    return made && m_fd >= 0;
}

std::optional<CapturedDatagram> RouterSideSocket::Next(int timeoutMs)
{
    pollfd wait{m_fd, POLLIN, 0};
    if (m_fd < 0 || poll(&wait, 1, timeoutMs) <= 0)
        return std::nullopt;

    std::vector<std::uint8_t> buffer(70000);
    sockaddr_in from{};
    iovec io{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[256];
    msghdr message{};
    message.msg_name = &from;
    message.msg_namelen = sizeof from;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = recvmsg(m_fd, &message, 0);
    if (got < 0)
        return std::nullopt;

    CapturedDatagram datagram;
    datagram.bytes.assign(buffer.begin(), buffer.begin() + got);
    datagram.source = Dotted(from.sin_addr);
    datagram.sourcePort = ntohs(from.sin_port);
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
            in_pktinfo info;
            std::memcpy(&info, CMSG_DATA(c), sizeof info);
            datagram.destination = Dotted(info.ipi_addr);
            auto link = m_links.find(static_cast<unsigned>(info.ipi_ifindex));
            datagram.link = link != m_links.end() ? link->second : "?";
        }
    }
    return datagram;
}

std::vector<CapturedDatagram> RouterSideSocket::Drain(int quietMs)
{
    std::vector<CapturedDatagram> all;
    while (auto datagram = Next(quietMs))
        all.push_back(std::move(*datagram));
    return all;
}

bool RouterSideSocket::SendTo(const std::string& address, std::uint16_t port,
                              const std::vector<std::uint8_t>& bytes, std::string* error)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) {
        if (error)
            *error = "bad address " + address;
        return false;
    }
    ssize_t sent = sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    if (sent != static_cast<ssize_t>(bytes.size())) {
        if (error)
            *error = std::string("sendto: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool Shell(const std::string& command)
{
    return std::system(command.c_str()) == 0;
}

} // namespace detect_test
