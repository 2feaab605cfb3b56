// What the procedure takes from the datagrams it reads, on sockets simulated
// in memory and on a stand-in for its owner (timers moved by hand, arrivals
// reported one at a time): decoys of every kind, full-length and short, ahead
// of a short or a correct reply; what is accepted, what is reported, and the
// exact set request that follows. Every read leaves junk behind the datagram
// in the buffer, so a rule or a record that looks past what arrived shows
// here. No window, no message loop, no network.
#include "detect/DetectionMessages.h"
#include "detect/DetectionProcedure.h"
#include "detect/ReplyAcceptance.h"
#include "detect/UdpEndpointTable.h"
#include "tests/detect/DetectionHostDouble.h"
#include "tests/detect/PacketBytes.h"
#include "tests/support/fakenet/FakeNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace detect_test {
namespace {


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
        UdpEndpointTable::ResetForTesting();
        fake_net::Reset();
        m_host.onTimer = [this](UINT_PTR id) { m_detection.OnTimer(id); };
        m_host.onReadable = [this](UINT message) {
            if (message == WM_DETECT_NOTIFY)
                m_detection.OnDiscoveryReply(0, 0);
            else if (message == WM_SET_NOTIFY)
                m_detection.OnSetReply(0, 0);
        };
    }

    void TearDown() override
    {
        UdpEndpointTable::ResetForTesting();
        fake_net::Reset();
    }

    DetectionParameters Parameters()
    {
        DetectionParameters parameters;
        parameters.phase = &m_phase;
        parameters.deviceAddress = m_deviceInfo.deviceAddress;
        parameters.deviceId = m_deviceInfo.deviceId;
        return parameters;
    }

    // Delivers to the socket the last request left from, and reports the
    // arrival to the procedure.
    void Arrive(const Bytes& bytes, std::uint32_t sender)
    {
        ASSERT_FALSE(fake_net::Sent().empty());
        int fd = fake_net::Sent().back().fd;
        ASSERT_TRUE(fake_net::Deliver(fd, {sender, 0x9403, bytes})); // from port 916
        m_host.Arrived(static_cast<SOCKET>(fd));
    }

    std::int32_t m_phase = 0;
    DeviceInfo m_deviceInfo{};
    HostDouble m_host;
    ObserverDouble m_observer;
    DetectionProcedure m_detection{m_host, m_observer, Parameters()};
};

TEST_P(ReplyBytes, TakesOnlyWhatTheAcceptedReplyCarried)
{
    const ReplyCase& c = GetParam();
    DetectionProcedure& detection = m_detection;
    ASSERT_TRUE(detection.Start(100));
    m_host.Advance(100);
    ASSERT_EQ(fake_net::Sent().size(), 1u) << "the first discovery request";
    ASSERT_EQ(detection.GetSequence(), kDiscoverySequence);

    for (std::size_t i = 0; i < c.discovery.size(); ++i) {
        Arrive(c.discovery[i].bytes, c.discovery[i].sender);
        EXPECT_EQ(detection.IsDetected(), c.accepted >= 0 && static_cast<int>(i) >= c.accepted) << "after reply " << i;
    }
    std::size_t sentBefore = fake_net::Sent().size();
    m_host.Advance(kDetectSetDelayMs);
    if (c.accepted < 0) {
        EXPECT_EQ(fake_net::Sent().size(), sentBefore) << "no set request without an accepted reply";
        EXPECT_EQ(m_deviceInfo.deviceAddress[0], 0);
        EXPECT_TRUE(m_observer.events.empty());
        return;
    }
    const Arrival& taken = c.discovery[c.accepted];
    EXPECT_EQ(0, std::memcmp(m_deviceInfo.deviceAddress, &taken.sender, 4)) << "the sender of the reply taken";
    ASSERT_EQ(m_observer.records.size(), 1u) << "one router found";
    EXPECT_EQ(0, std::memcmp(m_observer.records[0].bytes, taken.bytes.data() + DISCOVERY_HEADER_SIZE,
                             std::min<std::size_t>(taken.bytes.size() - DISCOVERY_HEADER_SIZE, DEVICE_RECORD_SIZE)))
        << "the record reported is the reply's";
    // Only a full-length reply reaches the language byte; a shorter one reads
    // as a router that wants no set exchange.
    if (taken.bytes.size() < DISCOVERY_PACKET_SIZE || taken.bytes.back() == 0) {
        EXPECT_EQ(fake_net::Sent().size(), sentBefore) << "no set request";
        EXPECT_EQ(m_observer.records[0].languageByte(), 0);
        EXPECT_EQ(m_observer.events, (std::vector<std::string>{"ended", "found"}));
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
    std::vector<std::string> expected{"ended", "found"};
    if (c.setOutcome == SetReplyOutcome::Accepted)
        expected.push_back("set-accepted");
    else if (c.setOutcome == SetReplyOutcome::Refused)
        expected.push_back("set-refused");
    EXPECT_EQ(m_observer.events, expected) << "no communication error, each end once";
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
} // namespace detect_test
