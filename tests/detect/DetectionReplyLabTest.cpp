// The search when router-sim answers: what an accepted reply stops and starts,
// the set request that follows it, replies that must be ignored, and the
// interface the set request leaves from.
#include "detect/DetectionTexts.h"
#include "detect/DiscoveryPacket.h"
#include "tests/detect/DetectionLabFixture.h"
#include "tests/detect/ForeignSender.h"

namespace detection_test {
namespace {

using fwu::lab::kPcAddressA;
using fwu::lab::kPcAddressB;
using fwu::lab::kRouterAddressA;
using fwu::lab::kRouterAddressB;
using fwu::lab::kRouterSecondAddressA;

constexpr std::uint64_t kRepeatMs = 5000;
constexpr std::uint64_t kSetDelayMs = 2000;
constexpr int kRouterBuild = 12; // router-sim's default
constexpr int kLanguageByteOffset = DISCOVERY_HEADER_SIZE + 468;

std::int32_t PhaseOf(const ProbePage& page)
{
    return page.m_kind == PageKind::LanguagePack ? UpgradeContext.detectionPhase : page.m_phase;
}

struct PageCase {
    PageKind kind;
    int languageSent;       // with UpgradeContext.languageIndex at 3
    int firmwareBuildAfter; // UpgradeContext.firmwareBuild once found
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << KindName(c.kind); }

class ReplyAtSevenSeconds : public DetectionLabTest, public testing::WithParamInterface<PageCase> {};

TEST_P(ReplyAtSevenSeconds, StopsTheRepeatsAndSendsOneSetRequestTwoSecondsLater)
{
    // The first request goes unanswered; the answer to the second (5 s) is
    // held back until program time has reached 7 s.
    StartRouter({"--ignore-first", "1", "--reply-delay-ms", "300"});
    UpgradeContext.languageIndex = 3;
    OpenPage(GetParam().kind);
    StartSearch();
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    Elapse(kRepeatMs);
    ASSERT_TRUE(m_wire->WaitForDiscoveries(2));
    Elapse(2000);
    ASSERT_TRUE(WaitUntilDetected());

    EXPECT_EQ(ActionDone(), 1);
    EXPECT_EQ(m_page->DeviceAddressText(), kRouterAddressA);
    EXPECT_EQ(UpgradeContext.firmwareBuild, GetParam().firmwareBuildAfter);
    EXPECT_EQ(PhaseOf(*m_page), 1);

    Elapse(kSetDelayMs - 1);
    Settle();
    ASSERT_TRUE(m_wire->SetRequests().empty()) << "the set request waits 2 seconds";
    Elapse(1);
    ASSERT_TRUE(m_wire->WaitForSetRequests(1));
    ASSERT_TRUE(platform::testing::WaitUntil([this] { return m_page->m_detection.IsSetAnswered(); }, 3000));

    Elapse(60000);
    Settle();
    auto discoveries = m_wire->Discoveries();
    auto sets = m_wire->Broadcasts(1);
    EXPECT_EQ(discoveries.size(), 2u) << "an accepted reply stops the repeats";
    ASSERT_EQ(sets.size(), 1u) << "the set request is not repeated";
    auto copies = m_wire->To(1, kRouterAddressA);
    ASSERT_EQ(copies.size(), 1u) << "one copy to the router that answered";
    EXPECT_EQ(copies[0].bytes, sets[0].bytes);
    EXPECT_EQ(copies[0].sourcePort, sets[0].sourcePort) << "the copy leaves from the same endpoint";
    const Request& set = sets[0];
    EXPECT_EQ(set.length, 477);
    EXPECT_EQ(set.source, kPcAddressA) << "the set request leaves from the first interface";
    EXPECT_EQ(set.destination, "255.255.255.255");
    EXPECT_EQ(set.sequence, discoveries[0].sequence + 1);
    ASSERT_EQ(set.bytes.size(), 477u);
    EXPECT_EQ(set.bytes[kLanguageByteOffset], GetParam().languageSent);
    EXPECT_TRUE(set.recordMatches) << "the record goes back unchanged but for the language byte";
    EXPECT_EQ(m_page->m_detection.GetSequence(), 0) << "an answered set exchange resets the sequence";
    EXPECT_TRUE(m_boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Pages, ReplyAtSevenSeconds,
                         testing::Values(PageCase{PageKind::FirmwareInfo, 1, kRouterBuild},
                                         PageCase{PageKind::LanguagePack, 3, 0}),
                         [](const auto& info) { return std::string(KindName(info.param.kind)); });

struct SetStatusCase {
    const char* name;
    const char* status;
    bool answered;
};
void PrintTo(const SetStatusCase& c, std::ostream* os) { *os << c.name; }

class SetReply : public DetectionLabTest, public testing::WithParamInterface<SetStatusCase> {};

TEST_P(SetReply, EndsTheExchangeWhateverItsStatus)
{
    StartRouter({"--set-status", GetParam().status});
    OpenPage(PageKind::LanguagePack);
    StartSearch();
    ASSERT_TRUE(WaitUntilDetected());
    UpgradeContext.actionDone = 0; // as a busy popup opened now would find it
    Elapse(kSetDelayMs);
    ASSERT_TRUE(m_wire->WaitForSetRequests(1));
    ASSERT_TRUE(platform::testing::WaitUntil([this] { return m_page->m_detection.GetSequence() == 0; }, 3000))
        << "the reply was not taken";
    EXPECT_EQ(m_page->m_detection.IsSetAnswered(), GetParam().answered);
    EXPECT_EQ(ActionDone(), 1);
    EXPECT_TRUE(m_boxes.empty()) << "nothing is shown either way";
}

INSTANTIATE_TEST_SUITE_P(Statuses, SetReply,
                         testing::Values(SetStatusCase{"accepted", "0", true}, SetStatusCase{"refused", "2", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DetectionLabTest, LanguageByteZeroAsksForARetryOnceAndSendsNoSetRequest)
{
    StartRouter({"--language", "0", "--build", "5"});
    OpenPage(PageKind::FirmwareInfo);
    StartSearch();
    ASSERT_TRUE(WaitUntilDetected());
    Elapse(30000);
    Settle();

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kRetryProgrammeText});
    EXPECT_TRUE(m_wire->SetRequests().empty());
    EXPECT_EQ(m_wire->Discoveries().size(), 1u);
    EXPECT_EQ(UpgradeContext.firmwareBuild, 5) << "the router still counts as found";
    EXPECT_EQ(m_page->DeviceAddressText(), kRouterAddressA);
    EXPECT_EQ(m_page->m_phase, 0);
    EXPECT_EQ(ActionDone(), 1);
}

// Replies that the procedure must not take. The crafted ones come from a
// stranger on link A (198.51.100.9) with a build of their own, before
// router-sim's answer (held back 300 ms): taking one would show in the
// sender's address and the build.
enum class Craft { None, Kind5, Status1, PreviousSequence, Oversize };

struct IgnoredCase {
    const char* name;
    std::vector<std::string> routerArgs;
    Craft craft;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

constexpr int kStrangerBuild = 77;

std::vector<std::uint8_t> StrangerReply(const Request& request, Craft craft)
{
    DiscoveryPacket reply{};
    reply.setOpcode(OP_DISCOVER);
    reply.setStatus(craft == Craft::Status1 ? 1 : 0);
    WORD sequence = static_cast<WORD>(request.sequence);
    reply.setSequence(craft == Craft::PreviousSequence ? static_cast<WORD>(sequence - 1) : sequence);
    WriteLittleEndian16(reply.body(), craft == Craft::Kind5 ? 5 : DEVICE_RECORD_KIND_DISCOVERY);
    WriteLittleEndian16(reply.body() + 2, kStrangerBuild);
    reply.body()[468] = 1;
    std::vector<std::uint8_t> bytes(reply.bytes, reply.bytes + DISCOVERY_PACKET_SIZE);
    if (craft == Craft::Oversize)
        bytes.resize(600, 0xEE); // correct in every byte a reader looks at, but too long to read
    return bytes;
}

class IgnoredReplies : public DetectionLabTest, public testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredReplies, AreDroppedAndTheRoutersAnswerIsTaken)
{
    const IgnoredCase& c = GetParam();
    StartRouter(c.routerArgs);
    ForeignSender stranger;
    std::string error;
    ASSERT_TRUE(stranger.Open(kRouterSecondAddressA, &error)) << error;

    OpenPage(PageKind::FirmwareInfo);
    StartSearch();
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    Request request = m_wire->Discoveries()[0];
    if (c.craft != Craft::None) {
        auto reply = StrangerReply(request, c.craft);
        ASSERT_TRUE(stranger.SendTo(request.source, request.sourcePort, reply, &error)) << error;
    }
    ASSERT_TRUE(WaitUntilDetected());
    Settle(); // lets anything sent after the answer arrive too

    EXPECT_EQ(m_page->DeviceAddressText(), kRouterAddressA) << "the first correct sender is kept";
    EXPECT_EQ(UpgradeContext.firmwareBuild, kRouterBuild);
    Elapse(kSetDelayMs);
    ASSERT_TRUE(m_wire->WaitForSetRequests(1));
    EXPECT_TRUE(m_wire->SetRequests()[0].recordMatches) << "the set request must carry the router's own record";
}

const IgnoredCase kIgnoredCases[] = {
    {"record_kind_5", {"--reply-delay-ms", "300"}, Craft::Kind5},
    {"status_1", {"--reply-delay-ms", "300"}, Craft::Status1},
    {"previous_sequence", {"--reply-delay-ms", "300"}, Craft::PreviousSequence},
    {"oversize_datagram", {"--reply-delay-ms", "300"}, Craft::Oversize},
    {"second_correct_reply_from_another_address", {"--second-from", kRouterSecondAddressA}, Craft::None},
    {"router_sims_own_decoys", {"--decoy", "kind,status,sequence", "--oversize"}, Craft::None},
};

INSTANTIATE_TEST_SUITE_P(Lab, IgnoredReplies, testing::ValuesIn(kIgnoredCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Which interface the set request leaves from: the one the answer came in on,
// both while the search binds its endpoints and after a give-up.
struct InterfaceCase {
    const char* name;
    const char* ignoreFirst;  // requests router-sim leaves unanswered
    bool answerAfterGiveUp;
    const char* setFrom;
    const char* setArrivesAt;
};
void PrintTo(const InterfaceCase& c, std::ostream* os) { *os << c.name; }

class SetRequestInterface : public DetectionLabTest, public testing::WithParamInterface<InterfaceCase> {};

TEST_P(SetRequestInterface, FollowsTheStateOfTheSearch)
{
    const InterfaceCase& c = GetParam();
    // A late answer is held back a whole second of real time, so that program
    // time surely reaches the give-up before it arrives.
    StartRouter({"--ignore-first", c.ignoreFirst, "--reply-delay-ms", c.answerAfterGiveUp ? "1000" : "0"});
    OpenPage(PageKind::FirmwareInfo);
    StartSearch();
    ASSERT_TRUE(m_wire->WaitForDiscoveries(1));
    // 5 and 10 s on the first interface, 15 s the move, 20 s on the second.
    Elapse(kRepeatMs);
    Elapse(kRepeatMs);
    Elapse(kRepeatMs);
    Elapse(kRepeatMs);
    ASSERT_TRUE(m_wire->WaitForDiscoveries(4));
    if (c.answerAfterGiveUp) {
        Elapse(kRepeatMs); // 25 s: the request router-sim answers, late
        ASSERT_TRUE(m_wire->WaitForDiscoveries(5));
        Elapse(kRepeatMs); // 30 s: give-up, before the answer is in
        ASSERT_FALSE(Detected());
        ASSERT_EQ(ActionDone(), 1);
    }
    ASSERT_TRUE(WaitUntilDetected());
    EXPECT_EQ(m_page->DeviceAddressText(), kRouterAddressB) << "answered on the second link";

    Elapse(kSetDelayMs);
    ASSERT_TRUE(m_wire->WaitForSetRequests(1));
    const Request set = m_wire->SetRequests()[0];
    EXPECT_EQ(set.source, c.setFrom);
    EXPECT_EQ(set.arrivedOn, c.setArrivesAt);
    EXPECT_EQ(set.length, 477);
    EXPECT_TRUE(m_boxes.empty());
}

const InterfaceCase kInterfaceCases[] = {
    {"answer_while_searching_sets_from_the_interface_it_came_in_on", "3", false, kPcAddressB, kRouterAddressB},
    {"late_answer_sets_from_the_interface_it_came_in_on", "4", true, kPcAddressB, kRouterAddressB},
};

INSTANTIATE_TEST_SUITE_P(Lab, SetRequestInterface, testing::ValuesIn(kInterfaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// When the set endpoint cannot be opened: the firmware information page
// shows the communication error; the language-pack page shows nothing and
// ends the search so that its busy popup closes.
struct SetOpenFailureCase {
    PageKind kind;
    bool box;
    int actionDone;
};
void PrintTo(const SetOpenFailureCase& c, std::ostream* os) { *os << KindName(c.kind); }

class SetOpenFailure : public DetectionLabTest, public testing::WithParamInterface<SetOpenFailureCase> {};

TEST_P(SetOpenFailure, ReactsAsThePageWants)
{
    StartRouter({});
    OpenPage(GetParam().kind);
    StartSearch();
    ASSERT_TRUE(WaitUntilDetected());
    UpgradeContext.actionDone = 0;
    // The first interface's address vanished meanwhile: the set endpoint's
    // bind to it fails.
    UdpEndpointTable::localAddresses[0] = static_cast<DWORD>(inet_addr("203.0.113.250"));
    Elapse(kSetDelayMs);
    Settle();

    EXPECT_TRUE(m_wire->SetRequests().empty());
    EXPECT_EQ(ActionDone(), GetParam().actionDone);
    if (GetParam().box) {
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].text, kCommunicationErrorText);
        EXPECT_EQ(m_boxes[0].caption, "Warning");
        EXPECT_EQ(m_boxes[0].type, static_cast<UINT>(MB_ICONWARNING | MB_OK));
        EXPECT_EQ(m_boxes[0].owner, m_page->m_hWnd);
    } else {
        EXPECT_TRUE(m_boxes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, SetOpenFailure,
                         testing::Values(SetOpenFailureCase{PageKind::FirmwareInfo, true, 0},
                                         SetOpenFailureCase{PageKind::LanguagePack, false, 1}),
                         [](const auto& info) { return std::string(KindName(info.param.kind)); });

} // namespace
} // namespace detection_test
