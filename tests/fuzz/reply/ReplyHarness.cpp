#include "tests/fuzz/reply/ReplyHarness.h"

#include "detect/DetectionRequests.h"
#include "detect/DeviceInfo.h"
#include "detect/FirmwareVersion.h"
#include "detect/ReplyAcceptance.h"
#include "tests/fuzz/FuzzInput.h"

#include <cstring>
#include <memory>

namespace reply_fuzz {

namespace {

// The reference model: a position the datagram did not reach reads as zero.
std::uint8_t ModelByte(const std::uint8_t* datagram, std::size_t length, std::size_t offset)
{
    return offset < length ? datagram[offset] : 0;
}

std::uint16_t ModelWord(const std::uint8_t* datagram, std::size_t length, int offset)
{
    return static_cast<std::uint16_t>(ModelByte(datagram, length, offset) |
                                      (ModelByte(datagram, length, offset + 1) << 8));
}

void CheckAcceptedRecord(const DiscoveryPacket& buffer, const std::uint8_t* datagram, std::size_t length,
                         std::uint32_t sender, Outcome& outcome)
{
    DeviceRecord record = DeviceRecord::FromPacket(buffer);
    for (int i = 0; i < DEVICE_RECORD_SIZE; ++i) {
        if (record.bytes[i] != ModelByte(datagram, length, DISCOVERY_HEADER_SIZE + i)) {
            outcome.violation = "accepted record holds bytes the reply did not carry";
            return;
        }
    }
    DeviceInfo info = DeviceInfo::FromReply(sender, record);
    std::string password = record.password();
    std::string version = FormatFirmwareVersion(record.firmwareBuild());
    if (password.size() > 426 || password.find('\0') != std::string::npos)
        outcome.violation = "password runs past its field";
    if (std::memcmp(info.deviceId, buffer.bytes + 8 + 36, DEVICE_ID_SIZE) != 0 ||
        std::memcmp(info.deviceAddress, &sender, 4) != 0)
        outcome.violation = "device information does not match the reply";
    if (version.compare(0, 6, "1.00.0") != 0 || version.size() > 11)
        outcome.violation = "version text malformed: " + version;
}

void PrepareRequest(DiscoveryPacket& buffer, bool setExchange, WORD sequence)
{
    if (!setExchange) {
        BuildDiscoveryRequest(buffer);
        WriteRequestHeader(buffer, OP_DISCOVER, sequence);
        return;
    }
    DeviceRecord saved;
    for (int i = 0; i < DEVICE_RECORD_SIZE; ++i)
        saved.bytes[i] = static_cast<BYTE>(i * 31 + 7);
    const BYTE id[DEVICE_ID_SIZE] = {0x02, 0x11, 0x22, 0x33, 0x44, 0x55};
    BuildSetRequest(buffer, saved, id, 2);
    WriteRequestHeader(buffer, OP_SET, sequence);
}

void JudgeOne(DiscoveryPacket& buffer, bool setExchange, WORD& sequence, const std::uint8_t* datagram,
              std::size_t length, std::uint32_t sender, Outcome& outcome)
{
    // What the receiver does: the datagram lands at the start of the buffer
    // and the rest is zeroed.
    std::memcpy(buffer.bytes, datagram, length);
    buffer.ClearBeyond(static_cast<int>(length));
    int received = static_cast<int>(length);

    WORD opcode = ModelWord(datagram, length, 0);
    WORD status = ModelWord(datagram, length, 2);
    WORD replySequence = ModelWord(datagram, length, 4);
    WORD kind = ModelWord(datagram, length, 8);

    if (!setExchange) {
        bool expected = length >= 10 && kind == 4 && opcode == 0 && replySequence == sequence && status == 0;
        bool accepted = IsAcceptedDiscoveryReply(buffer, received, sequence);
        if (accepted != expected)
            outcome.violation = "discovery verdict differs from the buffer model";
        if (accepted) {
            outcome.discoveryAccepted = true;
            CheckAcceptedRecord(buffer, datagram, length, sender, outcome);
        }
        return;
    }
    SetReplyOutcome expected = SetReplyOutcome::Ignored;
    if (length >= 8 && replySequence == sequence && opcode == 1)
        expected = status == 0 ? SetReplyOutcome::Accepted : SetReplyOutcome::Refused;
    SetReplyOutcome judged = JudgeSetReply(buffer, received, sequence);
    if (judged != expected)
        outcome.violation = "set verdict differs from the buffer model";
    if (judged != SetReplyOutcome::Ignored)
        sequence = 0; // as the page does once a set reply was considered
    if (judged == SetReplyOutcome::Accepted)
        outcome.setAccepted = true;
    if (judged == SetReplyOutcome::Refused)
        outcome.setRefused = true;
}

} // namespace

Outcome RunReplyInput(const std::uint8_t* data, std::size_t size)
{
    Outcome outcome;
    FuzzInput input(data, size);
    bool setExchange = input.Byte() & 1;
    WORD sequence = input.Word();

    DiscoveryPacket buffer;
    PrepareRequest(buffer, setExchange, sequence);

    while (input.Left() > 0 && outcome.violation.empty()) {
        std::uint32_t sender = input.Dword();
        std::size_t length = 0;
        std::unique_ptr<std::uint8_t[]> datagram = input.Take(input.Word(), length);
        ++outcome.datagrams;
        // The receiver refuses anything longer than its read limit (and an
        // empty datagram counts as nothing read).
        if (length > static_cast<std::size_t>(DISCOVERY_PACKET_SIZE)) {
            ++outcome.dropped;
            continue;
        }
        if (length == 0)
            continue;
        // Once a reply was taken the page ignores the rest of its endpoint.
        if (outcome.discoveryAccepted || outcome.setAccepted)
            continue;
        JudgeOne(buffer, setExchange, sequence, datagram.get(), length, sender, outcome);
    }
    return outcome;
}

} // namespace reply_fuzz
