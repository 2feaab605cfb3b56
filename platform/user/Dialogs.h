// Dialogs built from templates: creation in dialog units, modal loops.
#pragma once

#include "platform/win32/user.h"

namespace platform {

// Creates the dialog and its controls, sends WM_INITDIALOG and shows the
// dialog when its template asks for WS_VISIBLE (or `forceVisible`).
HWND CreateDialogFromTemplate(UINT templateId, HWND parent, DLGPROC proc, LPARAM param, bool forceVisible);

// Runs a modal loop until EndDialog (or destruction) ends it. Timers, posted
// messages, socket notifications and further boxes keep being delivered.
INT_PTR RunModalLoop(HWND dialog);

} // namespace platform

namespace platform::controls {

// Window procedure of the dialog class "#32770".
LRESULT DialogProc(HWND, UINT, WPARAM, LPARAM);

} // namespace platform::controls
