// Creating, destroying, placing and querying windows.
#include "platform/gdi/PainterDC.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/Input.h"
#include "platform/qt/Placement.h"
#include "platform/qt/TimerService.h"
#include "platform/user/WindowHooks.h"
#include "platform/user/WindowClasses.h"
#include "platform/user/WindowGeometry.h"
#include "platform/win32/gdi.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <vector>

using namespace platform;

namespace platform {
namespace {

// Null until SetCreationHook is called; CreateWindowExA then skips the call.
CreationHook g_creationHook = nullptr;

// The exact comparison works because className holds the spelling the class was registered with,
// not the one passed to CreateWindowExA.
bool IsStaticWithoutNotify(const Window* w)
{
    return w->className == "Static" && !(w->style & SS_NOTIFY);
}

// Statics that do not ask for notifications let clicks through to what lies
// beneath them, as the original platform's hit test does.
void ApplyMouseTransparency(Window* w)
{
    w->widget->setAttribute(Qt::WA_TransparentForMouseEvents, IsStaticWithoutNotify(w));
}

// Walks the Qt object tree. Owned top-level windows are Qt children of their owner's widget too,
// so the IsChild and parent tests are needed to keep them out.
std::vector<Window*> ChildrenOf(Window* parent)
{
    std::vector<Window*> children;
    if (!parent->widget)
        return children;
    for (QObject* o : parent->widget->children())
        if (auto* host = qobject_cast<HostWidget*>(o))
            if (host->window() && host->window()->IsChild() && host->window()->parent == parent)
                children.push_back(host->window());
    return children;
}

// Child positions count from the parent's client area, but Qt's from the parent widget's corner,
// hence the added origin: with a client origin of (4, 24), position (10, 10) becomes (14, 34).
// Clamping comes before the addition, so an extreme coordinate cannot overflow it.
void PlaceWidget(Window* w, int x, int y, int width, int height)
{
    QPoint origin = (w->IsChild() && w->parent) ? w->parent->ClientOrigin() : QPoint(0, 0);
    w->widget->setGeometry(QRect(origin + QPoint(ClampWindowCoordinate(x), ClampWindowCoordinate(y)),
                                 QSize(ClampWindowExtent(width), ClampWindowExtent(height))));
}

// An owned window that goes away while active hands the activation back to
// its owner, as on the original platform; without a window manager nothing
// else would, and the keyboard would reach no window of the program.
void ActivateOwnerOnLeaving(Window* w)
{
    // Callers run this before hiding the window, because it asks whether the window is active at
    // that moment.
    if (w->IsChild() || !w->owner || !w->owner->widget || !w->widget || !w->widget->isActiveWindow())
        return;
    // A disabled owner is passed over, so code that disabled the owner for a modal window has to
    // enable it again before that window goes away.
    if (!(w->owner->style & WS_DISABLED) && w->owner->widget->isVisible())
        w->owner->widget->activateWindow();
}

// Centres the window on its owner's frame, or on the primary screen without an owner. For an owner
// at (100, 100) of 800 x 600, the centre is (499, 399), and a 300 x 200 window lands at (349,
// 299).
QPoint DefaultTopLevelPosition(int width, int height, Window* owner)
{
    QRect area = owner && owner->widget ? owner->widget->frameGeometry()
                                        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                            : QRect(0, 0, 1280, 1024));
    return area.center() - QPoint(width / 2, height / 2);
}

} // namespace

void SetCreationHook(CreationHook hook) { g_creationHook = hook; }

std::vector<Window*> ChildWindows(Window* parent) { return ChildrenOf(parent); }

// Carries the style bits that Qt keeps a copy of over to the widget, which must exist by now.
// WS_VISIBLE is not among them: changing it through SetWindowLongPtrA neither shows nor hides the
// window.
void RefreshWindowStyle(Window* w)
{
    ApplyMouseTransparency(w);
    w->widget->setEnabled(!(w->style & WS_DISABLED));
}

} // namespace platform

