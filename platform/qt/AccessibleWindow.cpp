/*
 * Answers a screen reader's questions about the hosted windows through Qt's accessibility
 * interfaces. CreateAccessibleInterface picks the describing object for a widget, and that object
 * asks KindOf and AccessibleNameOf afresh on each request, so role and name follow the window's
 * present class, style and text. Child lists and alert texts both come from ReadableChildren,
 * which filters and orders the widgets. The facts live in the Window record behind a HostWidget;
 * the record can be gone or marked as being destroyed while the widget still exists, and the
 * answers then fall back to Qt's own or to empty ones.
 */
#include "platform/qt/AccessibleWindow.h"

#include "platform/qt/Accessibility.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/MessageQueue.h"
#include "platform/win32/commctrl.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Case is ignored because Win32 class names are case-insensitive: "BUTTON" and "Button" name the
// same class.
bool ClassIs(const Window* w, const char* name)
{
    return QString::compare(ToQString(w->className), QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Expects the style already masked with SS_TYPEMASK. Static types are numbers in the low bits, not
// separate flags, so they are compared whole.
bool IsFrameOrPicture(DWORD staticType)
{
    switch (staticType) {
    case SS_ICON:
    case SS_BITMAP:
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        return true;
    default:
        return false;
    }
}

// A text broken over lines reads as one line.
QString OneLine(const std::string& text)
{
    QString s = ToQString(text);
    // The pair goes first: "A\r\nB" becomes "A B", while replacing the single characters first
    // would leave two spaces.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s.trimmed();
}

// Null has two meanings here: the widget is no HostWidget, or it is one whose window has been
// detached. ReadableChildren needs the difference and casts a second time. A null widget is
// allowed, since qobject_cast passes null through.
Window* HostWindowOf(const QWidget* widget)
{
    auto* host = qobject_cast<const HostWidget*>(widget);
    return host ? host->window() : nullptr;
}

// Reading order: rows from top to bottom, each left to right. A window joins
// the row above when its middle lies within that row's height, so a label and
// the field beside it are one row even when their tops differ a little.
void SortForReading(std::vector<QWidget*>& widgets)
{
    // Sorting by middle first lets the loop below form the rows in one pass, because a widget can
    // then belong to the current row or start the next one, but not fall back into an earlier row.
    std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) {
        int ay = a->geometry().center().y();
        int by = b->geometry().center().y();
        return ay != by ? ay < by : a->x() < b->x();
    });
    std::vector<std::vector<QWidget*>> rows;
    int rowBottom = 0;
    for (QWidget* w : widgets) {
        // For example, a label with top 10 and height 16 has its bottom at 25. A field with top 8
        // and height 24 has its middle at 19, so it joins, and the row now reaches down to 31. A
        // label with top 40 and height 16 has its middle at 47 and opens a new row.
        if (rows.empty() || w->geometry().center().y() > rowBottom) {
            rows.emplace_back();
            rowBottom = w->geometry().bottom();
        } else {
            rowBottom = std::max(rowBottom, w->geometry().bottom());
        }
        rows.back().push_back(w);
    }
    widgets.clear();
    for (auto& row : rows) {
        // Inside a row the left edge alone decides. The sort is stable, so of two widgets with the
        // same left edge the one with the higher middle stays first.
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        widgets.insert(widgets.end(), row.begin(), row.end());
    }
}

// The children a reader sees, in reading order; windows that show nothing to
// read are left out.
std::vector<QWidget*> ReadableChildren(const QWidget* parent, WindowKind parentKind)
{
    // Visibility is not tested: WindowKind::Hidden speaks of the kind of window, not of whether it
    // is on screen. Callers that need shown windows, such as AlertText, check isHidden themselves.
    std::vector<QWidget*> children;
    for (QObject* o : parent->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        // Children that are no widgets fail the cast. A widget that is a window of its own can
        // still be a QObject child of its owner, but it is not part of the owner's content.
        if (!child || child->isWindow())
            continue;
        if (Window* w = HostWindowOf(child)) {
            if (KindOf(w) == WindowKind::Hidden)
                continue;
        } else if (qobject_cast<HostWidget*>(child)) {
            continue; // a window being destroyed
        } else if (parentKind == WindowKind::AddressGroup && !qobject_cast<QLineEdit*>(child)) {
            continue; // the dots between the address fields
        }
        children.push_back(child);
    }
    SortForReading(children);
    return children;
}

