// The lab itself: a limited broadcast from a socket bound to a pc address
// leaves through the link that holds the address and reaches a listener on
// UDP 916 in the router namespace.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/lab/SimClient.h"
#include "tests/support/lab/Lab.h"

namespace fwu::lab::test {
namespace {

struct Arrival {
  std::string payload;
  std::string source;       // address of the sender
  std::string localAddress; // router address of the link it came in on
  std::string destination;
};

// A UDP 916 listener made inside the router namespace; it stays there while
// the test goes on in pc.
class RouterListener {
 public:
  RouterListener() {
    std::string error;
    const bool entered = Lab::InNamespace("router", [this] {
      m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
      const int on = 1;
      setsockopt(m_fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
      sockaddr_in any{};
      any.sin_family = AF_INET;
      any.sin_port = htons(916);
      if (bind(m_fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        close(m_fd);
        m_fd = -1;
      }
    }, &error);
    EXPECT_TRUE(entered) << error;
  }
  ~RouterListener() {
    if (m_fd >= 0) close(m_fd);
  }
  bool ok() const { return m_fd >= 0; }

  std::optional<Arrival> Receive(int timeoutMs = 2000) {
    pollfd p{m_fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return std::nullopt;
    char buffer[1024];
    char control[CMSG_SPACE(sizeof(in_pktinfo))];
    sockaddr_in peer{};
    iovec io{buffer, sizeof buffer};
    msghdr message{};
    message.msg_name = &peer;
    message.msg_namelen = sizeof peer;
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = recvmsg(m_fd, &message, 0);
    if (n < 0) return std::nullopt;
    Arrival arrival;
    arrival.payload.assign(buffer, static_cast<std::size_t>(n));
    arrival.source = Text(peer.sin_addr);
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_PKTINFO) continue;
      in_pktinfo info;
      std::memcpy(&info, CMSG_DATA(c), sizeof info);
      arrival.localAddress = Text(info.ipi_spec_dst);
      arrival.destination = Text(info.ipi_addr);
    }
    return arrival;
  }

 private:
  static std::string Text(in_addr address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
  }
  int m_fd = -1;
};

struct LinkRow {
  const char* name;
  const char* link;
  const char* pcAddress;
  const char* routerAddress;
};

class LabBroadcastTest : public ::testing::TestWithParam<LinkRow> {};

TEST_P(LabBroadcastTest, LeavesThroughTheLinkOfTheBoundAddress) {
  FWU_REQUIRE_LAB();
  LinkGuard links;
  std::string error;
  ASSERT_TRUE(Lab::SetLinkUp(GetParam().link, true, &error)) << error;
  RouterListener listener;
  ASSERT_TRUE(listener.ok());

  UdpClient sender(GetParam().pcAddress);
  ASSERT_TRUE(sender.ok());
  ASSERT_TRUE(sender.Send(GetParam().name, "255.255.255.255", 916));

  const auto arrival = listener.Receive();
  ASSERT_TRUE(arrival);
  EXPECT_EQ(arrival->payload, GetParam().name);
  EXPECT_EQ(arrival->source, GetParam().pcAddress);
  EXPECT_EQ(arrival->localAddress, GetParam().routerAddress);
  EXPECT_EQ(arrival->destination, "255.255.255.255");
}

INSTANTIATE_TEST_SUITE_P(Lab, LabBroadcastTest,
                         ::testing::Values(LinkRow{"LinkA", "pc0", kPcAddressA, kRouterAddressA},
                                           LinkRow{"LinkB", "pc1", kPcAddressB, kRouterAddressB},
                                           LinkRow{"LinkC", "pc2", kPcAddressC, kRouterAddressC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lab, ALinkThatIsDownCarriesNothing) {
  FWU_REQUIRE_LAB();
  LinkGuard links;
  std::string error;
  ASSERT_TRUE(Lab::SetLinkUp("pc1", false, &error)) << error;
  RouterListener listener;
  ASSERT_TRUE(listener.ok());

  UdpClient onB(kPcAddressB);
  onB.Send("lost", "255.255.255.255", 916);  // the kernel may or may not report the loss
  UdpClient onA(kPcAddressA);
  ASSERT_TRUE(onA.Send("arrives", "255.255.255.255", 916));
  const auto arrival = listener.Receive();
  ASSERT_TRUE(arrival);
  EXPECT_EQ(arrival->payload, "arrives");
}

}  // namespace
}  // namespace fwu::lab::test
