// The progress bar: a track filled from the left in proportion to the position.
#include "platform/controls/Controls.h"
#include "platform/qt/Accessibility.h"
#include "platform/qt/HostWidget.h"
#include "platform/win32/commctrl.h"
#include "platform/win32/gdi.h"

#include <algorithm>

namespace platform::controls {
namespace {

// SetPosition keeps position between low and high; the fields start as a range of 0 to 100 at 0.
class ProgressState : public ControlState {
public:
    int low = 0;
    int high = 100;
    int position = 0;
};

// Makes the state on first use, so no creation message has to be handled before the others.
ProgressState& StateOf(Window* w)
{
    if (!w->control)
        w->control = std::make_unique<ProgressState>();
    return static_cast<ProgressState&>(*w->control);
}

// Limits the position to the range and returns the one before, which PBM_SETPOS passes back. With
// a range of 0 to 100, 150 is stored as 100.
int SetPosition(Window* w, long long position)
{
    auto& s = StateOf(w);
    int previous = s.position;
    // Positions outside the range show as empty or full, as on the original.
    s.position = static_cast<int>(std::clamp<long long>(position, s.low, s.high));
    // Setting the same position again causes neither a repaint nor an accessibility event.
    if (s.position != previous) {
        InvalidateRect(w->handle, nullptr, TRUE);
        AccessibleValueChanged(w, s.position);
    }
    return previous;
}

void Paint(Window* w)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w->handle, &ps);
    RECT client;
    GetClientRect(w->handle, &client);
    auto& s = StateOf(w);
    HBRUSH track = CreateSolidBrush(RGB(222, 228, 240));
    FillRect(dc, &client, track);
    DeleteObject(track);
    // An empty range counts as 1, which avoids a division by zero.
    int span = std::max(s.high - s.low, 1);
    // Multiplied in 64 bits and before dividing: 200 pixels at 25 of 100 give 5000 / 100 = 50,
    // whereas 25 / 100 alone would round to 0.
    long long width = static_cast<long long>(client.right - client.left) * (s.position - s.low) / span;
    if (width > 0) {
        RECT filled{client.left, client.top, client.left + static_cast<LONG>(width), client.bottom};
        HBRUSH bar = CreateSolidBrush(RGB(46, 125, 220));
        FillRect(dc, &filled, bar);
        DeleteObject(bar);
    }
    EndPaint(w->handle, &ps);
}

} // namespace

LRESULT ProgressProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    auto& s = StateOf(w);
    switch (message) {
    case PBM_SETRANGE: {
        // Packed before the new limits overwrite the old ones: low in the low word, high in the
        // high word.
        LRESULT previous = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
        s.low = LOWORD(static_cast<DWORD_PTR>(lParam));
        s.high = HIWORD(static_cast<DWORD_PTR>(lParam));
        // Brings the old position into the new range: 80 becomes 50 when the range shrinks to 0 to
        // 50.
        SetPosition(w, s.position);
        // Needed even if the position stays the same, as the filled part depends on the range: 50
        // fills half of 0 to 100 but a quarter of 0 to 200.
        InvalidateRect(handle, nullptr, TRUE);
        return previous;
    }
    case PBM_SETPOS:
        return SetPosition(w, static_cast<int>(wParam));
    case PBM_GETPOS:
        return s.position;
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam))
            *range = PBRANGE{s.low, s.high};
        return wParam ? s.low : s.high;
    // Paint covers the whole client area with the track, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        Paint(w);
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::controls
