// Whether a datagram read into a page's packet buffer is the reply the page is
// waiting for. The buffer is shared by the request and every datagram read
// after it; the receive step zeroes what a datagram did not reach, and these
// rules look only at the bytes the datagram carried: a reply too short to hold
// the fields a rule reads is ignored, whatever the buffer held before.
#pragma once

#include "detect/DiscoveryPacket.h"

// A discovery reply must reach the record kind (body bytes 0-1); a set reply
// must carry the whole header.
constexpr int kShortestDiscoveryReply = DISCOVERY_HEADER_SIZE + 2;
constexpr int kShortestSetReply = DISCOVERY_HEADER_SIZE;

// A discovery reply: at least 10 bytes, record kind 4, opcode 0, the page's
// sequence number, status 0. The sender's address is not looked at.
bool IsAcceptedDiscoveryReply(const DiscoveryPacket& buffer, int length, WORD expectedSequence);

enum class SetReplyOutcome {
    Ignored,  // not an answer to this set request
    Accepted, // the router took the record (status 0)
    Refused,  // the router answered with another status
};

// A set reply counts when it carries a whole header with opcode 1 and the
// page's sequence number; its status then decides. Nothing else of it is read.
SetReplyOutcome JudgeSetReply(const DiscoveryPacket& buffer, int length, WORD expectedSequence);
