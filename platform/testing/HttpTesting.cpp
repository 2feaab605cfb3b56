/*
 * Replaces the HTTP client's three current time limits together; given two arguments, a 50 ms
 * stall limit yields a 100 ms reply limit.
 */
#include "platform/testing/HttpTesting.h"

#include "platform/inet/HttpTimeouts.h"

namespace platform::testing {

void SetHttpTimeouts(DWORD connectMs, DWORD stallMs) { SetHttpTimeouts(connectMs, stallMs, stallMs * 2); }

void SetHttpTimeouts(DWORD connectMs, DWORD stallMs, DWORD replyMs)
{
    inet::SetCurrentHttpTimeouts(inet::HttpTimeouts{connectMs, stallMs, replyMs});
}

void ResetHttpTimeouts() { inet::SetCurrentHttpTimeouts(inet::HttpTimeouts{}); }

} // namespace platform::testing
