// The class library's windowless half: CString, lists, files and the object
// root, for code that must not depend on the window system. afxwin.h gathers
// these too.
#pragma once

#include "platform/win32/types.h"
#include "platform/win32/kernel.h"

#include "platform/afxcore/AfxObject.h"
#include "platform/afxcore/AfxTypes.h"
#include "platform/afxcore/CString.h"
#include "platform/afxcore/Collections.h"
#include "platform/afxcore/AfxFile.h"
