// Hooks and helpers the class library and the controls share with the window core.
#pragma once

#include "platform/Startup.h"
#include "platform/qt/Window.h"

#include <vector>

#define SW_SHOWNA_COMPAT 8

namespace platform {

// Called right after a window exists, before it receives any message, so the
// class library can attach its object to the handle.
using CreationHook = void (*)(HWND window);
void SetCreationHook(CreationHook hook);

std::vector<Window*> ChildWindows(Window* parent);
void RefreshWindowStyle(Window* window);

// Creates the QApplication when the program has none yet (tests, tools).
void EnsureApplication();

// The brush a window's parent chooses for it (WM_CTLCOLOR*), applied to dc.
HBRUSH AskControlColor(Window* control, UINT ctlColorMessage, HDC dc);

// Shows the window's WM_SETICON icons in its title bar and task bar entry.
void ApplyWindowIcon(Window* window);

} // namespace platform
