// Window messages that the two detection endpoints post to their page when a
// datagram is waiting. Only endpoints opened with one of these are bound to a
// local interface.
#pragma once

#include "platform/win32/user.h"

#define WM_DETECT_NOTIFY (WM_USER + 100) // discovery endpoint
#define WM_SET_NOTIFY (WM_USER + 101)    // set endpoint
