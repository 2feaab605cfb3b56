// Repaints a control at once together with the part of its parent beneath
// it, so that a control drawn over its parent (transparent labels, buttons
// with WS_EX_TRANSPARENT) never keeps pixels of its previous look.
#pragma once

#include "platform/afxwin.h"

// Does nothing for a null control or one without a window.
void RedrawWithParent(CWnd* control);
