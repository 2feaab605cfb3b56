// Posted messages: queued Qt events delivered on the user-interface thread,
// so they keep flowing inside every modal loop (dialogs, message boxes).
#pragma once

#include "platform/win32/user.h"

#include <functional>

namespace platform {

// Thread-safe. Returns false when the window does not exist.
bool PostWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool lowPriority = false);

// Runs `task` on the user-interface thread: at once when called there,
// otherwise queued, waiting for it to finish.
void RunOnUiThread(const std::function<void()>& task);

// Posted messages not yet delivered (for draining in stepped-clock tests).
int PendingPostedMessages();

} // namespace platform
