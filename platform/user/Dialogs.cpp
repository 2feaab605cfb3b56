/*
 * Builds dialogs from templates, runs them modally and gives them default message and keyboard
 * handling. Creation measures the font, makes the frame and its controls, then sends WM_INITDIALOG
 * before showing anything; the modal loop blocks in a nested event loop until EndDialog leaves it.
 * Both sides meet in the Window record, which holds the outcome and a pointer to the running loop.
 * A dialog procedure may destroy its own window, so the handle is looked up again before the
 * record is used after such a call.
 */
#include "platform/user/Dialogs.h"

#include "platform/gdi/PainterDC.h"
#include "platform/inet/CurlPreload.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/Input.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/gdi.h"
#include "platform/win32/resource.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// Dialog base units from the dialog's font, the way the original platform
// derives them: average letter width and the font's height.
void ComputeBaseUnits(HFONT font, int* unitX, int* unitY)
{
    LOGFONTA logFont{};
    // With these fallback units one dialog unit comes to 2 pixels either way: 8 / 4 across and 16
    // / 8 down.
    if (!font || !GetObjectA(font, sizeof(logFont), &logFont)) {
        *unitX = 8;
        *unitY = 16;
        return;
    }
    QFontMetrics metrics(gdi::ToQFont(logFont));
    // The string has 52 letters, so dividing by 26 gives twice the average, and the halving below
    // rounds up. An advance of 338 gives 13, then (13 + 1) / 2 = 7.
    int width = metrics.horizontalAdvance(QString::fromLatin1(kAlphabet));
    *unitX = (width / 26 + 1) / 2;
    *unitY = metrics.height();
}

HFONT CreateDialogFont(const DialogTemplate& t)
{
    if (!(t.style & DS_SETFONT) || !t.fontFace)
        return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTA logFont{};
    // A negative height asks for character height rather than cell height. At 96 dpi, 8 points
    // become -11.
    logFont.lfHeight = -MulDiv(t.pointSize, 96, 72);
    logFont.lfWeight = 400;
    // The structure starts zeroed, so leaving the last byte alone keeps a long face name
    // terminated.
    std::strncpy(logFont.lfFaceName, t.fontFace, sizeof(logFont.lfFaceName) - 1);
    return CreateFontIndirectA(&logFont);
}

HWND FirstTabStop(Window* dialog)
{
    for (Window* child : ChildWindows(dialog))
        if ((child->style & WS_TABSTOP) && (child->style & WS_VISIBLE) && !(child->style & WS_DISABLED))
            return child->handle;
    return nullptr;
}

bool IsPushButton(const Window* w)
{
    DWORD type = w->style & BS_TYPEMASK;
    return w->className == "Button" && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool IsDescendant(HWND ancestor, HWND handle)
{
    // Climbs through parents only while the window is a child, so a popup is not taken for part of
    // its owner's dialog. A window counts as its own descendant.
    for (Window* w = FromHandle(handle); w; w = w->IsChild() ? w->parent : nullptr)
        if (w->handle == ancestor)
            return true;
    return false;
}

} // namespace

namespace platform {

HWND CreateDialogFromTemplate(UINT templateId, HWND parent, DLGPROC proc, LPARAM param, bool forceVisible)
{
    const DialogTemplate* t = FindDialogTemplate(templateId);
    if (!t) {
        SetLastError(1814); // resource name not found
        return nullptr;
    }
    HFONT font = CreateDialogFont(*t);
    int unitX = 0;
    int unitY = 0;
    ComputeBaseUnits(font, &unitX, &unitY);

    // A horizontal dialog unit is a quarter of the base width, a vertical one an eighth of the
    // base height. With base units 7 by 14, a 200 by 100 template becomes 350 by 175 pixels.
    int width = MulDiv(t->cx, unitX, 4);
    int height = MulDiv(t->cy, unitY, 8);
    int x = MulDiv(t->x, unitX, 4);
    int y = MulDiv(t->y, unitY, 8);
    // Visibility is held back so that the dialog appears only after its controls exist and
    // WM_INITDIALOG has run.
    DWORD style = t->style & ~static_cast<DWORD>(WS_VISIBLE);
    bool child = (style & WS_CHILD) != 0;
    if (!child) {
        // Template sizes are the client area; a frame drawn by the layer adds to it.
        Window probe;
        // The border depends on the styles, so a temporary record carrying them gives its width
        // before the real window exists.
        probe.style = style;
        probe.exStyle = t->exStyle;
        int border = probe.BorderWidth();
        width += 2 * border;
        height += 2 * border;
        // Top-level dialogs open centred over their owner, or on the screen.
        x = static_cast<int>(0x80000000);
        y = static_cast<int>(0x80000000);
    }
    HWND handle = CreateWindowExA(t->exStyle, "#32770", t->caption ? t->caption : "", style, x, y, width, height, parent,
                                  nullptr, nullptr, nullptr);
    if (!handle)
        return nullptr;
    Window* w = FromHandle(handle);
    w->isDialog = true;
    // Attached after CreateWindowExA has returned, so the program's procedure does not see the
    // messages of the dialog's own creation.
    w->dlgProc = proc;
    w->baseUnitX = unitX;
    w->baseUnitY = unitY;
    w->font = font;

    // Set only while the template's items are created. It is cleared before WM_INITDIALOG, so
    // controls added by the program find it null.
    w->templateItemFont = font;
    for (int i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& item = t->items[i];
        HWND control = CreateWindowExA(item.exStyle, item.className, item.text ? item.text : "", item.style | WS_CHILD,
                                       MulDiv(item.x, unitX, 4), MulDiv(item.y, unitY, 8), MulDiv(item.cx, unitX, 4),
                                       MulDiv(item.cy, unitY, 8), handle,
                                       reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
        // A control that could not be created is skipped and the others are still made.
        if (control)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    w->templateItemFont = nullptr;

    HWND focus = FirstTabStop(w);
    // The first usable tab stop is offered as the focus. A nonzero answer accepts it; zero means
    // the procedure has dealt with the focus itself.
    LRESULT setFocus = SendMessageA(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG.
    if (!FromHandle(handle))
        return nullptr;
    if ((t->style & WS_VISIBLE) || forceVisible)
        ShowWindow(handle, SW_SHOW);
    if (setFocus && focus && FromHandle(focus))
        SetFocus(focus);
    return handle;
}

namespace {

// Once the first frame of the program's first modal dialog is on screen, the
// program waits for its user: the HTTP client's library is loaded meanwhile
// (on a thread of its own), not when the first upload starts. Not earlier:
// the load would compete with the first paint for the dynamic loader.
class FirstPaintPreload : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // A filter runs before the event is delivered, so the work is put off to a later turn
            // of the loop, after the paint has been handled. The filter then takes itself out, as
            // one preload is enough.
            QTimer::singleShot(0, this, [this] {
                inet::PreloadCurl();
                qApp->removeEventFilter(this);
                deleteLater();
            });
        }
        // False lets every event go on to its receiver.
        return false;
    }

private:
    bool m_seen = false;
};

void PreloadHttpClientAfterFirstPaint()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    qApp->installEventFilter(new FirstPaintPreload);
}

} // namespace