// A page is named by its top-most label that shows text: the skin puts the
// page's title there.
QString PageName(const Window* page)
{
    const Window* best = nullptr;
    // Walks the children in Qt's order and keeps the best so far, so the result does not depend on
    // creation order except for labels at the same spot. Equal tops are decided by the smaller x.
    for (QObject* o : page->widget->children()) {
        Window* w = HostWindowOf(qobject_cast<QWidget*>(o));
        // isHidden looks at the label's own state, so a label still counts while the page around
        // it is not on screen. Labels that are blank after trimming are passed over, otherwise an
        // empty one at the top would leave the page without a name.
        if (!w || KindOf(w) != WindowKind::Label || w->widget->isHidden() || OneLine(w->text).isEmpty())
            continue;
        if (!best || w->widget->y() < best->widget->y() ||
            (w->widget->y() == best->widget->y() && w->widget->x() < best->widget->x()))
            best = w;
    }
    return best ? OneLine(best->text) : QString();
}

// The texts an alert shows, in reading order.
QString AlertText(const Window* alert)
{
    // Buttons and fields are left out, since a reader reaches them as children. Labels "Setup
    // failed" and "The disk is full" give "Setup failed The disk is full".
    QStringList texts;
    for (QWidget* child : ReadableChildren(alert->widget, WindowKind::Alert)) {
        Window* w = HostWindowOf(child);
        if (w && KindOf(w) == WindowKind::Label && !child->isHidden() && !OneLine(w->text).isEmpty())
            texts << OneLine(w->text);
    }
    return texts.join(QLatin1Char(' '));
}

// A Field gets the neutral Client role because the Qt widget inside it carries the real one. The
// switch has no default, so a compiler that warns about unhandled enumerators points here when a
// kind is added.
QAccessible::Role RoleOf(WindowKind kind)
{
    switch (kind) {
    case WindowKind::Button:
        return QAccessible::PushButton;
    case WindowKind::Label:
        return QAccessible::StaticText;
    case WindowKind::Progress:
        return QAccessible::ProgressBar;
    case WindowKind::Field:
        return QAccessible::Client;
    case WindowKind::AddressGroup:
        return QAccessible::Grouping;
    case WindowKind::Page:
        return QAccessible::Pane;
    case WindowKind::Dialog:
        return QAccessible::Dialog;
    case WindowKind::MainWindow:
        return QAccessible::Window;
    case WindowKind::Alert:
        return QAccessible::AlertMessage;
    case WindowKind::Hidden:
    case WindowKind::Pane:
        break;
    }
    return QAccessible::Pane;
}

