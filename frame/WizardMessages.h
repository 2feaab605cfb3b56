// The message by which a page steers the main wizard window.
#pragma once

#include "platform/afxwin.h"

#define WM_WIZARD_COMMAND (WM_USER + 100)
#define WIZARD_CMD_NEXT 1
#define WIZARD_CMD_CLOSE 2
