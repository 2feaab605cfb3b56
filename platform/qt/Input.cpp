/*
 * Brings mouse and keyboard input from Qt to the window procedures and runs mouse tracking and
 * caption dragging. Mouse input arrives through DeliverInput and keys through a filter on the
 * whole application; both show the message to the hook first, which may consume it. Posting and
 * dialog keys depend on the functions given to SetInputServices. The hook, the services and the
 * current drag are shared by all windows, while hover and leave requests are kept in each Window
 * record.
 */
#include "platform/qt/Input.h"

#include "platform/Clock.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/ThreadHandoff.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace platform {
namespace {

PreTranslateHook g_hook = nullptr;
InputServices g_services;

// Until a post function has been set, this returns false and the message is dropped.
BOOL PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return g_services.postMessage && g_services.postMessage(window, message, wParam, lParam);
}

// There is one drag at a time, and a null handle means none. Keeping the handle instead of a
// pointer lets FromHandle notice when the window is destroyed during the drag.
struct CaptionDrag {
    HWND window = nullptr;
    QPoint grabGlobal;
    QPoint windowOrigin;
} g_drag;

UINT VirtualKeyOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Space:
        return 0x20;
    default:
        break;
    }
    int key = event->key();
    // For digits and capital letters Qt's key codes and the virtual key codes are both the ASCII
    // values: A is 0x41 in each. Zero tells the filter to leave the key alone.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return static_cast<UINT>(key);
    return 0;
}

// Sees every key press in the program's windows before the focused widget.
class KeyboardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Every event of the program passes here first, posted ones included.
        AcquireFromQueue();
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        UINT vk = VirtualKeyOf(key);
        if (!vk)
            return false;
        Window* window = WindowOfWidget(static_cast<QWidget*>(watched));
        if (!window)
            return false;
        MSG msg{window->handle, WM_KEYDOWN, vk, 0, 0, {}};
        if (g_hook && g_hook(&msg))
            return true;
        // The hook may have destroyed the window. The key is then swallowed, and the old window
        // pointer is not used again.
        if (!FromHandle(msg.hwnd))
            return true;
        Window* top = TopLevelOf(window);
        // True means the dialog used the key, for example to move the focus, and the widget does
        // not see it. Otherwise the key goes its normal way through Qt.
        return top && top->isDialog && g_services.isDialogMessage && g_services.isDialogMessage(top->handle, &msg);
    }
};

} // namespace

void SetPreTranslateHook(PreTranslateHook hook) { g_hook = hook; }

void SetInputServices(const InputServices& services) { g_services = services; }

LRESULT DeliverInput(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{window->handle, message, wParam, lParam, static_cast<DWORD>(Clock::NowMs()), {}};
    if (g_hook && g_hook(&msg))
        return 0;
    // The handle is looked up after the hook has run, so a window destroyed by it gets nothing.
    // Zero is also the result when the hook consumed the message.
    Window* target = FromHandle(msg.hwnd);
    return target ? Dispatch(target, message, wParam, lParam) : 0;
}

// Builds the MK_ bits of a mouse message: the left button with Ctrl gives 0x0009. On a release Qt
// no longer lists the button that went up, so its bit is clear.
WPARAM MouseKeyState(const QMouseEvent* event)
{
    WPARAM state = 0;
    if (event->buttons() & Qt::LeftButton)
        state |= 0x0001;
    if (event->buttons() & Qt::RightButton)
        state |= 0x0002;
    if (event->modifiers() & Qt::ShiftModifier)
        state |= 0x0004;
    if (event->modifiers() & Qt::ControlModifier)
        state |= 0x0008;
    return state;
}

LPARAM ClientPointParam(Window* window, const QMouseEvent* event)
{
    QPoint p = event->position().toPoint() - window->ClientOrigin();
    // Points left of or above the client area are negative and keep their sign in 16 bits: -5
    // becomes 0xFFFB.
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x())), static_cast<WORD>(static_cast<SHORT>(p.y())));
}

