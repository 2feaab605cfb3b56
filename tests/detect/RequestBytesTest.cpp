/*
 * Pins down the exact bytes of outgoing requests. A Build function prepares the packet, then
 * WriteRequestHeader fills in the first eight bytes and returns how many bytes to send. The
 * buffers start with known non-zero filler or are compared with a known record, so a byte left
 * unwritten or misplaced shows up.
 */
#include "detect/DetectionRequests.h"
#include "tests/detect/PacketBytes.h"

#include <gtest/gtest.h>


using detect_test::Bytes;

namespace {

Bytes WireBytes(const DiscoveryPacket& packet, int length)
{
    return Bytes(packet.bytes, packet.bytes + length);
}

// Neighbouring bytes differ by 7 modulo 256, so a record copied one offset too early or late would
// not match. Offset 36 holds 255 and offset 37 wraps round to 6.
DeviceRecord PatternRecord()
{
    DeviceRecord record;
    for (int i = 0; i < DEVICE_RECORD_SIZE; ++i)
        record.bytes[i] = static_cast<BYTE>(i * 7 + 3);
    return record;
}

TEST(DiscoveryRequest, IsEightBytesOfHeaderWithTheSequenceLittleEndian)
{
    DiscoveryPacket packet;
    std::memset(packet.bytes, 0xAA, sizeof packet.bytes); // left over from an earlier reply
    BuildDiscoveryRequest(packet);
    int length = WriteRequestHeader(packet, OP_DISCOVER, 1000);

    // 1000 is 0x03E8, sent as E8 03.
    EXPECT_EQ(WireBytes(packet, length), (Bytes{0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00}));
    // The rest of the buffer is zero, so a short reply cannot show record kind 4.
    for (int i = length; i < DISCOVERY_PACKET_SIZE; ++i)
        ASSERT_EQ(packet.bytes[i], 0) << "offset " << i;
}

TEST(SetRequest, SendsTheSavedRecordBackWithIdAndLanguage)
{
    DeviceRecord saved = PatternRecord();
    const BYTE deviceId[DEVICE_ID_SIZE] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    DiscoveryPacket packet;
    BuildSetRequest(packet, saved, deviceId, 3);
    int length = WriteRequestHeader(packet, OP_SET, 1001);

    ASSERT_EQ(length, 477);
    // 1001 is 0x03E9, sent as E9 03, and the body length 469 is 0x01D5, sent as D5 01. With the
    // header that makes the 477 bytes asserted above.
    EXPECT_EQ(WireBytes(packet, 8), (Bytes{0x01, 0x00, 0x00, 0x00, 0xE9, 0x03, 0xD5, 0x01}));
    // Only offsets 36 to 41 (the id) and 468 (the language) may differ from the saved record.
    for (int i = 0; i < DEVICE_RECORD_SIZE; ++i) {
        BYTE expected = saved.bytes[i];
        if (i >= 36 && i < 42)
            expected = deviceId[i - 36];
        if (i == 468)
            expected = 3;
        ASSERT_EQ(packet.bytes[8 + i], expected) << "record offset " << i;
    }
}

struct HeaderCase {
    const char* name;
    WORD opcode;
    int wireLength;
    Bytes header;
};

class RequestHeader : public testing::TestWithParam<HeaderCase> {};

TEST_P(RequestHeader, WritesOpcodeStatusSequenceAndBodyLength)
{
    const HeaderCase& c = GetParam();
    DiscoveryPacket packet;
    // With this filler, zeros in the header prove that they were written, and a refused opcode can
    // be seen to leave the buffer alone.
    std::memset(packet.bytes, 0x5A, sizeof packet.bytes);
    // The two bytes of 0x1234 differ, so a swapped order would show: 34 12 is expected.
    int length = WriteRequestHeader(packet, c.opcode, 0x1234);
    EXPECT_EQ(length, c.wireLength);
    EXPECT_EQ(WireBytes(packet, 8), c.header);
}

// Of these opcodes only 1 carries a body, 8 + 469 = 477 bytes; 0, 2 and 3 send the header alone. A
// returned length of 0 marks a refusal.
const HeaderCase kHeaderCases[] = {
    {"discover", 0, 8, {0x00, 0x00, 0x00, 0x00, 0x34, 0x12, 0x00, 0x00}},
    {"set", 1, 477, {0x01, 0x00, 0x00, 0x00, 0x34, 0x12, 0xD5, 0x01}},
    {"opcode2_empty_body", 2, 8, {0x02, 0x00, 0x00, 0x00, 0x34, 0x12, 0x00, 0x00}},
    {"opcode3_empty_body", 3, 8, {0x03, 0x00, 0x00, 0x00, 0x34, 0x12, 0x00, 0x00}},
    // Refused: nothing is written, the buffer keeps what it held.
    {"opcode4_refused", 4, 0, {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}},
    {"opcode_ffff_refused", 0xFFFF, 0, {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A}},
};

INSTANTIATE_TEST_SUITE_P(Opcodes, RequestHeader, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
