// What kind of desktop window a top-level window becomes. A compositor that
// places top-level windows itself (Wayland) gives a client no say in where
// they go, so a window that must appear over its owner (a message box, the
// busy popup) becomes a popup positioned against the owner there: the one
// kind of surface every compositor places where its client asks. Popups
// carry no decoration, so a captioned one gets its caption from the layer.
#pragma once

#include "platform/qt/Window.h"

#include <Qt>

namespace platform {

constexpr int kDrawnCaptionHeight = 24;

// Whether a new top-level window with an owner becomes a popup of that owner.
bool PlacesAgainstOwner(bool hasOwner);
bool IsPlacedAgainstOwner(const Window* window);

// The Qt window flags of a top-level window: a dialog frame (title and close
// only) for a captioned window with a dialog frame, no frame without a
// caption, a popup of the owner where the desktop would place it elsewhere.
Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle, bool placedAgainstOwner);

// The close box of a caption the layer draws, in widget coordinates.
QRect DrawnCloseBox(const Window* window);

} // namespace platform
