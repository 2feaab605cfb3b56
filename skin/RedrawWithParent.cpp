#include "skin/RedrawWithParent.h"

void RedrawWithParent(CWnd* control)
{
    if (!control || !control->m_hWnd)
        return;
    CRect rect;
    control->GetWindowRect(&rect);
    control->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HWND parent = ::GetParent(control->m_hWnd);
    if (!parent)
        return;
    CWnd* parentWnd = CWnd::FromHandle(parent);
    parentWnd->ScreenToClient(&rect);
    parentWnd->InvalidateRect(&rect, TRUE);
    parentWnd->UpdateWindow();
}
