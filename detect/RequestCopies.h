// Unicast copies of the detection requests.
//
// A stateful firewall on the computer (ufw's "deny incoming", firewalld's
// public zone, an nftables input chain that takes only established traffic)
// drops the router's answer to a broadcast: the answer comes from the
// router's address, not from 255.255.255.255, so it matches nothing the
// computer sent. An answer to a datagram sent to the router's own address
// matches and passes. Every broadcast request therefore also goes, the same
// bytes from the same endpoint (so the same port and sequence number), to the
// addresses the router probably has. The broadcast stays: a router that is
// not the gateway, on a link without one, still hears it.
//
// A copy that cannot be sent shows nothing: the broadcast is the request,
// the copy only helps its answer through.
#pragma once

#include "platform/win32/types.h"

#include <vector>

// The endpoint's last request again, to `address` (network order). Nothing
// is sent to 0 or to the broadcast address. True when it was sent.
bool CopyLastRequestTo(int endpoint, DWORD address);

// Copies of the endpoint's last discovery request: to the default gateway of
// the link the endpoint is bound to, when the routing table has one, and to
// each of `knownRouters` (network order), every address once.
void CopyDiscoveryRequest(int endpoint, const std::vector<DWORD>& knownRouters);