// The order is fixed: the window is registered, given its widget and placed, then the creation
// hook runs, then WM_CREATE and WM_SIZE are sent, and only then is it shown. A handler can
// therefore rely on the widget and its geometry, and the first paint comes after the window has
// set itself up.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parentHandle, HMENU menuOrId, HINSTANCE, LPVOID param)
{
    // Qt cannot create a widget before the application object exists.
    EnsureApplication();
    const WindowClass* cls = FindWindowClass(className);
    if (!cls) {
        SetLastError(1407); // cannot find window class
        return nullptr;
    }
    Window* parent = FromHandle(parentHandle);
    if ((style & WS_CHILD) && !parent) {
        SetLastError(1406); // a child needs a parent
        return nullptr;
    }

    auto* w = new Window();
    w->className = cls->name;
    w->proc = cls->proc;
    w->classBrush = cls->background;
    w->classCursor = cls->cursor;
    w->style = style;
    w->exStyle = exStyle;
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    // The menu argument doubles as the control id of a child. For other windows the parent
    // argument names the owner, raised to its top-level window, so passing a control makes its
    // dialog the owner.
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = static_cast<int>(reinterpret_cast<std::uintptr_t>(menuOrId));
    } else {
        w->owner = parent ? TopLevelOf(parent) : nullptr;
    }
    RegisterWindow(w);

    if (w->IsChild()) {
        w->widget = new HostWidget(w, parent->widget, Qt::Widget);
    } else {
        w->placedAgainstOwner = PlacesAgainstOwner(w->owner != nullptr);
        w->widget = new HostWidget(w, w->owner ? w->owner->widget : nullptr,
                                   TopLevelFlags(style, exStyle, w->placedAgainstOwner));
        w->widget->setWindowTitle(ToQString(w->text));
        // A caption the layer draws comes on top of the size asked for, as
        // the desktop's decoration would.
        if (int caption = w->DrawnCaptionHeight()) {
            // With a border of 1 and a caption of 20, a request for 300 x 200 becomes 302 x 222.
            // This precedes the default placement, which centres the full size.
            width += 2 * w->BorderWidth();
            height += caption + 2 * w->BorderWidth();
        }
        // The smallest int in either coordinate asks for the default position and replaces both.
        // It has to be caught before PlaceWidget, which would clamp it to -32768.
        if (x == static_cast<int>(0x80000000) || y == static_cast<int>(0x80000000)) {
            QPoint p = DefaultTopLevelPosition(width, height, w->owner);
            x = p.x();
            y = p.y();
        }
    }
    // DestroyWindow disposes of the widget, so closing it must not delete it as well.
    w->widget->setAttribute(Qt::WA_DeleteOnClose, false);
    PlaceWidget(w, x, y, width, height);
    RefreshWindowStyle(w);
    if (style & WS_TABSTOP)
        w->widget->setFocusPolicy(Qt::StrongFocus);

    HWND handle = w->handle;
    if (g_creationHook)
        g_creationHook(handle);

    // Position and size are the adjusted ones, with the default position resolved and any drawn
    // caption added, but not yet clamped.
    CREATESTRUCTA create{param, nullptr, menuOrId, parentHandle, height, width, y, x,
                         static_cast<LONG>(style), windowName, className, exStyle};
    if (Dispatch(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // The window may have destroyed itself while handling WM_CREATE. Then w dangles, and only the
    // handle can still be checked.
    if (!FromHandle(handle))
        return nullptr;
    QRect client = w->ClientRectInWidget();
    Dispatch(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
    if (w->IsChild())
        RestackChildren(parent);
    // A child created without WS_VISIBLE stays hidden when its parent shows.
    if (w->IsChild())
        w->widget->setVisible((style & WS_VISIBLE) != 0);
    else if (style & WS_VISIBLE)
        w->widget->setVisible(true);
    return handle;
}

// Tears down from the outside in: owned windows first, then WM_DESTROY while the children still
// exist, then the children, and WM_NCDESTROY once they are gone. Timers, registration, widget and
// region follow, and the Window itself is deleted last.
BOOL DestroyWindow(HWND handle)
{
    Window* w = FromHandle(handle);
    if (!w || w->destroying) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    w->destroying = false;
    // Owned windows go first, as on the original platform.
    struct Owned {
        Window* owner;
        std::vector<HWND> found;
    } owned{w, {}};
    ForEachWindow([](Window* candidate, void* ctx) {
        auto* o = static_cast<Owned*>(ctx);
        if (candidate->owner == o->owner)
            o->found.push_back(candidate->handle);
    }, &owned);
    // Looked up again each time, because destroying one owned window can take another on the list
    // with it.
    for (HWND h : owned.found)
        if (FromHandle(h))
            DestroyWindow(h);

    if (w->widget) {
        ActivateOwnerOnLeaving(w);
        w->widget->hide();
    }
    Dispatch(w, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler may already have finished the job through a nested call; w must not
    // be touched then.
    if (!FromHandle(handle))
        return TRUE;
    for (Window* child : ChildWindows(w))
        DestroyWindow(child->handle);
    w->destroying = true;
    Dispatch(w, WM_NCDESTROY, 0, 0);
    TimerService::KillAll(handle);
    // The quit is queued, so the dialog's loop ends after this function has returned instead of in
    // the middle of the teardown.
    if (w->modalLoop) {
        w->dialogEnded = true;
        QMetaObject::invokeMethod(reinterpret_cast<QObject*>(w->modalLoop), "quit", Qt::QueuedConnection);
    }
    UnregisterWindow(w);
    // The widget outlives the Window until the event loop deletes it, possibly because one of its
    // own events led here. Detaching first keeps it from using the Window deleted below.
    if (w->widget) {
        w->widget->detachWindow();
        w->widget->deleteLater();
    }
    if (w->region)
        DeleteObject(w->region);
    delete w;
    return TRUE;
}

BOOL IsWindow(HWND handle) { return FromHandle(handle) != nullptr; }

// Goes by the style bits up the chain of parents, so a child of a hidden parent is not visible.
// The walk stops at the top-level window; its owner does not count.
BOOL IsWindowVisible(HWND handle)
{
    for (Window* w = FromHandle(handle); w; w = w->IsChild() ? w->parent : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    // An unknown handle skips the loop entirely and must still answer FALSE.
    return FromHandle(handle) != nullptr;
}

// Looks at the window's own bit only: a child of a disabled parent still counts as enabled.
BOOL IsWindowEnabled(HWND handle)
{
    Window* w = FromHandle(handle);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND handle)
{
    Window* w = FromHandle(handle);
    return w && w->widget && w->widget->isMinimized();
}

// Returns whether the window's own WS_VISIBLE bit was set before, not whether the call succeeded.
// The bit is changed ahead of the widget, so handlers that Qt runs during the change already see
// the new state.
BOOL ShowWindow(HWND handle, int command)
{
    Window* w = FromHandle(handle);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        ActivateOwnerOnLeaving(w);
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        w->widget->setVisible(false);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        w->style |= WS_VISIBLE;
        w->widget->showMinimized();
        break;
    case SW_RESTORE:
        w->style |= WS_VISIBLE;
        w->widget->showNormal();
        break;
    case SW_SHOWMAXIMIZED:
        w->style |= WS_VISIBLE;
        w->widget->showMaximized();
        break;
    default:
        w->style |= WS_VISIBLE;
        if (!w->IsChild() && w->widget->isMinimized())
            w->widget->showNormal();
        else
            w->widget->setVisible(true);
        // Showing a top-level window makes it the active one, as on the original.
        if (!w->IsChild() && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA_COMPAT)
            w->widget->activateWindow();
        break;
    }
    // Only a real change is announced; minimizing a window that is already visible sends nothing.
    // The handler may destroy the window, hence the second handle check.
    if (static_cast<bool>(wasVisible) != ((w->style & WS_VISIBLE) != 0)) {
        Dispatch(w, WM_SHOWWINDOW, (w->style & WS_VISIBLE) ? TRUE : FALSE, 0);
        if (FromHandle(handle) && (w->style & WS_VISIBLE))
            AccessibleWindowShown(w);
    }
    return wasVisible;
}

BOOL EnableWindow(HWND handle, BOOL enable)
{
    Window* w = FromHandle(handle);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (enable)
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    w->widget->setEnabled(enable != FALSE);
    // Qt disables every window parented to a disabled widget; a disabled
    // owner must leave its owned windows (its message box above all) usable.
    if (!w->IsChild())
        for (QObject* o : w->widget->children())
            if (auto* host = qobject_cast<HostWidget*>(o); host && host->isWindow() && host->window())
                host->setEnabled(!(host->window()->style & WS_DISABLED));
    // One flag says disabled and the other enabled, so equal values mean the state flipped: a
    // disabled window (TRUE) being enabled (TRUE) sends WM_ENABLE, an enabled one (FALSE) being
    // enabled (TRUE) does not.
    if (static_cast<bool>(wasDisabled) == static_cast<bool>(enable))
        Dispatch(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint)
{
    // Without SWP_NOZORDER the null insertAfter would raise the window.
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    Window* w = FromHandle(handle);
    if (!w)
        return FALSE;
    QRect current = w->widget->geometry();
    QPoint origin = (w->IsChild() && w->parent) ? w->parent->ClientOrigin() : QPoint(0, 0);
    // The current geometry already includes the parent's client origin, so the origin is added
    // only to a new position.
    QPoint pos = (flags & SWP_NOMOVE) ? current.topLeft()
                                      : origin + QPoint(ClampWindowCoordinate(x), ClampWindowCoordinate(y));
    QSize size = (flags & SWP_NOSIZE) ? current.size() : QSize(ClampWindowExtent(cx), ClampWindowExtent(cy));
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE))
        w->widget->setGeometry(QRect(pos, size));
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_BOTTOM)
            w->widget->lower();
        else
            w->widget->raise();
    }
    // A style change can alter the client area while the widget keeps its size, and Qt would then
    // report no resize, so WM_SIZE is sent explicitly.
    if (flags & SWP_FRAMECHANGED) {
        QRect client = w->ClientRectInWidget();
        Dispatch(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.width()), static_cast<WORD>(client.height())));
        w->widget->update();
    }
    // Comes after the geometry, so the window appears in its new place, and uses the command that
    // does not activate it.
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(handle, SW_SHOWNA_COMPAT);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(handle, SW_HIDE);
    return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect)
{
    Window* w = FromHandle(handle);
    if (!w || !rect)
        return FALSE;
    // A child's geometry is relative to its parent and has to be mapped to the screen; a top-level
    // window counts with its frame. Right and bottom are exclusive, so they are built from the
    // size: left 10 and width 100 give 110, where QRect::right() would say 109.
    QRect r = w->IsChild() ? QRect(w->widget->mapToGlobal(QPoint(0, 0)), w->widget->size()) : w->widget->frameGeometry();
    *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect)
{
    Window* w = FromHandle(handle);
    if (!w || !rect)
        return FALSE;
    QRect client = w->ClientRectInWidget();
    *rect = RECT{0, 0, client.width(), client.height()};
    return TRUE;
}

