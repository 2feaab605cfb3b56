#include "detect/DetectionRequests.h"
#include "detect/ReplyAcceptance.h"
#include "tests/detect/PacketBytes.h"

#include <gtest/gtest.h>

using detect_test::Bytes;
using detect_test::Receive;
using detect_test::Reply;

namespace {

constexpr WORD kSequence = 1000;

// ---- Discovery replies ------------------------------------------------------------

struct DiscoveryCase {
    const char* name;
    Bytes datagram; // read into a buffer that held the zeroed discovery request
    bool accepted;
};

class DiscoveryReply : public testing::TestWithParam<DiscoveryCase> {};

TEST_P(DiscoveryReply, IsAcceptedOnlyWhenKindOpcodeSequenceAndStatusAllMatch)
{
    const DiscoveryCase& c = GetParam();
    DiscoveryPacket buffer;
    BuildDiscoveryRequest(buffer);
    WriteRequestHeader(buffer, OP_DISCOVER, kSequence);
    int length = Receive(buffer, c.datagram);
    EXPECT_EQ(IsAcceptedDiscoveryReply(buffer, length, kSequence), c.accepted);
}

Bytes Truncated(Bytes bytes, std::size_t length)
{
    bytes.resize(length);
    return bytes;
}

const DiscoveryCase kDiscoveryCases[] = {
    {"correct", Reply(0, 0, kSequence, 4), true},
    {"record_kind_5", Reply(0, 0, kSequence, 5), false},
    {"status_1", Reply(0, 1, kSequence, 4), false},
    {"previous_sequence", Reply(0, 0, kSequence - 1, 4), false},
    {"opcode_1", Reply(1, 0, kSequence, 4), false},
    {"header_only", Truncated(Reply(0, 0, kSequence, 4), 8), false},
    // The ninth byte is the kind's low byte, but a reply must carry the whole
    // kind. The body length is never checked.
    {"nine_bytes_kind_low_byte", Truncated(Reply(0, 0, kSequence, 4), 9), false},
    {"ten_bytes", Truncated(Reply(0, 0, kSequence, 4), 10), true},
    {"single_byte", Bytes{0x00}, false},
    {"empty", Bytes{}, false},
};

INSTANTIATE_TEST_SUITE_P(Datagrams, DiscoveryReply, testing::ValuesIn(kDiscoveryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiscoveryReplyBuffer, NothingOfAnEarlierDatagramCountsForALaterOne)
{
    // A full reply of kind 4 with a wrong status leaves its record in the
    // buffer; a 9-byte datagram with a correct header and kind byte is still
    // too short, and a 10-byte one is accepted with a record of its own bytes.
    DiscoveryPacket buffer;
    BuildDiscoveryRequest(buffer);
    Bytes decoy = Reply(0, 1, kSequence, 4);
    for (std::size_t i = 10; i < decoy.size(); ++i)
        decoy[i] = 0xA5;
    int length = Receive(buffer, decoy);
    ASSERT_FALSE(IsAcceptedDiscoveryReply(buffer, length, kSequence));
    length = Receive(buffer, Truncated(Reply(0, 0, kSequence, 4), 9));
    EXPECT_FALSE(IsAcceptedDiscoveryReply(buffer, length, kSequence));
    length = Receive(buffer, Truncated(Reply(0, 0, kSequence, 4), 10));
    EXPECT_TRUE(IsAcceptedDiscoveryReply(buffer, length, kSequence));
    EXPECT_EQ(Bytes(buffer.bytes + 10, buffer.bytes + DISCOVERY_PACKET_SIZE), Bytes(DISCOVERY_PACKET_SIZE - 10, 0));
}

// ---- Set replies -----------------------------------------------------------------

constexpr WORD kSetSequence = 1001;

struct SetCase {
    const char* name;
    Bytes datagram; // read into the buffer that held the set request
    WORD pageSequence;
    SetReplyOutcome outcome;
};

class SetReply : public testing::TestWithParam<SetCase> {};

TEST_P(SetReply, IsJudgedBySequenceOpcodeThenStatus)
{
    const SetCase& c = GetParam();
    DiscoveryPacket buffer;
    DeviceRecord record;
    record.Clear();
    const BYTE id[DEVICE_ID_SIZE] = {1, 2, 3, 4, 5, 6};
    BuildSetRequest(buffer, record, id, 1);
    WriteRequestHeader(buffer, OP_SET, kSetSequence);
    int length = Receive(buffer, c.datagram);
    EXPECT_EQ(JudgeSetReply(buffer, length, c.pageSequence), c.outcome);
}

const SetCase kSetCases[] = {
    {"status_0_accepted", Reply(1, 0, kSetSequence, 0), kSetSequence, SetReplyOutcome::Accepted},
    {"status_2_refused", Reply(1, 2, kSetSequence, 0), kSetSequence, SetReplyOutcome::Refused},
    {"status_ffff_refused", Reply(1, 0xFFFF, kSetSequence, 0), kSetSequence, SetReplyOutcome::Refused},
    {"other_sequence", Reply(1, 0, kSetSequence + 1, 0), kSetSequence, SetReplyOutcome::Ignored},
    {"discovery_opcode", Reply(0, 0, kSetSequence, 4), kSetSequence, SetReplyOutcome::Ignored},
    // After a refusal the page's number is 0: the same reply no longer counts.
    {"after_refusal_status_0", Reply(1, 0, kSetSequence, 0), 0, SetReplyOutcome::Ignored},
    // Shorter than a header: the request's own header still in the buffer
    // must not answer for the router.
    {"one_byte", Bytes{0x01}, kSetSequence, SetReplyOutcome::Ignored},
    {"two_bytes", Bytes{0x01, 0x00}, kSetSequence, SetReplyOutcome::Ignored},
    {"six_bytes_status_3", Bytes{0x01, 0x00, 0x03, 0x00, 0xE9, 0x03}, kSetSequence, SetReplyOutcome::Ignored},
    {"header_only_status_0", Bytes{0x01, 0x00, 0x00, 0x00, 0xE9, 0x03, 0x00, 0x00}, kSetSequence,
     SetReplyOutcome::Accepted},
    {"header_only_status_3", Bytes{0x01, 0x00, 0x03, 0x00, 0xE9, 0x03, 0x00, 0x00}, kSetSequence,
     SetReplyOutcome::Refused},
};

INSTANTIATE_TEST_SUITE_P(Datagrams, SetReply, testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
