// Seams for tests and tools that drive the program's windows. The shipped
// program never calls these.
#pragma once

#include "platform/user/MessageBoxSeam.h"
#include "platform/win32/user.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;
class QImage;

namespace platform::testing {

// Visible top-level windows, oldest first (dialogs, popups, message boxes).
std::vector<HWND> VisibleTopLevelWindows();

QWidget* WidgetOf(HWND window);
HWND WindowOf(QWidget* widget);
// Renders a window with its children as it shows on screen.
QImage Grab(HWND window);

// Processes events until `done` holds or `realTimeoutMs` passes; true when done.
bool WaitUntil(const std::function<bool()>& done, int realTimeoutMs);
void ProcessEventsFor(int realMs);

// Runs `task` from inside whatever loop runs next (e.g. a modal loop about to start).
void RunSoon(std::function<void()> task, int realDelayMs = 0);

} // namespace platform::testing