BOOL ClientToScreen(HWND handle, LPPOINT point)
{
    Window* w = FromHandle(handle);
    if (!w || !point)
        return FALSE;
    QPoint p = w->widget->mapToGlobal(w->ClientOrigin() + QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND handle, LPPOINT point)
{
    Window* w = FromHandle(handle);
    if (!w || !point)
        return FALSE;
    // Exact reverse of ClientToScreen: the client origin added there is taken off here.
    QPoint p = w->widget->mapFromGlobal(QPoint(point->x, point->y)) - w->ClientOrigin();
    *point = POINT{p.x(), p.y()};
    return TRUE;
}

HWND GetParent(HWND handle)
{
    Window* w = FromHandle(handle);
    if (!w)
        return nullptr;
    if (w->IsChild())
        return w->parent ? w->parent->handle : nullptr;
    return w->owner ? w->owner->handle : nullptr;
}

// Searches direct children only; if several share an id, the first in the parent's Qt child list
// is returned.
HWND GetDlgItem(HWND dialog, int id)
{
    Window* w = FromHandle(dialog);
    if (!w)
        return nullptr;
    for (Window* child : ChildWindows(w))
        if (child->id == id)
            return child->handle;
    return nullptr;
}

int GetDlgCtrlID(HWND handle)
{
    Window* w = FromHandle(handle);
    return w && w->IsChild() ? w->id : 0;
}

HWND GetFocus()
{
    QWidget* focus = QApplication::focusWidget();
    Window* w = WindowOfWidget(focus);
    return w ? w->handle : nullptr;
}

HWND SetFocus(HWND handle)
{
    HWND previous = GetFocus();
    Window* w = FromHandle(handle);
    if (w && w->widget) {
        // A host with a focus proxy passes the focus on to it, so the proxy is addressed directly.
        QWidget* target = w->widget->focusProxy() ? w->widget->focusProxy() : w->widget;
        QWidget* before = QApplication::focusWidget();
        target->setFocus(Qt::OtherFocusReason);
        // Comparing the focus widget before and after tells the accessibility code whether the
        // focus really moved.
        AccessibleFocusSet(w, QApplication::focusWidget() != before);
    }
    return previous;
}

BOOL SetWindowTextA(HWND handle, LPCSTR text)
{
    Window* w = FromHandle(handle);
    if (!w)
        return FALSE;
    // Sent as a message so that the window's own procedure decides what the text means to it; null
    // becomes an empty string.
    return static_cast<BOOL>(SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextA(HWND handle, LPSTR buffer, int size)
{
    if (!buffer || size <= 0)
        return 0;
    // Leaves a valid empty string even if the handle is unknown or the procedure writes nothing.
    buffer[0] = '\0';
    if (!FromHandle(handle))
        return 0;
    return static_cast<int>(SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND handle)
{
    return FromHandle(handle) ? static_cast<int>(SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

LONG_PTR GetWindowLongPtrA(HWND handle, int index)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        // The 32 style bits pass through a signed LONG, so a style with the top bit set reads as
        // negative. SetWindowLongPtrA casts back to DWORD, which restores the same bits.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_ID:
        return w->id;
    case GWL_USERDATA:
        return w->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case DWLP_MSGRESULT:
        return w->dlgMsgResult;
    default:
        return 0;
    }
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    // Read before the switch overwrites it. A caller replacing the window procedure needs this
    // value to pass messages on through CallWindowProcA.
    LONG_PTR previous = GetWindowLongPtrA(handle, index);
    switch (index) {
    case GWL_STYLE:
        w->style = static_cast<DWORD>(value);
        RefreshWindowStyle(w);
        break;
    case GWL_EXSTYLE: {
        bool wasTransparent = (w->exStyle & WS_EX_TRANSPARENT) != 0;
        w->exStyle = static_cast<DWORD>(value);
        // Siblings are restacked only when the transparent bit of a child actually flips.
        if (wasTransparent != ((w->exStyle & WS_EX_TRANSPARENT) != 0) && w->IsChild())
            RestackChildren(w->parent);
        break;
    }
    case GWL_ID:
        w->id = static_cast<int>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case DWLP_MSGRESULT:
        w->dlgMsgResult = value;
        break;
    default:
        break;
    }
    return previous;
}

LRESULT CallWindowProcA(WNDPROC proc, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(handle, message, wParam, lParam) : 0;
}

namespace {
// Remembered even where the pointer is not grabbed, so SetCapture returns the previous handle on
// every platform.
HWND g_capture = nullptr;

// Headless there is no pointer to grab, and Wayland grabs it only for popups;
// Qt's implicit grab of a pressed button (on Wayland the compositor's) still
// routes the release to the window that got the press.
bool GrabsPointer() { return !IsHeadless() && !IsWayland(); }
}

HWND SetCapture(HWND handle)
{
    HWND previous = g_capture;
    g_capture = handle;
    if (Window* w = FromHandle(handle); w && GrabsPointer())
        w->widget->grabMouse();
    return previous;
}

BOOL ReleaseCapture()
{
    // The capturing window may have been destroyed since, so the handle is looked up again before
    // its widget is used.
    if (Window* w = FromHandle(g_capture); w && GrabsPointer())
        w->widget->releaseMouse();
    g_capture = nullptr;
    return TRUE;
}
