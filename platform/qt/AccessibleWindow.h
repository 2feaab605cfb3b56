// How a hosted window looks to a screen reader: its kind, by class and style,
// and the Qt accessibility interfaces that describe it.
#pragma once

#include "platform/qt/Window.h"

#include <QString>

class QAccessibleInterface;
class QObject;

namespace platform {

enum class WindowKind {
    Hidden,       // pictures, frames, tool tip windows: nothing to read
    Button,       // push buttons, owner-drawn or not
    Label,        // static text
    Progress,     // the progress bar
    Field,        // edit and combo box: the Qt widget inside is the field
    AddressGroup, // the address control: one group of four fields
    Page,         // a child dialog (a wizard page)
    Dialog,       // an owned top-level dialog
    MainWindow,   // a top-level window without owner
    Alert,        // a message box, or a popup without caption standing in front of its owner
    Pane,         // any other window
};

WindowKind KindOf(const Window* window);

// The name a reader gives the window (the caption, the label's text, the
// title, the label named for a field, a page's top-most label).
QString AccessibleNameOf(const Window* window);

// Qt's factory hook: describes host widgets and the combo box inside a
// combo box control; null for everything else.
QAccessibleInterface* CreateAccessibleInterface(const QString& className, QObject* object);

} // namespace platform
