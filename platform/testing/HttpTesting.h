// Test seam of the HTTP client: shorter time limits so that tests of a silent
// or vanished server end in milliseconds. Applies to requests that start
// sending afterwards.
#pragma once

#include "platform/win32/types.h"

namespace platform::testing {

// The reply limit becomes twice the stall limit, the ratio of the defaults.
void SetHttpTimeouts(DWORD connectMs, DWORD stallMs);
void SetHttpTimeouts(DWORD connectMs, DWORD stallMs, DWORD replyMs);
// Back to the defaults (15 s connect, 30 s stall, 60 s reply).
void ResetHttpTimeouts();

} // namespace platform::testing
