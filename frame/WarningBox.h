// The wizard's warning: a message box with the warning icon and OK, under
// the caption of the string resource IDS_WARNING.
#pragma once

#include "platform/afxwin.h"

void ShowWarningBox(HWND owner, LPCSTR text);
