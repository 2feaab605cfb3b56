// The record behind every HWND. One QWidget per window: children are child
// widgets, top-level windows are Qt windows. A non-client border, when the
// style asks for one, is drawn by the layer inside the widget; the client
// area is the widget's rectangle inset by that border.
#pragma once

#include "platform/win32/user.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>

class QEventLoop;
class QWidget;

namespace platform {

class HostWidget;

// Per-class extra state of the standard controls (edit, combo box, ...).
class ControlState {
public:
    virtual ~ControlState() = default;
};

struct Window {
    HWND handle = nullptr;
    std::string className;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    Window* parent = nullptr; // the parent of a child window
    Window* owner = nullptr;  // the owner of a top-level window
    std::string text;
    LONG_PTR userData = 0;
    HFONT font = nullptr;
    HICON iconBig = nullptr;
    HICON iconSmall = nullptr;
    HBRUSH classBrush = nullptr;
    HCURSOR classCursor = nullptr;
    HRGN region = nullptr;
    HostWidget* widget = nullptr;
    std::uint64_t creationIndex = 0;
    bool destroying = false;
    // A popup positioned against its owner (platform/qt/Placement.h).
    bool placedAgainstOwner = false;

    // Dialog state.
    bool isDialog = false;
    DLGPROC dlgProc = nullptr;
    LONG_PTR dlgMsgResult = 0;
    int baseUnitX = 0;
    int baseUnitY = 0;
    // While the items of the dialog's template are being created: the font
    // each item is sent (WM_SETFONT) as soon as it exists.
    HFONT templateItemFont = nullptr;
    bool dialogEnded = false;
    INT_PTR dialogResult = 0;
    QEventLoop* modalLoop = nullptr;

    // Painting state while a WM_PAINT is being handled.
    HDC paintDC = nullptr;
    RECT paintRect{};
    bool inPaint = false;

    // Mouse tracking requested with _TrackMouseEvent.
    DWORD trackFlags = 0;
    DWORD hoverTime = 0;
    std::uint64_t hoverGeneration = 0;
    bool mouseInside = false;

    std::unique_ptr<ControlState> control;

    int BorderWidth() const;
    // The caption the layer draws for a captioned popup; 0 for every other window.
    int DrawnCaptionHeight() const;
    QRect ClientRectInWidget() const; // client area in widget coordinates
    QPoint ClientOrigin() const { return ClientRectInWidget().topLeft(); }
    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

// Handle registry: refuses stale and foreign handles.
Window* FromHandle(HWND handle);
HWND RegisterWindow(Window* window);
void UnregisterWindow(Window* window);
// The window of a widget, searching its ancestors; null for foreign widgets.
Window* WindowOfWidget(const QWidget* widget);
// All live windows, in creation order.
void ForEachWindow(void (*visit)(Window*, void*), void* context);

bool IsUiThread();
// Qt's offscreen platform: no pointer grabs, no window shapes.
bool IsHeadless();
// A Wayland compositor: it places top-level windows itself, grabs the pointer
// only for popups and takes a window's shape from its transparent pixels.
bool IsWayland();
LRESULT Dispatch(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

// Keeps siblings in the original platform's painting order: windows with
// WS_EX_TRANSPARENT paint after (above) their other siblings; otherwise later
// windows paint above earlier ones.
void RestackChildren(Window* parent);

QString ToQString(const char* text);
QString ToQString(const std::string& text);
std::string FromQString(const QString& text);

} // namespace platform