void OnMouseMoveForTracking(Window* window)
{
    if (!(window->trackFlags & TME_HOVER))
        return;
    // Each move makes earlier timers stale by raising the number they compare. With 400 ms and
    // moves at 0 and 300, the timer due at 400 finds a newer number and the one due at 700 posts
    // the hover.
    std::uint64_t generation = ++window->hoverGeneration;
    HWND handle = window->handle;
    DWORD hoverTime = window->hoverTime == HOVER_DEFAULT ? 400 : window->hoverTime;
    auto delay = Clock::RealDelayUntil(Clock::NowMs() + hoverTime);
    // Captures the handle, since the window may be gone when the timer fires. With the widget as
    // its context, the timer's call is dropped if the widget is destroyed.
    QTimer::singleShot(static_cast<int>(delay), window->widget, [handle, generation] {
        Window* w = FromHandle(handle);
        if (!w || w->hoverGeneration != generation || !(w->trackFlags & TME_HOVER) || !w->mouseInside)
            return;
        // Hover tracking ends once the notification is generated.
        w->trackFlags &= ~static_cast<DWORD>(TME_HOVER);
        QPoint p = w->widget->mapFromGlobal(QCursor::pos()) - w->ClientOrigin();
        PostInput(handle, WM_MOUSEHOVER, 0, MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())));
    });
}

void OnMouseLeaveForTracking(Window* window)
{
    bool wantedLeave = (window->trackFlags & TME_LEAVE) != 0;
    // A leave ends all tracking, as in Win32, and the window must ask again. The raised number
    // also voids a hover timer still running.
    window->trackFlags = 0;
    ++window->hoverGeneration;
    if (wantedLeave)
        PostInput(window->handle, WM_MOUSELEAVE, 0, 0);
}

Window* TopLevelOf(Window* window)
{
    while (window && window->IsChild() && window->parent)
        window = window->parent;
    return window;
}

void BeginCaptionDrag(Window* topLevel)
{
    // Without the left button held there is nothing to follow, and no release would come to end
    // the drag.
    if (!topLevel || !topLevel->widget || !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    // On a real desktop the window manager moves the window; elsewhere the
    // layer follows the mouse itself.
    if (QWindow* handle = topLevel->widget->windowHandle(); handle && handle->startSystemMove())
        return;
    g_drag.window = topLevel->handle;
    g_drag.grabGlobal = QCursor::pos();
    g_drag.windowOrigin = topLevel->widget->pos();
}

bool ContinueCaptionDrag(const QMouseEvent* event)
{
    Window* w = FromHandle(g_drag.window);
    if (!w)
        return false;
    // The release may have gone to another window; the first move without the button ends the drag
    // then.
    if (!(event->buttons() & Qt::LeftButton)) {
        EndCaptionDrag();
        return false;
    }
    // Computed from the starting point, so rounding or skipped moves do not add up: grabbed at
    // (500, 300) with the window at (100, 100), a mouse at (520, 310) puts it at (120, 110).
    w->widget->move(g_drag.windowOrigin + (event->globalPosition().toPoint() - g_drag.grabGlobal));
    return true;
}

void EndCaptionDrag() { g_drag.window = nullptr; }

void InstallKeyboardFilter()
{
    static KeyboardFilter* filter = nullptr;
    // Before the application object exists this does nothing, and a later call can still install
    // the filter. Once installed, further calls have no effect, so no key is handled twice.
    if (!filter && QCoreApplication::instance()) {
        filter = new KeyboardFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
}

} // namespace platform

using namespace platform;

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT track)
{
    if (!track || track->cbSize < sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Window* w = FromHandle(track->hwndTrack);
    if (!w) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (track->dwFlags & TME_CANCEL) {
        // Removes the named requests and leaves the others standing. The cancel bit itself is not
        // stored, because the line that sets the flags masks it out.
        w->trackFlags &= ~track->dwFlags;
        return TRUE;
    }
    w->trackFlags |= track->dwFlags & (TME_HOVER | TME_LEAVE);
    w->hoverTime = track->dwHoverTime;
    if (!w->mouseInside && (track->dwFlags & TME_LEAVE)) {
        // The mouse is already elsewhere: the leave notification comes at once.
        OnMouseLeaveForTracking(w);
    } else if (track->dwFlags & TME_HOVER) {
        // Starts the countdown at once, so a mouse that already rests in the window gets its hover
        // without moving again.
        OnMouseMoveForTracking(w);
    }
    return TRUE;
}


