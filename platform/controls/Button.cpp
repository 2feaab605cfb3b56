// Push buttons, drawn by the layer or by their parent (BS_OWNERDRAW).
#include "platform/controls/Controls.h"
#include "platform/qt/HostWidget.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/gdi.h"

namespace platform::controls {
namespace {

// tracking lasts from button down to button up, while pressed follows the pointer in between:
// dragging off the button clears pressed but keeps tracking, so dragging back pushes it in again.
class ButtonState : public ControlState {
public:
    bool tracking = false; // the left button went down on this button
    bool pressed = false;  // drawn pushed in
};

// Creates the state on first use, so messages may arrive in any order. The cast relies on nothing
// else having put a different ControlState into this window.
ButtonState& StateOf(Window* w)
{
    if (!w->control)
        w->control = std::make_unique<ButtonState>();
    return static_cast<ButtonState&>(*w->control);
}

// The button type is a number within the masked bits, not a flag of its own, so it must be
// compared whole.
bool IsOwnerDrawn(const Window* w) { return (w->style & BS_TYPEMASK) == BS_OWNERDRAW; }

void PaintPushButton(Window* w, HDC dc, const RECT& client, bool pressed)
{
    HBRUSH face = CreateSolidBrush(pressed ? RGB(205, 212, 230) : RGB(236, 239, 246));
    FillRect(dc, &client, face);
    DeleteObject(face);
    HBRUSH edge = CreateSolidBrush((w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? RGB(52, 84, 170) : RGB(150, 156, 170));
    // Four filled strips one pixel thick form the border; right and bottom are exclusive, hence
    // the - 1 on those sides.
    RECT edges[4] = {{client.left, client.top, client.right, client.top + 1},
                     {client.left, client.bottom - 1, client.right, client.bottom},
                     {client.left, client.top, client.left + 1, client.bottom},
                     {client.right - 1, client.top, client.right, client.bottom}};
    for (const RECT& e : edges)
        FillRect(dc, &e, edge);
    DeleteObject(edge);
    HGDIOBJ oldFont = w->font ? SelectObject(dc, w->font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (w->style & WS_DISABLED) ? RGB(140, 140, 140) : RGB(20, 24, 40));
    RECT r = client;
    // Shifts the label one pixel right and down, so that it seems to sink with the face.
    if (pressed)
        r = RECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
    DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void Paint(Window* w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    RECT client;
    GetClientRect(w->handle, &client);
    bool pressed = StateOf(w).pressed;
    // The parent does the drawing here, during the Dispatch call: item and dc are valid only until
    // it returns.
    if (IsOwnerDrawn(w)) {
        UINT state = 0;
        if (pressed)
            state |= ODS_SELECTED;
        if (w->style & WS_DISABLED)
            state |= ODS_DISABLED;
        if (w->widget->hasFocus())
            state |= ODS_FOCUS;
        DRAWITEMSTRUCT item{ODT_BUTTON, static_cast<UINT>(w->id), 0, ODA_DRAWENTIRE, state, w->handle, dc, client, 0};
        if (w->parent)
            Dispatch(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&item));
    } else {
        AskControlColor(w, WM_CTLCOLORBTN, dc);
        PaintPushButton(w, dc, client, pressed);
    }
    EndPaint(w->handle, &ps);
}

void Click(Window* w)
{
    // The low word carries the control id and the high word the notification code. The parent's
    // handler runs before this returns and may destroy the button, so callers do not touch w
    // afterwards.
    if (w->parent)
        SendMessageA(w->parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(w->handle));
}

void SetPressed(Window* w, bool pressed)
{
    auto& s = StateOf(w);
    // Mouse moves repeat the same state many times; returning early avoids a repaint for each.
    if (s.pressed == pressed)
        return;
    s.pressed = pressed;
    InvalidateRect(w->handle, nullptr, TRUE);
    // Paints at once, so the change shows before a click handler that may take long.
    UpdateWindow(w->handle);
}

bool Inside(Window* w, LPARAM lParam)
{
    RECT client;
    GetClientRect(w->handle, &client);
    // The coordinates must be read as signed: under capture the pointer can be left of or above
    // the client area. For a client 80 wide, x from 0 to 79 is inside.
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

} // namespace

LRESULT ButtonProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    switch (message) {
    case WM_PAINT:
        Paint(w);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_LBUTTONDOWN:
        if (w->style & WS_DISABLED)
            return 0;
        StateOf(w).tracking = true;
        // Capture keeps the moves and the release coming here even when the pointer leaves the
        // button; without it, tracking could stay set.
        SetCapture(handle);
        if (w->style & WS_TABSTOP)
            SetFocus(handle);
        SetPressed(w, true);
        return 0;
    case WM_MOUSEMOVE:
        if (StateOf(w).tracking)
            SetPressed(w, Inside(w, lParam));
        return 0;
    case WM_LBUTTONUP: {
        auto& s = StateOf(w);
        if (!s.tracking)
            return 0;
        s.tracking = false;
        ReleaseCapture();
        bool inside = Inside(w, lParam);
        // Draws the button released before Click, since the parent may open a dialog or destroy
        // the button in its handler. Releasing outside ends the tracking without a click, which
        // lets the user back out.
        SetPressed(w, false);
        if (inside)
            Click(w);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == 0x20 && !(w->style & WS_DISABLED))
            Click(w);
        return 0;
    case BM_CLICK:
        if (!(w->style & WS_DISABLED))
            Click(w);
        return 0;
    case BM_GETSTATE:
        return StateOf(w).pressed ? BST_PUSHED : 0;
    case BM_SETSTATE:
        // Changes only the look; no click is sent to the parent.
        SetPressed(w, wParam != 0);
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::controls
