#include "frame/FocusedButton.h"

#include "skin/CHoverButtonEx.h"

void PressFocusedSkinButton(CWnd& window)
{
    HWND focus = ::GetFocus();
    if (!focus || ::GetParent(focus) != window.m_hWnd)
        return;
    if (!dynamic_cast<CHoverButtonEx*>(CWnd::FromHandlePermanent(focus)))
        return;
    window.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(focus)), BN_CLICKED),
                       reinterpret_cast<LPARAM>(focus));
}
