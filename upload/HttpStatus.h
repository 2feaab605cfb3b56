// Which reply statuses count as the router taking an upload. Both uploads
// judge by this: an error status (401, 403, 404, 5xx ...) is a refusal, never
// a success, whatever the reply's page says.
#pragma once

#include "platform/win32/types.h"

inline bool IsSuccessStatus(DWORD status) { return status >= 200 && status < 400; }
