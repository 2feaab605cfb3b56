// The HTTP client's time limits. Every wait of a request is bounded by one
// of them, so an unresponsive router always ends in a failure return.
#pragma once

#include "platform/win32/types.h"

namespace platform::inet {

struct HttpTimeouts {
    DWORD connectMs = 15000; // name resolution and TCP connection
    DWORD stallMs = 30000;   // no byte in either direction while the client, not the program, waits
    DWORD replyMs = 60000;   // the whole request is out and the server has not begun to answer
};

// The limits a request takes when it starts sending.
HttpTimeouts CurrentHttpTimeouts();
void SetCurrentHttpTimeouts(const HttpTimeouts& limits);

} // namespace platform::inet
