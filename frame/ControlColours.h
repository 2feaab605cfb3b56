// The colours a skinned window gives its standard controls (WM_CTLCOLOR):
// one text and one background colour for edits, lists, buttons, scroll bars
// and statics, and the window's own brush behind every control.
#pragma once

#include "platform/afxwin.h"

HBRUSH ColourControl(CDC* pDC, UINT nCtlColor, COLORREF text, COLORREF background, CBrush& brush);
