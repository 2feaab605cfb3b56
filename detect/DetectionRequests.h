// The bodies of the two detection requests. The header is written when the
// packet is sent (WriteRequestHeader, called by UdpEndpointTable::SendPacket).
#pragma once

#include "detect/DeviceRecord.h"

// A discovery request has an empty body: the whole buffer is zeroed, which is
// also what makes a too-short reply read as record kind 0 later.
void BuildDiscoveryRequest(DiscoveryPacket& packet);

// A set request sends the saved record back with the device identifier at its
// place and the wizard's language code (1 English, 2 French, 3 German) in the
// record's last byte.
void BuildSetRequest(DiscoveryPacket& packet, const DeviceRecord& savedRecord, const BYTE* deviceId,
                     BYTE languageCode);
