// The message boxes' seam for tests and tools, kept with the message boxes
// themselves; platform/testing/Testing.h offers it with the other seams.
#pragma once

#include "platform/win32/user.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::testing {

struct MessageBoxInfo {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    bool fromWorkerThread;
};

// Sees every message box before it is shown. Returning a button id (IDOK...)
// answers the box without showing it; returning 0 shows the real box.
using MessageBoxHandler = std::function<int(const MessageBoxInfo&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// The message boxes open right now, innermost last.
std::vector<HWND> OpenMessageBoxes();

} // namespace platform::testing
