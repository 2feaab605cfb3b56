// Mouse and keyboard input as window messages, the class library's
// pre-translation hook, mouse tracking and dragging a window by its caption.
#pragma once

#include "platform/qt/Window.h"

class QMouseEvent;

namespace platform {

// The class library installs this; it sees every input message before the
// window does and returns TRUE when it handled the message.
using PreTranslateHook = BOOL (*)(MSG* msg);
void SetPreTranslateHook(PreTranslateHook hook);

// What input handling needs of the window manager above it: keyboard
// navigation in dialogs and posting the mouse tracking messages. The window
// manager registers these when it configures the application.
struct InputServices {
    BOOL (*isDialogMessage)(HWND dialog, MSG* msg) = nullptr;
    BOOL (*postMessage)(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
};
void SetInputServices(const InputServices& services);

// Runs an input message through the hook, then to the window.
LRESULT DeliverInput(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

WPARAM MouseKeyState(const QMouseEvent* event);
LPARAM ClientPointParam(Window* window, const QMouseEvent* event);

void OnMouseMoveForTracking(Window* window);
void OnMouseLeaveForTracking(Window* window);

// Window dragging started by WM_NCLBUTTONDOWN with HTCAPTION.
void BeginCaptionDrag(Window* topLevel);
bool ContinueCaptionDrag(const QMouseEvent* event); // true while a drag runs
void EndCaptionDrag();

// The top-level window that contains `window` (itself when top-level).
Window* TopLevelOf(Window* window);

void InstallKeyboardFilter();

} // namespace platform
