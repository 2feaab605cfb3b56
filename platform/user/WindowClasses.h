// Registered window classes, including the standard controls of the layer.
#pragma once

#include "platform/win32/user.h"

#include <string>

namespace platform {

struct WindowClass {
    std::string name;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
};

// Case-insensitive lookup, as on the original platform; registers the
// standard controls on first use.
const WindowClass* FindWindowClass(const char* name);

} // namespace platform
