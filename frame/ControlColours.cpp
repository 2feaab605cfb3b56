#include "frame/ControlColours.h"

HBRUSH ColourControl(CDC* pDC, UINT nCtlColor, COLORREF text, COLORREF background, CBrush& brush)
{
    switch (nCtlColor) {
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX:
    case CTLCOLOR_BTN:
    case CTLCOLOR_SCROLLBAR:
    case CTLCOLOR_STATIC:
        pDC->SetTextColor(text);
        pDC->SetBkColor(background);
        break;
    default:
        break;
    }
    return static_cast<HBRUSH>(brush.m_hObject);
}
