#include "detect/ReplyAcceptance.h"

#include "detect/DeviceRecord.h"

bool IsAcceptedDiscoveryReply(const DiscoveryPacket& buffer, int length, WORD expectedSequence)
{
    if (length < kShortestDiscoveryReply || length > DISCOVERY_PACKET_SIZE)
        return false;
    WORD recordKind = ReadLittleEndian16(buffer.body() + DeviceRecord::kRecordKindOffset);
    return recordKind == DEVICE_RECORD_KIND_DISCOVERY && buffer.opcode() == OP_DISCOVER &&
           buffer.sequence() == expectedSequence && buffer.status() == 0;
}

SetReplyOutcome JudgeSetReply(const DiscoveryPacket& buffer, int length, WORD expectedSequence)
{
    if (length < kShortestSetReply || length > DISCOVERY_PACKET_SIZE)
        return SetReplyOutcome::Ignored;
    if (buffer.sequence() != expectedSequence || buffer.opcode() != OP_SET)
        return SetReplyOutcome::Ignored;
    return buffer.status() == 0 ? SetReplyOutcome::Accepted : SetReplyOutcome::Refused;
}
