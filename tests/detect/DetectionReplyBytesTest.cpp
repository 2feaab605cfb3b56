// What the procedure takes from the datagrams it reads, on sockets simulated
// in memory: decoys of every kind, full-length and short, ahead of a short or
// a correct reply; what is accepted, and the exact set request that follows.
// Every read leaves junk behind the datagram in the buffer, so a rule or a
// record that looks past what arrived shows here.
#include "app/UpgradeContext.h"
#include "detect/DetectionProcedure.h"
#include "detect/DetectionTexts.h"
#include "detect/ReplyAcceptance.h"
#include "detect/UdpEndpointTable.h"
#include "platform/Clock.h"
#include "platform/testing/Testing.h"
#include "tests/detect/PacketBytes.h"
#include "tests/detect/DetectionLabFixture.h"
#include "tests/support/fakenet/FakeNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace detection_test {
namespace {

using detect_test::Bytes;
using detect_test::Reply;

constexpr std::uint32_t kRouter = 0x016433C6u;      // 198.51.100.1 in network order
constexpr std::uint32_t kOtherDevice = 0x076433C6u; // 198.51.100.7
constexpr WORD kDiscoverySequence = 1; // a new procedure's first number
constexpr WORD kSetSequence = 2;
constexpr BYTE kLanguage = 1; // the firmware information page's code

// A full reply whose record bytes after the kind all hold `fill`, so that
// any of them surviving into a later record shows.
Bytes Filled(WORD opcode, WORD status, WORD sequence, WORD kind, BYTE fill)
{
    Bytes bytes = Reply(opcode, status, sequence, kind);
    std::fill(bytes.begin() + 10, bytes.end(), fill);
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

struct Arrival {
    Bytes bytes;
    std::uint32_t sender = kRouter;
};

struct ReplyCase {
    const char* name;
    std::vector<Arrival> discovery; // read one after the other
    int accepted;                   // index of the reply taken, -1 for none
    std::vector<Bytes> setReplies;  // read after the set request went out
    SetReplyOutcome setOutcome;
};
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

// The set request the procedure must send for an accepted reply: its record,
// positions the reply did not reach zero, the language code in its last byte.
Bytes ExpectedSetRequest(const Bytes& reply)
{
    Bytes request(DISCOVERY_PACKET_SIZE, 0);
    request[0] = 1;
    request[4] = static_cast<BYTE>(kSetSequence);
    request[6] = static_cast<BYTE>(DEVICE_RECORD_SIZE & 0xFF);
    request[7] = static_cast<BYTE>(DEVICE_RECORD_SIZE >> 8);
    std::copy(reply.begin() + DISCOVERY_HEADER_SIZE, reply.end(), request.begin() + DISCOVERY_HEADER_SIZE);
    request[DISCOVERY_PACKET_SIZE - 1] = kLanguage;
    return request;
}

class ReplyBytes : public testing::TestWithParam<ReplyCase> {
protected:
    void SetUp() override
    {
        ResetSharedState();
        fake_net::Reset();
        platform::Clock::SetStepped(true);
        platform::testing::SetMessageBoxHandler([this](const platform::testing::MessageBoxInfo& box) {
            m_boxes.push_back(box.text);
            return IDOK;
        });
        m_page.emplace(PageKind::FirmwareInfo);
        ASSERT_TRUE(m_page->Open());
    }

    void TearDown() override
    {
        m_page.reset();
        UdpEndpointTable::ResetForTesting();
        fake_net::Reset();
        platform::testing::SetMessageBoxHandler(nullptr);
        platform::Clock::Reset();
    }

    // Delivers to the socket the last request left from, and lets the page
    // read everything that is waiting.
    void Arrive(const Bytes& bytes, std::uint32_t sender)
    {
        ASSERT_FALSE(fake_net::Sent().empty());
        ASSERT_TRUE(fake_net::Deliver(fake_net::Sent().back().fd, {sender, 0x9403, bytes})); // from port 916
        fake_net::DispatchAll();
    }

    std::optional<ProbePage> m_page;
    std::vector<std::string> m_boxes;
};

TEST_P(ReplyBytes, TakesOnlyWhatTheAcceptedReplyCarried)
{
    const ReplyCase& c = GetParam();
    DetectionProcedure& detection = m_page->m_detection;
    ASSERT_TRUE(detection.Start(100));
    platform::Clock::Advance(100);
    ASSERT_EQ(fake_net::Sent().size(), 1u) << "the first discovery request";
    ASSERT_EQ(detection.GetSequence(), kDiscoverySequence);

    for (std::size_t i = 0; i < c.discovery.size(); ++i) {
        Arrive(c.discovery[i].bytes, c.discovery[i].sender);
        EXPECT_EQ(detection.IsDetected(), c.accepted >= 0 && static_cast<int>(i) >= c.accepted) << "after reply " << i;
    }
    std::size_t sentBefore = fake_net::Sent().size();
    platform::Clock::Advance(kDetectSetDelayMs);
    if (c.accepted < 0) {
        EXPECT_EQ(fake_net::Sent().size(), sentBefore) << "no set request without an accepted reply";
        EXPECT_EQ(m_page->m_deviceInfo.deviceAddress[0], 0);
        return;
    }
    const Arrival& taken = c.discovery[c.accepted];
    EXPECT_EQ(0, std::memcmp(m_page->m_deviceInfo.deviceAddress, &taken.sender, 4)) << "the sender of the reply taken";
    // Only a full-length reply reaches the language byte; a shorter one reads
    // as a router that wants no set exchange.
    if (taken.bytes.size() < DISCOVERY_PACKET_SIZE || taken.bytes.back() == 0) {
        EXPECT_EQ(fake_net::Sent().size(), sentBefore) << "no set request";
        EXPECT_EQ(m_boxes, std::vector<std::string>{kRetryProgrammeText});
        EXPECT_TRUE(c.setReplies.empty());
        return;
    }
    // The set request, and its copy to the router that answered.
    ASSERT_EQ(fake_net::Sent().size(), sentBefore + 2) << "one set request, two seconds later";
    const fake_net::SentDatagram& set = fake_net::Sent()[sentBefore];
    EXPECT_EQ(set.datagram.address, 0xFFFFFFFFu);
    EXPECT_EQ(Bytes(set.datagram.bytes.begin(), set.datagram.bytes.end()), ExpectedSetRequest(taken.bytes));
    const fake_net::SentDatagram& copy = fake_net::Sent()[sentBefore + 1];
    EXPECT_EQ(copy.datagram.address, taken.sender);
    EXPECT_EQ(copy.fd, set.fd) << "from the same endpoint";
    EXPECT_EQ(copy.datagram.bytes, set.datagram.bytes);

    for (const Bytes& reply : c.setReplies)
        Arrive(reply, kRouter);
    EXPECT_EQ(detection.IsSetAnswered(), c.setOutcome == SetReplyOutcome::Accepted);
    EXPECT_EQ(detection.GetSequence(), c.setOutcome == SetReplyOutcome::Ignored ? kSetSequence : 0)
        << "a considered set reply ends the number";
    EXPECT_TRUE(m_boxes.empty());
}

// Header fields as bytes, for replies that end inside the header.
Bytes Header(WORD opcode, WORD status, WORD sequence, std::size_t length)
{
    return Cut(Reply(opcode, status, sequence, 0), length);
}

const Bytes kCorrect = Filled(0, 0, kDiscoverySequence, 4, 0x5C);
const Bytes kSetOk = Cut(Reply(1, 0, kSetSequence, 0), 8);

const ReplyCase kCases[] = {
    {"correct_after_full_decoys",
     {{Filled(0, 0, kDiscoverySequence, 5, 0xA1)},
      {Filled(0, 1, kDiscoverySequence, 4, 0xA2)},
      {Filled(0, 0, kDiscoverySequence + 1, 4, 0xA3)},
      {Filled(1, 0, kDiscoverySequence, 4, 0xA4)},
      {kCorrect}},
     4, {Reply(1, 0, kSetSequence, 0)}, SetReplyOutcome::Accepted},
    {"correct_after_short_decoys",
     {{Bytes{0x00}}, {Cut(kCorrect, 8)}, {Cut(kCorrect, 9)}, {Bytes{}}, {kCorrect, kOtherDevice}},
     4, {kSetOk}, SetReplyOutcome::Accepted},
    // A short reply after a full decoy must not be taken with the decoy's record.
    {"nine_bytes_after_full_decoy", {{Filled(0, 1, kDiscoverySequence, 4, 0xA5)}, {Cut(kCorrect, 9)}}, -1, {},
     SetReplyOutcome::Ignored},
    {"header_only_after_full_decoy", {{Filled(0, 0, kDiscoverySequence, 5, 0xA6)}, {Cut(kCorrect, 8)}}, -1, {},
     SetReplyOutcome::Ignored},
    // Taken, but with nothing of the decoy: the language byte reads 0.
    {"ten_bytes_after_full_decoy", {{Filled(0, 1, kDiscoverySequence, 4, 0xA7)}, {Cut(kCorrect, 10), kOtherDevice}},
     1, {}, SetReplyOutcome::Ignored},
    {"half_record_after_full_decoy", {{Filled(1, 0, kDiscoverySequence, 4, 0xA8)}, {Cut(kCorrect, 240)}}, 1, {},
     SetReplyOutcome::Ignored},
    {"all_but_the_language_byte", {{Filled(0, 0, kDiscoverySequence, 5, 0xA9)}, {Cut(kCorrect, 476)}}, 1, {},
     SetReplyOutcome::Ignored},
    {"oversized_then_correct", {{Bytes(478, 0x04)}, {kCorrect}}, 1, {kSetOk}, SetReplyOutcome::Accepted},
    // The set request's own header is still in the buffer when a set reply
    // is read; a reply shorter than a header must not answer with it.
    {"set_reply_of_one_byte", {{kCorrect}}, 0, {Bytes{0x01}}, SetReplyOutcome::Ignored},
    {"set_reply_of_six_bytes", {{kCorrect}}, 0, {Header(1, 0, kSetSequence, 6)}, SetReplyOutcome::Ignored},
    {"set_decoys_then_header_only", {{kCorrect}}, 0,
     {Reply(0, 0, kSetSequence, 4), Reply(1, 0, kSetSequence + 1, 0), Bytes{0x01, 0x00}, kSetOk},
     SetReplyOutcome::Accepted},
    {"set_refused_after_short_decoys", {{kCorrect}}, 0,
     {Bytes{0x01}, Header(1, 0, kSetSequence, 7), Cut(Reply(1, 2, kSetSequence, 0), 8), kSetOk},
     SetReplyOutcome::Refused},
};

INSTANTIATE_TEST_SUITE_P(Sequences, ReplyBytes, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace detection_test
