// Detection on a computer whose firewall lets in only answers to what it sent
// (tests/support/lab/PcFirewall.h): every broadcast request also goes, the
// same bytes from the same socket, to the link's default gateway and to the
// router's address when the page knows it, and the set request to the
// router that answered. Without the firewall nothing else changes; a router
// that answers both copies is taken once.
#include "detect/DetectionTexts.h"
#include "tests/detect/DetectionLabFixture.h"
#include "tests/support/lab/PcFirewall.h"
#include "tests/support/lab/ScratchLinks.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace detection_test {
namespace {

using namespace fwu::lab;

// The clock is stepped, so the tests walk a search in strides of this length; six of them reach
// the 30 s mark where it gives up.
constexpr std::uint64_t kRepeatMs = 5000;
constexpr std::uint64_t kSetDelayMs = 2000;
constexpr int kRouterBuild = 12; // router-sim's default

// The computer: a default route on link A through `gatewayOnA` (nullptr:
// none), and the address typed on the login page (nullptr: none).
void BuildComputer(ScratchLinks& links, const char* gatewayOnA, const char* typedAddress)
{
    std::string error;
    if (gatewayOnA) {
        ASSERT_TRUE(links.AddDefaultRoute("pc0", gatewayOnA, 100, &error)) << error;
    }
    // With nullptr the text stays all zero, as the fixture's reset left it.
    if (typedAddress)
        std::snprintf(UpgradeContext.deviceIpText, sizeof UpgradeContext.deviceIpText, "%s", typedAddress);
}

// Counts what router-sim logged as sent, so a test can wait for an answer to be on its way even
// when the page should ignore it or the firewall drop it.
std::size_t RouterSent(const RouterSim& sim, const char* kind)
{
    return sim.EventsWhere([kind](const JsonValue& e) { return e.Is("dir", "out") && e.Is("kind", kind); }).size();
}

// ---- Without the firewall: the copies, and nothing else ----------------------

using Leg = std::pair<std::string, std::string>; // the request's source (its link), its destination

struct CopiesCase {
    const char* name;
    PageKind kind;
    const char* gatewayOnA;
    const char* typedAddress;
    // Compared as a whole with what the router logged, so a missing leg, an extra leg or a wrong
    // count fails. Link A is asked at 0, 5 and 10 s and link B at 20 and 25 s, hence the 3 and the
    // 2 in the table.
    std::map<Leg, std::size_t> requests; // of a search nobody answers, 0 to 30 s
};
// GoogleTest picks this up by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes.
void PrintTo(const CopiesCase& c, std::ostream* os) { *os << c.name; }

class RequestCopies : public DetectionLabTest, public testing::WithParamInterface<CopiesCase> {
protected:
    // The order holds because TearDown stops router-sim while the test object is still whole, and
    // a derived class's members are destroyed before its base's.
    ScratchLinks m_scratch; // goes after router-sim, before the fixture's link guard
};

TEST_P(RequestCopies, EveryBroadcastGetsItsCopiesAndTimingRepeatsAndBytesStay)
{
    const CopiesCase& c = GetParam();
    BuildComputer(m_scratch, c.gatewayOnA, c.typedAddress);
    // The silent router logs what it hears but does not answer, so the search runs its full
    // length.
    StartRouter({"--silent"});
    OpenPage(c.kind);
    StartSearch();
    // The expected counts assume one turn on each of the two links, so with another number of
    // addresses the rest would mean nothing.
    ASSERT_EQ(m_page->m_detection.Interfaces().localAddressCount, 2);
    std::size_t total = 0;
    // For the case gateway_of_the_first_link this is 3 + 3 + 2 = 8 datagrams.
    for (const auto& leg : c.requests)
        total += leg.second;
    for (int mark = 1; mark <= 5; ++mark)
        Elapse(kRepeatMs); // 5, 10 s repeats; 15 s the move; 20, 25 s re-sends
    EXPECT_EQ(ActionDone(), 0);
    Elapse(kRepeatMs);
    EXPECT_EQ(ActionDone(), 1) << "gives up at 30 s as before";
    ASSERT_TRUE(m_wire->WaitForDiscoveries(total));
    // The expected requests are in the log by now; a further minute of program time and a settling
    // wait give a surplus one the chance to show before the log is read.
    Elapse(60000);
    Settle();

    std::vector<Request> requests = m_wire->Discoveries();
    std::map<Leg, std::size_t> seen;
    std::map<Leg, std::set<int>> ports;
    for (const Request& r : requests) {
        ++seen[{r.source, r.destination}];
        ports[{r.source, r.destination}].insert(r.sourcePort);
        EXPECT_EQ(r.length, 8);
        EXPECT_EQ(r.bytes, requests[0].bytes) << "one request, one sequence number, copies included";
    }
    EXPECT_EQ(seen, c.requests);
    // A copy leaves from the socket of its broadcast.
    for (const auto& [leg, copyPorts] : ports) {
        if (leg.second == RouterWire::kBroadcast)
            continue;
        // If the link sent no broadcast, operator[] adds an empty set here and the check below
        // fails for each port. Inserting into a std::map leaves the running loop's iterators
        // valid, and the added broadcast leg is skipped if the loop reaches it.
        const std::set<int>& broadcastPorts = ports[Leg(leg.first, RouterWire::kBroadcast)];
        for (int port : copyPorts)
            EXPECT_TRUE(broadcastPorts.count(port))
                << "copy to " << leg.second << " from " << leg.first << ":" << port << " has no broadcast beside it";
    }
    EXPECT_TRUE(m_boxes.empty());
}

// Objects in one file are initialised in the order they are defined, so this string must stay
// above the table that copies it.
const std::string kB = RouterWire::kBroadcast;
// A gateway is copied to only from its own link, a typed address from both. When the two are the
// same, link A still sends 3 copies, not 6, while link B sends 2 because of the typed address.
const CopiesCase kCopiesCases[] = {
    {"no_default_route_no_copies", PageKind::FirmwareInfo, nullptr, nullptr,
     {{{kPcAddressA, kB}, 3}, {{kPcAddressB, kB}, 2}}},
    {"gateway_of_the_first_link", PageKind::FirmwareInfo, kRouterAddressA, nullptr,
     {{{kPcAddressA, kB}, 3}, {{kPcAddressA, kRouterAddressA}, 3}, {{kPcAddressB, kB}, 2}}},
    {"typed_address_on_the_second_link_from_both_links", PageKind::LanguagePack, nullptr, kRouterAddressB,
     {{{kPcAddressA, kB}, 3}, {{kPcAddressA, kRouterAddressB}, 3}, {{kPcAddressB, kB}, 2},
      {{kPcAddressB, kRouterAddressB}, 2}}},
    {"typed_address_that_is_the_gateway_copied_once", PageKind::LanguagePack, kRouterAddressA, kRouterAddressA,
     {{{kPcAddressA, kB}, 3}, {{kPcAddressA, kRouterAddressA}, 3}, {{kPcAddressB, kB}, 2},
      {{kPcAddressB, kRouterAddressA}, 2}}},
    {"typed_address_is_not_for_the_firmware_page", PageKind::FirmwareInfo, nullptr, kRouterAddressB,
     {{{kPcAddressA, kB}, 3}, {{kPcAddressB, kB}, 2}}},
};

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Computers, RequestCopies, testing::ValuesIn(kCopiesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A router that answers both copies ------------------------------------------

struct BothCase {
    const char* name;
    PageKind kind;
    const char* routerLanguage;      // router-sim's language byte
    // One pair is two datagrams at the router, which is why the test waits for twice this number.
    std::size_t setPairs;            // set requests, each a broadcast and its copy
    std::vector<std::string> boxes;
};
void PrintTo(const BothCase& c, std::ostream* os) { *os << c.name; }

class RouterAnsweringBothCopies : public DetectionLabTest, public testing::WithParamInterface<BothCase> {
protected:
    ScratchLinks m_scratch;
};

TEST_P(RouterAnsweringBothCopies, IsAcceptedOnceWithOneSetRequestPerCopyPair)
{
    const BothCase& c = GetParam();
    BuildComputer(m_scratch, kRouterAddressA, nullptr);
    StartRouter({"--language", c.routerLanguage});
    OpenPage(c.kind);
    StartSearch();
    ASSERT_TRUE(WaitUntilDetected());
    // Detection is complete after the first answer, so without this wait the test could run on
    // before the second one had even been sent.
    ASSERT_TRUE(platform::testing::WaitUntil([this] { return RouterSent(*m_sim, "reply") == 2; }, 3000))
        << "the router answers the broadcast and the copy";
    Settle();
    // The set request hangs on a program-time timer and does not leave until the clock is moved.
    Elapse(kSetDelayMs);
    if (c.setPairs > 0) {
        ASSERT_TRUE(m_wire->WaitForSetRequests(2 * c.setPairs));
        ASSERT_TRUE(platform::testing::WaitUntil([this] { return RouterSent(*m_sim, "set-reply") == 2; }, 3000));
        ASSERT_TRUE(platform::testing::WaitUntil([this] { return m_page->m_detection.IsSetAnswered(); }, 3000));
    }
    Settle();
    Elapse(60000);
    Settle();

    EXPECT_EQ(m_page->DeviceAddressText(), kRouterAddressA);
    // Only the firmware page stores the build; for the language page it must keep the 0 from the
    // fixture's reset.
    EXPECT_EQ(UpgradeContext.firmwareBuild, c.kind == PageKind::FirmwareInfo ? kRouterBuild : 0);
    EXPECT_EQ(m_wire->Broadcasts(0).size(), 1u) << "the answer stops the repeats";
    EXPECT_EQ(m_wire->To(0, kRouterAddressA).size(), 1u);
    std::vector<Request> sets = m_wire->Broadcasts(1);
    std::vector<Request> copies = m_wire->To(1, kRouterAddressA);
    // Both sizes are asserted before the loop, which uses one index for the two lists.
    ASSERT_EQ(sets.size(), c.setPairs);
    ASSERT_EQ(copies.size(), c.setPairs);
    for (std::size_t i = 0; i < sets.size(); ++i) {
        EXPECT_EQ(copies[i].bytes, sets[i].bytes) << "the copy is the same 477 bytes";
        EXPECT_EQ(copies[i].sourcePort, sets[i].sourcePort) << "from the same endpoint";
        EXPECT_TRUE(sets[i].recordMatches);
    }
    // The first set reply ends the sequence number by setting it to 0, so the second, still
    // carrying the request's number, no longer matches.
    if (c.setPairs > 0) {
        EXPECT_EQ(m_page->m_detection.GetSequence(), 0) << "the second set reply meets a sequence of 0";
    }
    EXPECT_EQ(BoxTexts(), c.boxes) << "the second answer shows nothing";
}

const BothCase kBothCases[] = {
    {"firmware_info", PageKind::FirmwareInfo, "1", 1, {}},
    {"language_pack", PageKind::LanguagePack, "1", 1, {}},
    {"firmware_info_router_wants_no_set_exchange", PageKind::FirmwareInfo, "0", 0, {kRetryProgrammeText}},
};

INSTANTIATE_TEST_SUITE_P(Pages, RouterAnsweringBothCopies, testing::ValuesIn(kBothCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Through the firewall ---------------------------------------------------------

class DetectionThroughFirewall : public DetectionLabTest {
protected:
    void SetUp() override
    {
        DetectionLabTest::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be checked here
        // before the firewall is raised.
        if (IsSkipped())
            return;
        std::string error;
        ASSERT_TRUE(m_firewall.Up(&error)) << error;
    }

    ScratchLinks m_scratch;
    PcFirewall m_firewall;
};

// A broadcast is not sent to the router's own address, so the firewall does not see the router's
// reply as an answer to it. The copy is, and its reply gets through.
TEST_F(DetectionThroughFirewall, RouterAsDefaultGatewayIsFoundAtOnceAndItsSetReplyPasses)
{
    BuildComputer(m_scratch, kRouterAddressA, nullptr);
    StartRouter({});
    OpenPage(PageKind::FirmwareInfo);
    StartSearch();
    // No program time has passed since the first request, so it is that request's copy that finds
    // the router, not a repeat.
    ASSERT_TRUE(WaitUntilDetected()) << "the answer to the gateway's copy passes";
    EXPECT_EQ(m_page->DeviceAddressText(), kRouterAddressA);
    EXPECT_EQ(UpgradeContext.firmwareBuild, kRouterBuild);
    Elapse(kSetDelayMs);
    ASSERT_TRUE(m_wire->WaitForSetRequests(2));
    EXPECT_TRUE(platform::testing::WaitUntil([this] { return m_page->m_detection.IsSetAnswered(); }, 3000))
        << "the set reply passes the firewall";
    EXPECT_EQ(m_wire->Broadcasts(0).size(), 1u);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(DetectionThroughFirewall, FirstDetectionCannotSeeARouterOffTheDefaultRouteTheSecondFindsItThroughTheTypedAddress)
{
    StartRouter({}); // on both links, no default route anywhere
    OpenPage(PageKind::FirmwareInfo);
    StartSearch();
    for (int mark = 1; mark <= 6; ++mark)
        Elapse(kRepeatMs);
    // Without a gateway or a typed address only the broadcasts go out, 3 on link A and 2 on link
    // B, so 5 answers are due and the firewall must count at least as many drops.
    ASSERT_TRUE(platform::testing::WaitUntil([this] { return RouterSent(*m_sim, "reply") >= 5; }, 3000));
    Settle();
    EXPECT_EQ(ActionDone(), 1);
    EXPECT_FALSE(Detected()) << "the firewall drops every answer to a broadcast";
    EXPECT_GE(m_firewall.DroppedFromPort916(), 5);
    EXPECT_EQ(UpgradeContext.firmwareBuild, 0);
    EXPECT_TRUE(m_boxes.empty()) << "nothing is shown when nobody answers";

    // The user types the router's address on the login page; the language-pack
    // page's search copies its requests there, on whichever link it is.
    BuildComputer(m_scratch, nullptr, kRouterAddressB);
    // The first search left this at 1.
    UpgradeContext.actionDone = 0;
    OpenPage(PageKind::LanguagePack);
    // Differs from the fixture's 1, so the 2 checked in the set request below can only come from
    // this choice.
    UpgradeContext.languageIndex = 2;
    StartSearch();
    // The clock stands still here as well: the copy sent with the very first request reaches the
    // address on link B, without waiting for the search to move there at 15 s.
    ASSERT_TRUE(WaitUntilDetected());
    EXPECT_EQ(m_page->DeviceAddressText(), kRouterAddressB);
    Elapse(kSetDelayMs);
    EXPECT_TRUE(platform::testing::WaitUntil([this] { return m_page->m_detection.IsSetAnswered(); }, 3000))
        << "the set request's copy goes to the router that answered, and its reply passes";
    std::vector<Request> copies = m_wire->To(1, kRouterAddressB);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].language, 2);
    EXPECT_TRUE(m_boxes.empty());
}

} // namespace
} // namespace detection_test
