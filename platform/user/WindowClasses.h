// Registered window classes: the dialog class, the standard controls and the
// program's own.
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

// Case-insensitive lookup, as on the original platform.
const WindowClass* FindWindowClass(const char* name);

// The standard controls live above the window manager: they register their
// classes through this while static objects are made, before any window.
void RegisterStandardClass(const char* name, WNDPROC proc);

} // namespace platform
