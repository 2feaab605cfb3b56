// What a screen reader learns of the windows. Every hosted window is described
// to Qt's accessibility layer by its class and style (AccessibleWindow.h):
// buttons by their caption, labels by their text, fields by the label named
// for them, dialogs by their title. The window manager and the controls call
// the notifications below where a reader has something to announce.
#pragma once

#include "platform/qt/Window.h"

#include <functional>

class QAccessibleEvent;

namespace platform {

// Registers the description with Qt. Called by the application's set-up once
// the QApplication exists: Qt asks the factory installed last first, so it
// comes before Qt's own descriptions of the widgets inside the controls.
void InstallAccessibility();

// Names a field (edit, combo box, address control) by a label its dialog shows
// next to it; the field's name follows the label's text from then on. A null
// label removes the name.
void SetLabelledBy(HWND field, HWND label);
// The label named for a field; null when none is, or when it is gone.
Window* LabelOf(const Window* field);

// For tests: sees every event this layer raises, and has them raised as if a
// reader listened (Qt's own events go only to the desktop's bridge). An empty
// watcher stops it.
using AccessibleEventWatcher = std::function<void(QAccessibleEvent& event)>;
void WatchAccessibleEvents(AccessibleEventWatcher watcher);

// Marks a top-level window as an alert (a message box) before it shows.
void MarkAsAlert(Window* window);
bool IsMarkedAlert(const Window* window);

// Notifications, each a no-op while no reader listens.
void AccessibleTextChanged(Window* window);              // WM_SETTEXT
void AccessibleValueChanged(Window* window, int value);  // the progress position moved
// SetFocus on the window; focusMoved tells whether Qt's focus widget changed
// (Qt announces that itself).
void AccessibleFocusSet(Window* window, bool focusMoved);
// A window became visible: an alert is announced, a page (a child dialog)
// gets its name announced and the focus inside it presented.
void AccessibleWindowShown(Window* window);

} // namespace platform
