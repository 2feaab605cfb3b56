/*
 * Checks the small values that detection works out: the next sequence number, the version text,
 * and the fields read from a device record. The inputs are built in memory, without sockets or
 * windows. A record starts at packet byte 8, so offsets written as 8 + n mean record offset n.
 */
#include "detect/DeviceInfo.h"
#include "detect/FirmwareVersion.h"
#include "detect/SequenceNumber.h"
#include "tests/detect/PacketBytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// ---- Sequence numbers --------------------------------------------------------------

struct SequenceCase {
    const char* name;
    WORD current;
    WORD next;
};

class Sequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(Sequence, AdvancesByOneAndWrapsAbove10000To1000)
{
    EXPECT_EQ(NextSequence(GetParam().current), GetParam().next);
}

// The limit itself is still allowed: 9999 gives 10000, and only 10001 is replaced by 1000. An
// input already above the range, such as 20000, lands on 1000 as well.
const SequenceCase kSequenceCases[] = {
    {"from_0", 0, 1},
    {"to_10000", 9999, 10000},
    {"past_10000", 10000, 1000},
    {"above_range", 20000, 1000},
    // 16-bit arithmetic: 65535 + 1 is 0, not above 10000.
    {"16_bit_overflow", 65535, 0},
};

INSTANTIATE_TEST_SUITE_P(Numbers, Sequence, testing::ValuesIn(kSequenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Version text ------------------------------------------------------------------

struct VersionCase {
    const char* name;
    BYTE buildLow;
    BYTE buildHigh;
    const char* text;
};

class Version : public testing::TestWithParam<VersionCase> {};

TEST_P(Version, IsFixedPrefixAndDecimalBuildFromRecordBytes2And3)
{
    const VersionCase& c = GetParam();
    DiscoveryPacket reply;
    reply.Clear();
    // The build number is stored low byte first: 0x00 then 0x01 reads as 256.
    reply.bytes[8 + 2] = c.buildLow;
    reply.bytes[8 + 3] = c.buildHigh;
    EXPECT_EQ(FormatFirmwareVersion(DeviceRecord::FromPacket(reply).firmwareBuild()), c.text);
}

// The text is "1.00.0" followed by the build in plain decimal without padding. So 5 gives
// "1.00.05", 12 gives "1.00.012" and 256 gives "1.00.0256".
const VersionCase kVersionCases[] = {
    {"build_12", 0x0C, 0x00, "1.00.012"},
    {"build_5", 0x05, 0x00, "1.00.05"},
    {"build_3", 0x03, 0x00, "1.00.03"},
    {"build_0", 0x00, 0x00, "1.00.00"},
    {"build_256_high_byte", 0x00, 0x01, "1.00.0256"},
    {"build_65535_unsigned", 0xFF, 0xFF, "1.00.065535"},
};

INSTANTIATE_TEST_SUITE_P(Builds, Version, testing::ValuesIn(kVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Record fields -------------------------------------------------------------------

struct PasswordCase {
    const char* name;
    std::string stored;  // bytes written from record offset 42 on
    std::string expected;
};

class Password : public testing::TestWithParam<PasswordCase> {};

TEST_P(Password, EndsAtFirstZeroAndNeverReachesTheLanguageByte)
{
    const PasswordCase& c = GetParam();
    DeviceRecord record;
    // The non-zero filler makes sure that only a zero from the case itself can end the password.
    std::memset(record.bytes, 'x', sizeof record.bytes);
    // The language byte sits at offset 468, right behind the password. If reading ran one byte too
    // far, an 'L' would appear at the end of the text.
    record.setLanguageByte('L');
    std::memcpy(record.bytes + 42, c.stored.data(), c.stored.size());
    EXPECT_EQ(record.password(), c.expected);
}

// Offsets 42 to 467 hold 426 bytes, so this fills the field without leaving room for a zero.
const std::string k426(426, 'p');

// Lengths are given explicitly because the literals contain zeros: "secret\0tail" is 6 + 1 + 4 =
// 11 bytes, and without the 11 the string would stop at "secret".
const PasswordCase kPasswordCases[] = {
    {"plain", std::string("secret\0tail", 11), "secret"},
    {"empty", std::string("\0abc", 4), ""},
    // No zero anywhere up to offset 467: all 426 bytes, not the language byte.
    {"unterminated", k426, k426},
    {"zero_at_467", std::string(425, 'q') + '\0', std::string(425, 'q')},
};

INSTANTIATE_TEST_SUITE_P(Texts, Password, testing::ValuesIn(kPasswordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceInfoFromReply, TakesSenderInDottedOrderAndIdFromOffset36)
{
    DiscoveryPacket reply;
    reply.Clear();
    const BYTE id[DEVICE_ID_SIZE] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
    std::memcpy(reply.bytes + 8 + 36, id, sizeof id);
    // Offsets 35 and 42 lie directly on either side of the six id bytes at 36 to 41.
    reply.bytes[8 + 35] = 0xEE; // neighbours must not leak in
    reply.bytes[8 + 42] = 0xEE;

    const BYTE sender[4] = {198, 51, 100, 1};
    DWORD senderNetworkOrder;
    // Copying the bytes keeps them in network order in memory, whatever the byte order of the
    // host.
    std::memcpy(&senderNetworkOrder, sender, 4);

    DeviceInfo info = DeviceInfo::FromReply(senderNetworkOrder, DeviceRecord::FromPacket(reply));
    EXPECT_EQ(detect_test::Bytes(info.deviceAddress, info.deviceAddress + 4), (detect_test::Bytes{198, 51, 100, 1}));
    EXPECT_EQ(detect_test::Bytes(info.deviceId, info.deviceId + 6), detect_test::Bytes(id, id + 6));
}

TEST(DeviceRecordFromPacket, IsBodyBytes8To476)
{
    DiscoveryPacket packet;
    // Each byte holds its own offset modulo 256, so a value tells where it was copied from: offset
    // 476 holds 476 - 256 = 220.
    for (int i = 0; i < DISCOVERY_PACKET_SIZE; ++i)
        packet.bytes[i] = static_cast<BYTE>(i);
    DeviceRecord record = DeviceRecord::FromPacket(packet);
    EXPECT_EQ(record.bytes[0], 8);
    EXPECT_EQ(record.bytes[DEVICE_RECORD_SIZE - 1], static_cast<BYTE>(476));
    EXPECT_EQ(record.languageByte(), static_cast<BYTE>(476));
    // Record bytes 0 and 1 are 8 and 9; low byte first, they make 8 + 9 * 256 = 2312.
    EXPECT_EQ(record.recordKind(), 8 | (9 << 8));
}

} // namespace
