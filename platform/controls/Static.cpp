// The static control: text, frames, pictures and owner drawing.
#include "platform/controls/Controls.h"
#include "platform/qt/HostWidget.h"
#include "platform/user/Icons.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/gdi.h"

namespace platform::controls {
namespace {

class StaticState : public ControlState {
public:
    // The icon or bitmap set by STM_SETIMAGE, null until then. It is not owned: nothing here
    // deletes it, and the window's style decides which of the two it is drawn as.
    HANDLE image = nullptr;
};

// Makes the state on first use; controls that show only text or frames never need one while
// painting.
StaticState& StateOf(Window* w)
{
    if (!w->control)
        w->control = std::make_unique<StaticState>();
    return static_cast<StaticState&>(*w->control);
}

// Fills the background if a brush is given, then draws the text in the alignment of the style.
// Font and background mode are put back afterwards, so the device context leaves as it came.
void PaintText(Window* w, HDC dc, const RECT& client)
{
    HBRUSH brush = AskControlColor(w, WM_CTLCOLORSTATIC, dc);
    if (brush)
        FillRect(dc, &client, brush);
    // Left-aligned text with word wrap is the default, for SS_LEFT and for types without a case
    // below.
    UINT format = DT_WORDBREAK;
    switch (w->style & SS_TYPEMASK) {
    case SS_CENTER:
        format = DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format = DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE:
        format = DT_LEFT | DT_SINGLELINE;
        break;
    default:
        break;
    }
    if (w->style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so vertically centred text stays on one
    // line even where the type asked for wrapping.
    if (w->style & SS_CENTERIMAGE)
        format |= DT_VCENTER | DT_SINGLELINE;
    HGDIOBJ oldFont = w->font ? SelectObject(dc, w->font) : nullptr;
    // Keeps the text from painting its own background boxes over the brush.
    int oldMode = SetBkMode(dc, TRANSPARENT);
    // DrawTextA takes a rectangle it may change, so it gets a copy.
    RECT r = client;
    DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &r, format);
    SetBkMode(dc, oldMode);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void PaintFrame(Window*, HDC dc, const RECT& client, COLORREF colour, bool filled)
{
    HBRUSH brush = CreateSolidBrush(colour);
    if (filled) {
        FillRect(dc, &client, brush);
    } else {
        // Four strips one pixel thick, with right and bottom exclusive: in an area 20 high the
        // lower edge runs from 19 to 20.
        RECT edges[4] = {{client.left, client.top, client.right, client.top + 1},
                         {client.left, client.bottom - 1, client.right, client.bottom},
                         {client.left, client.top, client.left + 1, client.bottom},
                         {client.right - 1, client.top, client.right, client.bottom}};
        for (const RECT& e : edges)
            FillRect(dc, &e, brush);
    }
    DeleteObject(brush);
}

void Paint(Window* w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    RECT client;
    GetClientRect(w->handle, &client);
    // The type bits hold one value, not a set of flags, hence the switch. Modifiers such as
    // SS_NOTIFY and SS_CENTERIMAGE lie outside the mask.
    DWORD type = w->style & SS_TYPEMASK;
    switch (type) {
    case SS_OWNERDRAW: {
        // The parent does the drawing, on this device context. The structure is local, so its
        // address is good only during the call.
        DRAWITEMSTRUCT item{ODT_STATIC, static_cast<UINT>(w->id), 0, ODA_DRAWENTIRE, 0, w->handle, dc, client, 0};
        if (w->parent)
            Dispatch(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&item));
        break;
    }
    case SS_BLACKFRAME:
        PaintFrame(w, dc, client, RGB(0, 0, 0), false);
        break;
    case SS_GRAYFRAME:
        PaintFrame(w, dc, client, RGB(128, 128, 128), false);
        break;
    case SS_WHITEFRAME:
        PaintFrame(w, dc, client, RGB(255, 255, 255), false);
        break;
    case SS_BLACKRECT:
        PaintFrame(w, dc, client, RGB(0, 0, 0), true);
        break;
    case SS_GRAYRECT:
        PaintFrame(w, dc, client, RGB(128, 128, 128), true);
        break;
    case SS_WHITERECT:
        PaintFrame(w, dc, client, RGB(255, 255, 255), true);
        break;
    case SS_ICON:
        if (auto& s = StateOf(w); s.image)
            DrawIcon(dc, 0, 0, static_cast<HICON>(s.image));
        break;
    case SS_BITMAP:
        if (auto& s = StateOf(w); s.image) {
            // A bitmap can be a blit source only while selected into a memory context. BitBlt
            // copies just the part that exists in the source, so a bitmap smaller than the client
            // area leaves the rest unpainted.
            HDC memory = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(memory, s.image);
            BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
            // The bitmap is taken out again before its context is deleted.
            SelectObject(memory, old);
            DeleteDC(memory);
        }
        break;
    default:
        PaintText(w, dc, client);
        break;
    }
    EndPaint(w->handle, &ps);
}

} // namespace

LRESULT StaticProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    switch (message) {
    case WM_PAINT:
        Paint(w);
        return 0;
    case WM_ERASEBKGND:
        return TRUE; // the paint pass fills what it needs
    case WM_NCHITTEST:
        // Without SS_NOTIFY the control lets the mouse through to the window beneath it, as a
        // plain label should.
        return (w->style & SS_NOTIFY) ? HTCLIENT : -1; // HTTRANSPARENT
    case WM_LBUTTONDOWN:
        // A click is reported to the parent as a command: the id in the low word, notification
        // code 0 in the high word, and the control's handle in lParam.
        if ((w->style & SS_NOTIFY) && w->parent)
            SendMessageA(w->parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), 0),
                         reinterpret_cast<LPARAM>(handle));
        return 0;
    case STM_SETIMAGE: {
        auto& s = StateOf(w);
        // The replaced image goes back to the caller, who can then free it.
        HANDLE previous = s.image;
        s.image = reinterpret_cast<HANDLE>(lParam);
        InvalidateRect(handle, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
        return reinterpret_cast<LRESULT>(StateOf(w).image);
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::controls