// One hosted window, described by its class and style.
class AccessibleWindow : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // Keeps no copy of the window pointer; record() fetches it from the host on each call, so a
    // detached window is noticed.
    explicit AccessibleWindow(HostWidget* host) : QAccessibleWidget(host) {}

    QAccessible::Role role() const override
    {
        Window* w = record();
        return w ? RoleOf(KindOf(w)) : QAccessible::Pane;
    }

    QString text(QAccessible::Text t) const override
    {
        Window* w = record();
        if (!w)
            return {};
        WindowKind kind = KindOf(w);
        switch (t) {
        case QAccessible::Name:
            // The Qt field inside an edit or combo box control carries the
            // name; the window around it stays silent, so it is not read twice.
            return kind == WindowKind::Field ? QString() : AccessibleNameOf(w);
        case QAccessible::Description:
            // The tool tip adds to the caption, which is already the name. For an alert the
            // description carries the message, so that it can be read after the title.
            if (kind == WindowKind::Button)
                return widget()->toolTip();
            if (kind == WindowKind::Alert)
                return AlertText(w);
            return {};
        case QAccessible::Value:
            if (kind == WindowKind::Progress)
                return QString::number(Position(w));
            return {};
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        Window* w = record();
        if (!w)
            return s;
        WindowKind kind = KindOf(w);
        if (kind == WindowKind::Button) {
            // The HostWidget constructor sets Qt::NoFocus, so the focus policy says nothing about
            // tab stops and the window style is asked instead. A button that holds the focus
            // counts as focusable even without WS_TABSTOP, to keep the two flags consistent.
            s.focusable = (w->style & WS_TABSTOP) != 0 || widget()->hasFocus();
            s.focused = widget()->hasFocus();
            // Button types are numbers under a mask. In Win32 BS_DEFPUSHBUTTON is 1 and
            // BS_OWNERDRAW is 0x0B, so testing the single bit would take every owner-drawn button
            // for the default one.
            s.defaultButton = (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            s.disabled = s.disabled || (w->style & WS_DISABLED) != 0;
        } else if (kind == WindowKind::Label || kind == WindowKind::Progress) {
            s.readOnly = true;
        } else if (kind == WindowKind::Alert || kind == WindowKind::Dialog) {
            // Modality is read from its effect: by Win32 custom a modal dialog keeps its owner
            // disabled while it runs. A window without an owner is reported as not modal.
            s.modal = w->owner && w->owner->widget && !w->owner->widget->isEnabled();
        }
        return s;
    }

    // childCount, child and indexOfChild each rebuild the same sorted list, so their indexes agree
    // as long as no window is added, removed, moved or restyled between the calls.
    int childCount() const override { return static_cast<int>(children().size()); }

    QAccessibleInterface* child(int index) const override
    {
        auto kids = children();
        if (index < 0 || index >= static_cast<int>(kids.size()))
            return nullptr;
        return QAccessible::queryAccessibleInterface(kids[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        auto kids = children();
        auto it = std::find(kids.begin(), kids.end(), child->object());
        return it == kids.end() ? -1 : static_cast<int>(it - kids.begin());
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        Window* w = record();
        // Qt's own search finds QLabel buddies, which hosted labels are not, so the label set
        // through SetLabelledBy is added here. The argument is a mask, and the label is looked up
        // just when the caller asks for that relation.
        if (w && (match & QAccessible::Label))
            if (Window* label = LabelOf(w); label && label->widget)
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label->widget))
                    found.append({iface, QAccessible::Label});
        return found;
    }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        Window* w = record();
        // Offered for progress bars alone, so other windows do not appear to have a value. The
        // static_cast matters: the caller gets a void pointer, which must already point at the
        // value interface part of this object.
        if (t == QAccessible::ValueInterface && w && KindOf(w) == WindowKind::Progress)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QStringList actionNames() const override
    {
        Window* w = record();
        if (!w || KindOf(w) != WindowKind::Button)
            return QAccessibleWidget::actionNames();
        QStringList names{pressAction()};
        // A button without WS_TABSTOP is outside the keyboard order, so the reader is offered the
        // press but not the focus move.
        if (w->style & WS_TABSTOP)
            names << setFocusAction();
        return names;
    }

    void doAction(const QString& action) override
    {
        Window* w = record();
        if (!w || KindOf(w) != WindowKind::Button) {
            QAccessibleWidget::doAction(action);
            return;
        }
        if (action == pressAction()) {
            // Posted: the click may open a modal box, which must not run
            // inside the reader's request.
            PostWindowMessage(w->handle, BM_CLICK, 0, 0);
        } else if (action == setFocusAction()) {
            widget()->setFocus(Qt::OtherFocusReason);
        }
    }

    // The progress bar's position and range.
    QVariant currentValue() const override { return record() ? Position(record()) : 0; }
    void setCurrentValue(const QVariant&) override {} // only the program moves it
    QVariant maximumValue() const override
    {
        // The wParam picks the end of the range: FALSE asks for the upper limit, TRUE for the
        // lower one.
        return record() ? static_cast<int>(Dispatch(record(), PBM_GETRANGE, FALSE, 0)) : 0;
    }
    QVariant minimumValue() const override
    {
        return record() ? static_cast<int>(Dispatch(record(), PBM_GETRANGE, TRUE, 0)) : 0;
    }
    QVariant minimumStepSize() const override { return 1; }

private:
    // Null once the host is detached or the window is marked as being destroyed. Going through
    // here keeps the methods above from sending messages to a window on its way out, so a null
    // result must be handled by each new caller.
    Window* record() const
    {
        auto* host = static_cast<HostWidget*>(widget());
        Window* w = host ? host->window() : nullptr;
        return w && !w->destroying ? w : nullptr;
    }

    std::vector<QWidget*> children() const
    {
        Window* w = record();
        return ReadableChildren(widget(), w ? KindOf(w) : WindowKind::Pane);
    }

    // Asks the window procedure instead of keeping a copy, so the value cannot lag behind the
    // control.
    static int Position(Window* w) { return static_cast<int>(Dispatch(w, PBM_GETPOS, 0, 0)); }
};

// The drop-down list inside a combo box control: named by the control's
// label rather than by its current item, which is its value and its text (a
// reader shows a combo box's text as what it displays).
class AccessibleComboField : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The role is passed explicitly because QAccessibleWidget would otherwise report the general
    // Client role.
    explicit AccessibleComboField(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The current item as read-only text.
    QString text(int start, int end) const override
    {
        QString s = combo()->currentText();
        // The end is settled first, so that the clamp of start has a valid range. With "Ethernet",
        // text(2, -1) sets end to 8 and returns "hernet"; a start beyond the end gives an empty
        // string.
        if (end < 0 || end > s.size())
            end = static_cast<int>(s.size());
        start = std::clamp(start, 0, end);
        return s.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(combo()->currentText().size()); }
    // The text interface demands the methods from here to attributes. The item cannot be edited or
    // selected in part, so they report no selection, a cursor at 0 and no offset under a point,
    // and ignore requests to change anything.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override
    {
        *start = *end = offset;
        return {};
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            if (Window* w = control())
                return AccessibleNameOf(w);
            return {};
        case QAccessible::Value:
            return combo()->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        // Whether the list is open is read from the visibility of its view. Expanded and collapsed
        // are set as opposites, so exactly one of them holds at any time.
        bool open = combo()->view() && combo()->view()->isVisible();
        s.expanded = open;
        s.collapsed = !open;
        return s;
    }

    // The item list is the one child, at index 0; the three methods here must agree on that.
    int childCount() const override { return combo()->view() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && combo()->view() ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && combo()->view() && child->object() == combo()->view() ? 0 : -1;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (Window* w = control(); w && (match & QAccessible::Label))
            if (Window* label = LabelOf(w); label && label->widget)
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label->widget))
                    found.append({iface, QAccessible::Label});
        return found;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        // Both actions open the list. The call is queued so that the popup opens after the
        // reader's request has returned, and with the combo box as its context it is dropped if
        // the combo box is destroyed first.
        if (action == showMenuAction() || action == pressAction())
            QMetaObject::invokeMethod(combo(), [c = combo()] { c->showPopup(); }, Qt::QueuedConnection);
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }
    // The combo box is a direct child of its control's HostWidget, which leads to the window that
    // a label was named for.
    Window* control() const
    {
        Window* w = HostWindowOf(widget()->parentWidget());
        return w && !w->destroying ? w : nullptr;
    }
};

} // namespace

