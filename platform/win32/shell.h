// Opening documents and links with the desktop's handlers.
#pragma once

#include "platform/win32/user.h"

// Opens a web address, a "mailto:" text or a file with the desktop's handler.
// Returns a value greater than 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int show);
