// What the controls drawn by Qt widgets (edit, combo box, address fields)
// share: their colours are asked of the parent the way the original
// platform's controls do (WM_CTLCOLOR*), their font comes from WM_SETFONT,
// and their window paints nothing of its own.
#pragma once

#include "platform/qt/Window.h"

#include <QFont>

class QPaintEvent;
class QWidget;

namespace platform::controls {

void ApplyParentColors(Window* control, UINT ctlColorMessage, QWidget* target);

// A Qt widget that takes its colours from the control's parent before each paint.
template <class QtWidget>
class ParentColored : public QtWidget {
public:
    ParentColored(HWND control, QWidget* parent) : QtWidget(parent), m_control(control) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (Window* w = FromHandle(m_control))
            ApplyParentColors(w, WM_CTLCOLOREDIT, this);
        QtWidget::paintEvent(event);
    }

private:
    HWND m_control;
};

// The font a WM_SETFONT hands over; false when the handle is no font.
bool FontOfMessage(WPARAM fontHandle, QFont* font);

// WM_PAINT of a control whose Qt widgets paint themselves: validate only.
void ValidateWithoutPainting(HWND control);

} // namespace platform::controls
