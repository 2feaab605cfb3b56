// Enter on the wizard's windows. Their buttons are owner-drawn, so the dialog
// manager takes none of them for a push button and Enter arrives as IDOK
// whatever has the focus. The class library's OK handling would then end the
// wizard without asking its pages (even during an upload) or hide a page and
// leave the frame empty; Enter presses the focused skinned button instead.
#pragma once

#include "platform/afxwin.h"

// Sends the click of the skinned button of `window` that has the focus, as a
// mouse click would; does nothing when the focus is anywhere else.
void PressFocusedSkinButton(CWnd& window);
