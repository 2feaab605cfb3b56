// The default gateway of one of the computer's links, as the main routing
// table gives it. At home that is the router itself.
#pragma once

#include "platform/win32/types.h"

// The gateway (network order) of the lowest-metric default route through
// the interface that holds `localAddress` (network order); 0 when the table
// has none for it, or when the address belongs to no interface.
DWORD DefaultGatewayOf(DWORD localAddress);
