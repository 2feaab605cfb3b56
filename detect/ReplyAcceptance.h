// Whether a datagram read into a page's packet buffer is the reply the page is
// waiting for. The receiver reads into the buffer that held the request and
// does not hand on the datagram's length: positions a short datagram does not
// reach keep what was there before. These rules only ever look at the
// 477-byte buffer, never at the datagram itself.
#pragma once

#include "detect/DiscoveryPacket.h"

// A discovery reply: record kind 4, opcode 0, the page's sequence number,
// status 0. The sender's address is not looked at.
bool IsAcceptedDiscoveryReply(const DiscoveryPacket& buffer, WORD expectedSequence);

enum class SetReplyOutcome {
    Ignored,  // not an answer to this set request
    Accepted, // the router took the record (status 0)
    Refused,  // the router answered with another status
};

// A set reply counts when it carries opcode 1 and the page's sequence number;
// its status then decides. Nothing else of it is read.
SetReplyOutcome JudgeSetReply(const DiscoveryPacket& buffer, WORD expectedSequence);