INT_PTR RunModalLoop(HWND dialog)
{
    Window* w = FromHandle(dialog);
    if (!w)
        return -1;
    // A dialog ended before its loop starts, for example from WM_INITDIALOG, returns its stored
    // result without blocking.
    if (!w->dialogEnded) {
        QEventLoop loop;
        // The loop lives on this stack frame, so the pointer that EndDialog uses is cleared again
        // before returning.
        w->modalLoop = &loop;
        PreloadHttpClientAfterFirstPaint();
        loop.exec(QEventLoop::AllEvents);
        // The window may have been destroyed while the loop ran, which leaves the old pointer
        // stale. That case reports -1.
        w = FromHandle(dialog);
        if (!w)
            return -1;
        w->modalLoop = nullptr;
    }
    return w->dialogResult;
}

} // namespace platform

namespace platform::controls {

LRESULT DialogProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    if (w->dlgProc) {
        // Cleared for each message so that an earlier reply is not returned for this one.
        w->dlgMsgResult = 0;
        INT_PTR handled = w->dlgProc(handle, message, wParam, lParam);
        if (!FromHandle(handle))
            return 0;
        if (handled) {
            // For these messages the procedure's return value is itself the reply, such as a brush
            // or the focus answer. For others it only says "handled", and the reply is taken from
            // dlgMsgResult.
            switch (message) {
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
            case WM_INITDIALOG:
                return handled;
            default:
                return w->dlgMsgResult;
            }
        }
    }
    switch (message) {
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        // The dialog asks itself for the brush, so its own procedure can choose the background
        // before the default applies.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(handle, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(handle)));
        if (!brush)
            brush = GetSysColorBrush(COLOR_BTNFACE);
        RECT r;
        GetClientRect(handle, &r);
        FillRect(dc, &r, brush);
        return TRUE;
    }
    case WM_CLOSE:
        // Closing becomes a Cancel command, which leaves the decision to the dialog's procedure.
        // DefWindowProcA would destroy the window instead.
        PostMessageA(handle, WM_COMMAND, IDCANCEL, 0);
        return 0;
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::controls

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    Window* w = FromHandle(dialog);
    if (!w)
        return FALSE;
    // The window is not destroyed here: RunModalLoop still has to read the result from its record.
    w->dialogEnded = true;
    w->dialogResult = result;
    if (w->modalLoop)
        w->modalLoop->exit(0);
    else
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    Window* w = FromHandle(dialog);
    if (!w)
        return nullptr;
    std::vector<Window*> stops;
    for (Window* child : ChildWindows(w))
        if ((child->style & WS_TABSTOP) && (child->style & WS_VISIBLE) && !(child->style & WS_DISABLED))
            stops.push_back(child);
    if (stops.empty())
        return nullptr;
    // Going back is going forward through the reversed list. With stops A, B, C and the focus on
    // A, the list is C, B, A; A is now last, so the search wraps to C.
    if (previous)
        std::reverse(stops.begin(), stops.end());
    auto at = std::find_if(stops.begin(), stops.end(), [&](Window* c) { return c->handle == control; });
    // The increment happens only when the control was found. An unlisted control, such as a
    // disabled one, gives the first stop in the chosen direction.
    if (at == stops.end() || ++at == stops.end())
        return stops.front()->handle;
    return (*at)->handle;
}

BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (!msg || msg->message != WM_KEYDOWN || !IsDescendant(dialog, msg->hwnd))
        return FALSE;
    if (msg->wParam == 0x0D) {
        int id = IDOK;
        HWND from = GetDlgItem(dialog, IDOK);
        // Only a push button takes Enter for itself. An owner-drawn button is
        // no push button to the dialog manager: Enter on it is IDOK.
        if (Window* focus = FromHandle(msg->hwnd); focus && IsPushButton(focus) && focus->parent &&
                                                     focus->parent->handle == dialog) {
            id = focus->id;
            from = focus->handle;
        }
        // Sent, not posted: the command has been handled by the time TRUE tells the caller that
        // the key is used up.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(from));
        return TRUE;
    }
    if (msg->wParam == 0x1B) {
        // Escape sends the command whether or not the dialog has a Cancel button.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
    }
    return FALSE;
}
