// Which local interface the next detection endpoint is bound to. Each user of
// the endpoint table (a detection procedure, a router survey) owns one and
// hands it to the opens that should be bound; the table advances it.
#pragma once

#include "platform/win32/types.h"

struct InterfaceCursor {
    static constexpr int kMaxLocalAddresses = 11;

    // New detection endpoints are bound to localAddresses[nextInterface].
    bool bindToInterfaces = true;
    // The computer's interface addresses, network order.
    DWORD localAddresses[kMaxLocalAddresses] = {};
    int localAddressCount = 0;
    // The interface the next bound open uses.
    int nextInterface = 0;
    // The interface the router answered on; re-binding goes there.
    int foundInterface = 0;

    // Lists the computer's addresses afresh (UdpEndpointTable::ListLocalAddresses).
    void Refresh();
    bool IsValid(int index) const { return index >= 0 && index < localAddressCount; }
};
