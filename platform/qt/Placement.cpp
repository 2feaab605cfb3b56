#include "platform/qt/Placement.h"

#include "platform/qt/HostWidget.h"

namespace platform {

bool PlacesAgainstOwner(bool hasOwner) { return hasOwner && IsWayland(); }

bool IsPlacedAgainstOwner(const Window* window) { return window && window->placedAgainstOwner; }

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle, bool placedAgainstOwner)
{
    // A tool tip is the popup kind that takes no grab: a grabbing popup would
    // be dismissed by the first click outside it.
    if (placedAgainstOwner)
        return Qt::ToolTip | Qt::FramelessWindowHint;
    Qt::WindowFlags flags = Qt::Window;
    if ((style & WS_CAPTION) != WS_CAPTION)
        flags |= Qt::FramelessWindowHint;
    else if (exStyle & WS_EX_DLGMODALFRAME)
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

QRect DrawnCloseBox(const Window* window)
{
    int caption = window->DrawnCaptionHeight();
    if (!caption || !window->widget)
        return {};
    int b = window->BorderWidth();
    int side = caption - 6;
    return QRect(window->widget->width() - b - 3 - side, b + 3, side, side);
}

} // namespace platform