// The order of the tests matters. Known control classes come first, because such controls are
// child windows too and would otherwise end as Pane. The remaining windows are told apart by
// place: child, marked alert, owned, without owner. Null counts as Pane, so callers may pass it.
WindowKind KindOf(const Window* w)
{
    if (!w)
        return WindowKind::Pane;
    if (ClassIs(w, "Button"))
        return WindowKind::Button;
    if (ClassIs(w, "Static")) {
        DWORD type = w->style & SS_TYPEMASK;
        if (IsFrameOrPicture(type))
            return WindowKind::Hidden;
        // An owner-drawn static is a picture; a caption over it is read.
        if (type == SS_OWNERDRAW && OneLine(w->text).isEmpty())
            return WindowKind::Hidden;
        return WindowKind::Label;
    }
    if (ClassIs(w, "Edit") || ClassIs(w, "ComboBox"))
        return WindowKind::Field;
    if (ClassIs(w, "SysIPAddress32"))
        return WindowKind::AddressGroup;
    if (ClassIs(w, "msctls_progress32"))
        return WindowKind::Progress;
    if (ClassIs(w, "tooltips_class32"))
        return WindowKind::Hidden;
    if (w->IsChild())
        return w->isDialog ? WindowKind::Page : WindowKind::Pane;
    // The mark comes before owner and caption, so a message box with a title, or one without an
    // owner, is still an Alert.
    if (IsMarkedAlert(w))
        return WindowKind::Alert;
    // WS_CAPTION consists of two bits, one of them WS_BORDER, hence the comparison with the whole
    // mask. An owned popup that has just a border does not pass and counts as an Alert.
    if (w->owner)
        return (w->style & WS_CAPTION) == WS_CAPTION ? WindowKind::Dialog : WindowKind::Alert;
    return WindowKind::MainWindow;
}

QString AccessibleNameOf(const Window* w)
{
    // A null window is of kind Pane and leaves through the end of the function, before any case
    // reads its text.
    switch (KindOf(w)) {
    case WindowKind::Button:
    case WindowKind::Label:
    case WindowKind::Dialog:
    case WindowKind::MainWindow:
        return OneLine(w->text);
    case WindowKind::Alert:
        // A box without a title takes its message as its name, so that it is not announced as
        // nameless.
        return OneLine(w->text).isEmpty() ? AlertText(w) : OneLine(w->text);
    case WindowKind::Field:
    case WindowKind::AddressGroup:
    case WindowKind::Progress:
        if (Window* label = LabelOf(w))
            return OneLine(label->text);
        return {};
    case WindowKind::Page:
        return PageName(w);
    case WindowKind::Hidden:
    case WindowKind::Pane:
        break;
    }
    return {};
}

QAccessibleInterface* CreateAccessibleInterface(const QString& className, QObject* object)
{
    // Qt asks the factory once for each class name up the inheritance chain, so the name is
    // compared to answer at HostWidget's own level. It is taken from the meta-object because that
    // one includes the namespace.
    if (auto* host = qobject_cast<HostWidget*>(object))
        return className == QLatin1String(HostWidget::staticMetaObject.className()) ? new AccessibleWindow(host) : nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
        Window* w = HostWindowOf(combo->parentWidget());
        // A combo box elsewhere, for instance inside another Qt widget, gets null here and keeps
        // Qt's own description.
        if (w && ClassIs(w, "ComboBox") && className == QLatin1String("QComboBox"))
            return new AccessibleComboField(combo);
    }
    return nullptr;
}

} // namespace platform
