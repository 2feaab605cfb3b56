// fwupgrade-cli on a computer whose firewall lets in only answers to what it
// sent (tests/support/lab/PcFirewall.h): discover and upgrade find the router
// through the copies of their requests, and when nothing answers the last
// lines say how to let the router's answers in.
#include "tests/cli/CliProcess.h"
#include "tests/support/lab/Lab.h"
#include "tests/support/lab/PcFirewall.h"
#include "tests/support/lab/ScratchLinks.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fwu::cli_test {
namespace {

using lab::JsonValue;
using lab::RouterSim;

constexpr char kPassword[] = "Pw-firewall-case";
constexpr char kImage[] = "Firmware/Brevane_FW.bin";

// The lines that close a search nobody answered, for the lab's first link.
const char* const kHintLines[] = {
    "fwupgrade-cli: a firewall on this computer can drop the router's answers;\n",
    "  let in UDP from source port 916 on the local network (198.51.100.0/24):\n",
    "  ufw:       sudo ufw allow proto udp from 198.51.100.0/24 port 916\n",
    "  firewalld: sudo firewall-cmd --add-service=fwupgrade\n",
    "  nftables:  sudo nft insert rule inet filter input ip saddr 198.51.100.0/24 udp sport 916 accept\n",
};

// The pieces are joined with nothing between them because each one already ends in its own
// newline. The result is compared byte for byte with the end of standard error, so a changed word,
// space or order in kHintLines fails the rows that expect the hint.
std::string HintText() {
  std::string text;
  for (const char* line : kHintLines) text += line;
  return text;
}

// One run of the program behind the lab's network. The rows fill it by position, so a new field
// belongs at the end with a default, or the existing rows shift.
struct FirewallRow {
  const char* name;
  bool firewall;
  const char* gatewayOnA; // default route on link A through it; nullptr: none
  std::vector<std::string> args;
  int exitCode;
  bool endsWithHint;
  // Gets the parsed standard output and the router's log. It is skipped when empty and in rows
  // without --json, which return before the parse.
  std::function<void(const JsonValue&, RouterSim&)> check;
  bool json = true; // discover writes its messages only without --json
};
// gtest finds this by argument-dependent lookup, so it has to stay in the row's own namespace. A
// failure then shows the row's name instead of its raw bytes.
void PrintTo(const FirewallRow& row, std::ostream* os) { *os << row.name; }

class CliThroughFirewall : public ::testing::TestWithParam<FirewallRow> {};

// Each discovery request as the router heard it: (the computer's address, destination).
std::map<std::pair<std::string, std::string>, int> DiscoveriesHeard(RouterSim& sim) {
  // Counting, rather than collecting a set, makes a request that was sent twice show up as 2.
  std::map<std::pair<std::string, std::string>, int> heard;
  for (const JsonValue& e : sim.EventsWhere([](const JsonValue& e) {
         return e.Is("event", "udp") && e.Is("dir", "in") && e.Int("opcode") == 0;
       })) {
    std::string peer = e.Str("peer");
    ++heard[{peer.substr(0, peer.find(':')), e.Str("destination")}];
  }
  return heard;
}

// Keeps the order in which the log returns the set requests, so a comparison checks that the
// broadcast precedes its copy as well as how many there were.
std::vector<std::string> SetDestinations(RouterSim& sim) {
  std::vector<std::string> destinations;
  for (const JsonValue& e : sim.EventsWhere([](const JsonValue& e) {
         return e.Is("event", "udp") && e.Is("dir", "in") && e.Has("language");
       }))
    destinations.push_back(e.Str("destination"));
  return destinations;
}

TEST_P(CliThroughFirewall, FindsTheRouterThroughTheCopiesOrSaysHowToLetItsAnswersIn) {
  FWU_REQUIRE_LAB();
  const FirewallRow& row = GetParam();
  std::string error;
  lab::ScratchLinks links;
  // Route and firewall are in place before the simulator and the program start, so the first
  // request already meets them. As locals of the test they stay in scope until the row's check has
  // run.
  if (row.gatewayOnA) {
    ASSERT_TRUE(links.AddDefaultRoute("pc0", row.gatewayOnA, 100, &error)) << error;
  }
  lab::PcFirewall firewall;
  if (row.firewall) {
    ASSERT_TRUE(firewall.Up(&error)) << error;
  }
  auto sim = RouterSim::Start({"--pass", kPassword}, lab::Where::RouterNamespace, &error);
  ASSERT_TRUE(sim) << error;
  WorkFolder folder;
  std::vector<std::string> args = row.args;
  if (row.json) args.push_back("--json");
  CliResult result = RunCli({args, {{"FWUPGRADE_PASSWORD", kPassword}}, folder.Path()});

  EXPECT_EQ(result.exitCode, row.exitCode) << result.err;
  std::string hint = HintText();
  // The length is tested first: on a shorter text the subtraction would wrap around to a huge
  // position and compare would throw instead of reporting a mismatch.
  bool endsWithHint = result.err.size() >= hint.size() && result.err.compare(result.err.size() - hint.size(),
                                                                             hint.size(), hint) == 0;
  // Checked in both directions, so a successful run that still closes with the firewall advice
  // fails too.
  EXPECT_EQ(endsWithHint, row.endsWithHint) << result.err;
  if (!row.json) return;
  std::optional<JsonValue> json = JsonValue::Parse(result.out);
  ASSERT_TRUE(json) << result.out;
  if (row.check) row.check(*json, *sim);
}

const std::string kBroadcast = "255.255.255.255";

INSTANTIATE_TEST_SUITE_P(
    Cli, CliThroughFirewall,
    ::testing::Values(
        FirewallRow{"DiscoverCopiesEachRequestToItsLinksGateway", false, lab::kRouterAddressA,
                    {"discover", "--timeout", "2"}, 0, false,
                    [](const JsonValue& json, RouterSim& sim) {
                      EXPECT_EQ(json["routers"].Items().size(), 2u) << "on both links, as without the copies";
                      // Link A alone has a default gateway here, so there are two broadcasts but
                      // one copy. The 2 s limit ends before a repeat is due, which keeps each
                      // count at 1.
                      std::map<std::pair<std::string, std::string>, int> expected{
                          {{lab::kPcAddressA, kBroadcast}, 1},
                          {{lab::kPcAddressA, lab::kRouterAddressA}, 1},
                          {{lab::kPcAddressB, kBroadcast}, 1}};
                      EXPECT_EQ(DiscoveriesHeard(sim), expected);
                    }},
        FirewallRow{"DiscoverFindsTheRouterAsDefaultGateway", true, lab::kRouterAddressA,
                    {"discover", "--timeout", "2"}, 0, false,
                    [](const JsonValue& json, RouterSim&) {
                      // Fatal on purpose: the lines below index entry 0.
                      ASSERT_EQ(json["routers"].Items().size(), 1u) << "the answers on the other link are dropped";
                      EXPECT_EQ(json["routers"].Items()[0].Str("address"), lab::kRouterAddressA);
                      EXPECT_EQ(json["routers"].Items()[0].Str("local_address"), lab::kPcAddressA);
                    }},
        FirewallRow{"DiscoverWithoutDefaultRouteEndsWithTheFirewallRules", true, nullptr,
                    {"discover", "--timeout", "2"}, 2, true, nullptr, false},
        FirewallRow{"UpgradeFindsTheRouterAsDefaultGatewayTwice", true, lab::kRouterAddressA,
                    {"upgrade", "--image", kImage, "--pack-delay", "0"}, 0, false,
                    [](const JsonValue& json, RouterSim& sim) {
                      EXPECT_EQ(json["router"].Str("found_by"), "discovery");
                      EXPECT_EQ(json["router"].Str("address"), lab::kRouterAddressA);
                      EXPECT_EQ(json["language_pack"].Str("result"), "accepted");
                      // Two searches, each with one set request and its copy.
                      std::vector<std::string> expected{kBroadcast, lab::kRouterAddressA, kBroadcast,
                                                        lab::kRouterAddressA};
                      // Four entries in this order mean that the search before the firmware and
                      // the one before the language pack both sent a copy to the gateway.
                      EXPECT_EQ(SetDestinations(sim), expected);
                    }},
        FirewallRow{"UpgradeWithTheGivenAddressOnTheSecondLink", true, nullptr,
                    {"upgrade", "--image", kImage, "--pack-delay", "0", "--router", lab::kRouterAddressB}, 0, false,
                    [](const JsonValue& json, RouterSim& sim) {
                      // With the address given there is no search before the firmware. The one
                      // left, for the pack, copies its request to that address, so it works on
                      // link B with no default route.
                      EXPECT_EQ(json["router"].Str("found_by"), "argument");
                      EXPECT_EQ(json["language_pack"].Str("result"), "accepted");
                      std::vector<std::string> expected{kBroadcast, lab::kRouterAddressB};
                      EXPECT_EQ(SetDestinations(sim), expected);
                    }},
        FirewallRow{"UpgradeWithoutDefaultRouteEndsWithTheFirewallRules", true, nullptr,
                    {"upgrade", "--image", kImage, "--timeout", "2"}, 2, true,
                    [](const JsonValue& json, RouterSim&) { EXPECT_TRUE(json["router"].IsNull()); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fwu::cli_test
