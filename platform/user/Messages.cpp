// Sending and posting messages, and the default window procedure.
#include "platform/qt/Accessibility.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/Input.h"
#include "platform/qt/MessageQueue.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/gdi.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <cstring>

using namespace platform;

LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!FromHandle(handle))
        return 0;
    // On the UI thread the window procedure is called directly, as a nested call, ahead of
    // messages already posted.
    if (IsUiThread()) {
        Window* w = FromHandle(handle);
        return Dispatch(w, message, wParam, lParam);
    }
    LRESULT result = 0;
    RunOnUiThread([&] {
        // Looked up again on the UI thread, because the window may be destroyed while the call
        // waits its turn. The sender then gets 0.
        if (Window* w = FromHandle(handle))
            result = Dispatch(w, message, wParam, lParam);
    });
    return result;
}

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!PostWindowMessage(handle, message, wParam, lParam)) {
        SetLastError(1400); // invalid window handle
        return FALSE;
    }
    return TRUE;
}

namespace platform {

HBRUSH AskControlColor(Window* control, UINT ctlColorMessage, HDC dc)
{
    // A child asks its parent, a top-level window asks itself. The control's handle goes along so
    // the answering procedure can tell its controls apart.
    Window* parent = control->IsChild() ? control->parent : control;
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            Dispatch(parent, ctlColorMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control->handle)));
    return brush;
}

} // namespace platform

namespace {

LRESULT DefaultControlColor(UINT message, HDC dc)
{
    bool editLike = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The context's background colour matches the returned brush, so text does not stand out from
    // the area around it.
    SetBkColor(dc, GetSysColor(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(editLike ? COLOR_WINDOW : COLOR_BTNFACE));
}

} // namespace

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    switch (message) {
    case WM_SETTEXT: {
        // A null pointer clears the text.
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (!w->IsChild())
            w->widget->setWindowTitle(ToQString(w->text));
        InvalidateRect(handle, nullptr, TRUE);
        AccessibleTextChanged(w);
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // The size in wParam includes the terminator: "Hello" with a size of 4 copies 3 characters
        // and returns 3. Zero was turned away above, so the subtraction cannot wrap.
        std::size_t n = std::min(w->text.size(), static_cast<std::size_t>(wParam) - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        if (w->classBrush) {
            RECT r;
            GetClientRect(handle, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, w->classBrush);
            return TRUE;
        }
        // Without a class brush nothing is painted, and FALSE tells the sender so.
        return FALSE;
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_SETFONT:
        // Only the handle is kept. The sender still owns the font and must keep it alive while the
        // window uses it, as ShowBox does.
        w->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam asks for a repaint. Dialog creation passes FALSE, since nothing
        // is on screen yet.
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(handle, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_SETICON: {
        // The replaced icon is returned so the sender can restore it. Any wParam other than
        // ICON_BIG means the small icon.
        HICON previous = wParam == ICON_BIG ? w->iconBig : w->iconSmall;
        (wParam == ICON_BIG ? w->iconBig : w->iconSmall) = reinterpret_cast<HICON>(lParam);
        ApplyWindowIcon(w);
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? w->iconBig : w->iconSmall);
    case WM_SETCURSOR:
        // The parent is asked first, and TRUE from it ends the matter. A parent that falls through
        // to this default asks its own parent in turn.
        if (w->IsChild() && w->parent &&
            Dispatch(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        return FALSE;
    case WM_NCLBUTTONDOWN:
        // A press reported as on the caption moves the whole top-level window, even when a child
        // received it.
        if (wParam == HTCAPTION)
            BeginCaptionDrag(TopLevelOf(w));
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // Reached when the window's own procedure gave no colours, so AskControlColor still gets a
        // usable brush.
        return DefaultControlColor(message, reinterpret_cast<HDC>(wParam));
    default:
        return 0;
    }
}
