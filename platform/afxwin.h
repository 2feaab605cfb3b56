// Everything the program's own code uses of the platform and its class library.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/kernel.h"
#include "platform/win32/user.h"
#include "platform/win32/gdi.h"
#include "platform/win32/commctrl.h"
#include "platform/win32/shell.h"
#include "platform/win32/resource.h"

#include "platform/afxcore.h"
#include "platform/afx/AfxGdi.h"
#include "platform/afx/AfxWin.h"
#include "platform/afx/AfxControls.h"
#include "platform/afx/AfxApp.h"
