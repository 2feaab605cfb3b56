// Colours of controls drawn by Qt widgets, asked of the parent the way the
// original platform's controls do (WM_CTLCOLOR*), applied to the widget's palette.
#pragma once

#include "platform/qt/Window.h"

class QWidget;

namespace platform::controls {

void ApplyParentColors(Window* control, UINT ctlColorMessage, QWidget* target);

} // namespace platform::controls
