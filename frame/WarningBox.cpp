#include "frame/WarningBox.h"

#include "res/resource.h"

void ShowWarningBox(HWND owner, LPCSTR text)
{
    char caption[64] = {};
    LoadStringA(AfxGetResourceHandle(), IDS_WARNING, caption, sizeof(caption));
    MessageBoxA(owner, text, caption, MB_ICONWARNING | MB_OK);
}
