/*
 * Carries the Win32 ways of colouring, choosing fonts and validating over to controls that Qt
 * widgets draw. The parent answers a colour message on a scratch device context, and the result
 * becomes the widget's palette.
 */
#include "platform/controls/EmbeddedColors.h"

#include "platform/gdi/PainterDC.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/gdi.h"

#include <QPalette>
#include <QWidget>

namespace platform::controls {

void ApplyParentColors(Window* control, UINT ctlColorMessage, QWidget* target)
{
    // Nothing is drawn on this context; it only carries default colours to the parent and its
    // changes back. A brush whose colour can be read overrides the background colour.
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    HBRUSH brush = AskControlColor(control, ctlColorMessage, dc);
    COLORREF text = GetTextColor(dc);
    COLORREF background = GetBkColor(dc);
    bool ok = false;
    if (brush) {
        COLORREF brushColor = gdi::BrushColor(brush, &ok);
        if (ok)
            background = brushColor;
    }
    DeleteDC(dc);
    QPalette palette = target->palette();
    QColor base = gdi::ToQColor(background);
    QColor fore = gdi::ToQColor(text);
    // Setting the same palette again would schedule another paint.
    if (palette.color(QPalette::Base) == base && palette.color(QPalette::Text) == fore)
        return;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::Text, fore);
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::ButtonText, fore);
    target->setPalette(palette);
}

bool FontOfMessage(WPARAM fontHandle, QFont* font)
{
    LOGFONTA logFont{};
    // On failure *font stays untouched, so a caller's fallback font survives.
    if (!fontHandle || !GetObjectA(reinterpret_cast<HFONT>(fontHandle), sizeof(logFont), &logFont))
        return false;
    *font = gdi::ToQFont(logFont);
    return true;
}

// BeginPaint clears the update region; without that, Windows-style painting would keep asking for
// WM_PAINT.
void ValidateWithoutPainting(HWND control)
{
    PAINTSTRUCT ps;
    BeginPaint(control, &ps);
    EndPaint(control, &ps);
}

} // namespace platform::controls
