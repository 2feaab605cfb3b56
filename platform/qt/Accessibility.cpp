#include "platform/qt/Accessibility.h"

#include "platform/qt/AccessibleWindow.h"
#include "platform/qt/HostWidget.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>

#include <map>
#include <set>

namespace platform {
namespace {

// User-interface thread only, like the windows they describe. Handles never
// repeat, so an entry of a destroyed window can only go stale, never lie.
std::map<HWND, HWND>& Labels()
{
    static std::map<HWND, HWND> labels;
    return labels;
}

std::set<HWND>& Alerts()
{
    static std::set<HWND> alerts;
    return alerts;
}

AccessibleEventWatcher& Watcher()
{
    static AccessibleEventWatcher watcher;
    return watcher;
}

// A reader listens once the desktop's bridge is up (Qt's own test for it).
bool Listening() { return QAccessible::isActive() || Watcher(); }

void Raise(QAccessibleEvent& event)
{
    if (Watcher())
        Watcher()(event);
    QAccessible::updateAccessibility(&event);
}

// Qt announces a focus change itself, but only to a bridge it knows is up.
bool QtAnnouncesFocus() { return QAccessible::isActive(); }

bool Alive(const Window* w) { return w && w->widget && !w->destroying; }

void Notify(QObject* object, QAccessible::Event type)
{
    if (!object)
        return;
    QAccessibleEvent event(object, type);
    Raise(event);
}

// Where the name of a field lives: Qt's line edit inside an edit control
// takes it as its accessible name; the others are asked each time.
void RefreshFieldName(Window* field)
{
    if (!Alive(field))
        return;
    QString name = AccessibleNameOf(field);
    if (KindOf(field) == WindowKind::Field)
        if (auto* edit = qobject_cast<QLineEdit*>(field->widget->focusProxy()))
            edit->setAccessibleName(name); // announced by Qt to its bridge
    if (!Listening())
        return;
    QObject* target = field->widget->focusProxy() && KindOf(field) == WindowKind::Field
                          ? static_cast<QObject*>(field->widget->focusProxy())
                          : field->widget;
    Notify(target, QAccessible::NameChanged);
}

bool IsInside(const QWidget* widget, const QWidget* ancestor)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// After a page has been shown and its own set-up has run: its name, then the
// focus inside it, unless Qt has just announced a focus that moved into it.
void PresentPage(HWND page, QPointer<QWidget> focusAtShow)
{
    Window* w = FromHandle(page);
    if (!Alive(w) || !w->widget->isVisible() || !Listening())
        return;
    Notify(w->widget, QAccessible::NameChanged);
    QWidget* focus = QApplication::focusWidget();
    bool focusInside = focus && IsInside(focus, w->widget);
    if (focusInside && focus != focusAtShow.data() && QtAnnouncesFocus())
        return;
    Notify(focusInside ? focus : w->widget, QAccessible::Focus);
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(CreateAccessibleInterface);
}

void WatchAccessibleEvents(AccessibleEventWatcher watcher) { Watcher() = std::move(watcher); }

void SetLabelledBy(HWND field, HWND label)
{
    Window* f = FromHandle(field);
    if (!f)
        return;
    if (label && FromHandle(label))
        Labels()[field] = label;
    else
        Labels().erase(field);
    RefreshFieldName(f);
}

Window* LabelOf(const Window* field)
{
    if (!field)
        return nullptr;
    auto it = Labels().find(field->handle);
    if (it == Labels().end())
        return nullptr;
    Window* label = FromHandle(it->second);
    return Alive(label) ? label : nullptr;
}

void MarkAsAlert(Window* window)
{
    if (window)
        Alerts().insert(window->handle);
}

bool IsMarkedAlert(const Window* window) { return window && Alerts().count(window->handle) > 0; }

void AccessibleTextChanged(Window* window)
{
    if (!Alive(window))
        return;
    for (auto& [field, label] : Labels())
        if (label == window->handle)
            RefreshFieldName(FromHandle(field));
    if (!Listening())
        return;
    WindowKind kind = KindOf(window);
    if (kind != WindowKind::Hidden && kind != WindowKind::Field)
        Notify(window->widget, QAccessible::NameChanged);
    if (kind == WindowKind::Label && Alive(window->parent)) {
        WindowKind parentKind = KindOf(window->parent);
        if (parentKind == WindowKind::Page)
            Notify(window->parent->widget, QAccessible::NameChanged);
        else if (parentKind == WindowKind::Alert)
            Notify(window->parent->widget, QAccessible::DescriptionChanged);
    }
}

void AccessibleValueChanged(Window* window, int value)
{
    if (!Alive(window) || !Listening())
        return;
    QAccessibleValueChangeEvent event(window->widget, value);
    Raise(event);
}

void AccessibleFocusSet(Window* window, bool focusMoved)
{
    if ((focusMoved && QtAnnouncesFocus()) || !Alive(window) || !Listening())
        return;
    // Focus set again where it already was: Qt stays silent, yet the program
    // meant the reader to land there (a page change, a box closing).
    QWidget* target = window->widget->focusProxy() ? window->widget->focusProxy() : window->widget;
    if (target->hasFocus())
        Notify(target, QAccessible::Focus);
}

void AccessibleWindowShown(Window* window)
{
    if (!Alive(window) || !Listening())
        return;
    WindowKind kind = KindOf(window);
    HWND handle = window->handle;
    if (kind == WindowKind::Alert) {
        QMetaObject::invokeMethod(
            window->widget,
            [handle] {
                if (Window* w = FromHandle(handle); Alive(w) && w->widget->isVisible())
                    Notify(w->widget, QAccessible::Alert);
            },
            Qt::QueuedConnection);
    } else if (kind == WindowKind::Page) {
        QPointer<QWidget> focus = QApplication::focusWidget();
        QMetaObject::invokeMethod(
            window->widget, [handle, focus] { PresentPage(handle, focus); }, Qt::QueuedConnection);
    }
}

} // namespace platform
