// router-sim in the lab's router namespace, reached from pc the way the
// wizard reaches it: broadcasts over each link, answers from the link's own
// address, and the web server on the router's address.

#include <gtest/gtest.h>

#include <string>

#include "tests/lab/SimClient.h"
#include "tests/support/lab/Lab.h"

namespace fwu::lab::test {
namespace {

// The length 8 is passed explicitly because the literal starts with a NUL, at which a plain
// C-string conversion would stop and give an empty string. Bytes 4 and 5 hold the sequence number,
// low byte first: E8 03 is 0x03E8, or 1000.
const std::string kDiscovery("\0\0\0\0\xE8\x03\0\0", 8);

bool IsIn(const JsonValue& e) { return e.Is("event", "udp") && e.Is("dir", "in"); }

// A failed start is recorded with EXPECT, which does not end the test, and the null pointer is
// still returned. Callers must therefore ASSERT on the result before they use it.
std::unique_ptr<RouterSim> StartInRouter(const std::vector<std::string>& args) {
  std::string error;
  auto sim = RouterSim::Start(args, Where::RouterNamespace, &error);
  EXPECT_TRUE(sim) << error;
  return sim;
}

struct LinkRow {
  const char* name;
  const char* link;
  const char* pcAddress;
  const char* routerAddress;
};

class RouterSimLinkTest : public ::testing::TestWithParam<LinkRow> {};

TEST_P(RouterSimLinkTest, AnswersABroadcastFromTheAddressOfThatLink) {
  FWU_REQUIRE_LAB();
  LinkGuard links;
  std::string error;
  ASSERT_TRUE(Lab::SetLinkUp(GetParam().link, true, &error)) << error;
  auto sim = StartInRouter({});
  ASSERT_TRUE(sim);
  ASSERT_EQ(sim->UdpPort(), 916);

  UdpClient client(GetParam().pcAddress);
  ASSERT_TRUE(client.Send(kDiscovery, "255.255.255.255", 916));
  const auto reply = client.Receive();
  ASSERT_TRUE(reply);
  // An 8-byte header followed by a 469-byte record.
  EXPECT_EQ(reply->bytes.size(), 477u);
  EXPECT_EQ(reply->fromAddress, GetParam().routerAddress);
  EXPECT_EQ(reply->fromPort, 916);

  const auto in = sim->WaitForEvent(IsIn);
  ASSERT_TRUE(in);
  // The two fields differ for a broadcast: "local" must name the router's own address on this
  // link, while "destination" keeps the broadcast address the client sent to.
  EXPECT_EQ(in->Str("local"), std::string(GetParam().routerAddress) + ":916");
  EXPECT_EQ(in->Str("destination"), "255.255.255.255");
  EXPECT_EQ(in->Str("peer"), std::string(GetParam().pcAddress) + ":" + std::to_string(client.Port()));
  EXPECT_EQ(sim->Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(RouterSim, RouterSimLinkTest,
                         ::testing::Values(LinkRow{"LinkA", "pc0", kPcAddressA, kRouterAddressA},
                                           LinkRow{"LinkB", "pc1", kPcAddressB, kRouterAddressB},
                                           LinkRow{"LinkC", "pc2", kPcAddressC, kRouterAddressC}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RouterSimLab, BindListensOnOneLinkOnly) {
  FWU_REQUIRE_LAB();
  auto sim = StartInRouter({"--bind", kRouterAddressB});
  ASSERT_TRUE(sim);
  UdpClient onA(kPcAddressA);
  UdpClient onB(kPcAddressB);
  ASSERT_TRUE(onA.Send(kDiscovery, "255.255.255.255", 916));
  ASSERT_TRUE(onB.Send(kDiscovery, "255.255.255.255", 916));

  // Waiting for onB's reply first lets the check on onA use a zero timeout: onA sent its request
  // earlier, so an answer to it would be expected by now.
  const auto reply = onB.Receive();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->fromAddress, kRouterAddressB);
  EXPECT_FALSE(onA.Receive(std::chrono::milliseconds(0)));
  EXPECT_EQ(sim->Stop(), 0);
  // Both clients sent a request, so a count of one shows that the datagram from onA was not even
  // logged as received. Counting after Stop covers the whole run.
  const auto in = sim->EventsWhere(IsIn);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].Str("local"), std::string(kRouterAddressB) + ":916");
}

// One request must bring two replies in a fixed order, the usual address first. The payloads are
// identical, so the sender's address is the sole difference a client can see.
TEST(RouterSimLab, SecondReplyComesFromTheOtherRouterAddress) {
  FWU_REQUIRE_LAB();
  auto sim = StartInRouter({"--second-from", kRouterSecondAddressA});
  ASSERT_TRUE(sim);
  UdpClient client(kPcAddressA);
  ASSERT_TRUE(client.Send(kDiscovery, "255.255.255.255", 916));
  const auto first = client.Receive();
  const auto second = client.Receive();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->fromAddress, kRouterAddressA);
  EXPECT_EQ(second->fromAddress, kRouterSecondAddressA);
  EXPECT_EQ(first->bytes, second->bytes);
}

TEST(RouterSimLab, WebServerAnswersOnTheRouterAddress) {
  FWU_REQUIRE_LAB();
  auto sim = StartInRouter({});
  ASSERT_TRUE(sim);
  ASSERT_EQ(sim->HttpPort(), 80);
  TcpClient client(kRouterAddressA, 80);
  ASSERT_TRUE(client.ok());
  const std::string body = WizardBody(kFirmwareBoundary, ".\\fw.bin", PatternBytes(5000));
  ASSERT_TRUE(client.Send(PostRequest("/upgrade_flash.cgi",
                                      {FirmwareContentType(), "Authorization: Basic " + Base64("admin:admin")}, body)));
  const auto reply = client.ReadReply();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200);
  const auto entry = sim->WaitForEvent([](const JsonValue& e) { return e.Is("event", "http"); });
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->Str("local"), std::string(kRouterAddressA) + ":80");
  EXPECT_EQ(entry->Str("saved_as"), "001-fw.bin");
}

}  // namespace
}  // namespace fwu::lab::test
