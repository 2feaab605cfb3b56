// The IP address control: four fields of 0 to 255 separated by dots. A dot,
// or a third digit, moves on to the next field; a value above 255 becomes 255.
#include "platform/controls/Controls.h"
#include "platform/controls/EmbeddedColors.h"
#include "platform/gdi/PainterDC.h"
#include "platform/qt/HostWidget.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/commctrl.h"
#include "platform/win32/gdi.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>

#include <array>
#include <cstdio>

namespace platform::controls {
namespace {

// One of the four number fields. Each field acts on keys itself and hands the focus along the row
// through its links, so the control's window procedure takes no part in typing.
class Field : public ParentColored<QLineEdit> {
public:
    Field(HWND owner, QWidget* parent) : ParentColored<QLineEdit>(owner, parent)
    {
        setFrame(false);
        setMaxLength(3);
        setAlignment(Qt::AlignCenter);
    }
    // Neighbours in the row, linked by Create and not owned. The first field has no previous and
    // the last no next, so each use tests for null.
    Field* next = nullptr;
    Field* previous = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        // The key is swallowed even when the focus stays, so no dot or space gets into the text.
        // An empty field does not move on: after "10." a second dot leaves the focus where it is
        // instead of skipping a field.
        if (typed == "." || typed == " ") {
            if (next && !text().isEmpty()) {
                next->setFocus();
                next->selectAll();
            }
            return;
        }
        // This press only moves the caret behind the last digit of the previous field; the next
        // one deletes there.
        if (event->key() == Qt::Key_Backspace && text().isEmpty() && previous) {
            previous->setFocus();
            previous->end(false);
            return;
        }
        // Keys without printable text, such as arrows, Delete and Backspace, pass this test and
        // reach the line edit.
        if (typed.size() == 1 && typed[0].isPrint() && !typed[0].isDigit())
            return; // only digits go into a field
        // The line edit must take the key first, because the checks below look at the resulting
        // text. Typing 6 after "25" gives "256", which then becomes "255".
        QLineEdit::keyPressEvent(event);
        if (text().toInt() > 255)
            setText("255");
        // The key itself must be a digit; otherwise an arrow key pressed in a full field would
        // also jump to the next one. The new field is selected whole, so typing replaces its old
        // value.
        if (text().size() == 3 && typed.size() == 1 && typed[0].isDigit() && next) {
            next->setFocus();
            next->selectAll();
        }
    }
    // Limits values that did not come through keyPressEvent, such as a paste from the context
    // menu.
    void focusOutEvent(QFocusEvent* event) override
    {
        if (text().toInt() > 255)
            setText("255");
        QLineEdit::focusOutEvent(event);
    }
};

// Plain pointers for reaching the child widgets; the control's widget is their Qt parent.
class IpState : public ControlState {
public:
    std::array<Field*, 4> fields{};
    std::array<QLabel*, 3> dots{};
};

// Null until Create has stored the state.
IpState* StateOf(Window* w) { return w->control ? static_cast<IpState*>(w->control.get()) : nullptr; }

// Places fields and dots from left to right; the state must already exist. A client area 152 wide
// leaves 150 inside the frame, less 18 for the dots, so each field gets 132 / 4 = 33. A remainder
// of up to 3 pixels stays free at the right.
void Layout(Window* w)
{
    IpState* s = StateOf(w);
    QRect client = w->ClientRectInWidget().adjusted(1, 1, -1, -1); // inside the frame
    int dotWidth = 6;
    // At least one pixel, as the width left after the dots can be zero or negative in a very
    // narrow control.
    int fieldWidth = std::max((client.width() - 3 * dotWidth) / 4, 1);
    int x = client.left();
    for (int i = 0; i < 4; ++i) {
        s->fields[static_cast<std::size_t>(i)]->setGeometry(x, client.top(), fieldWidth, client.height());
        x += fieldWidth;
        if (i < 3) {
            s->dots[static_cast<std::size_t>(i)]->setGeometry(x, client.top(), dotWidth, client.height());
            x += dotWidth;
        }
    }
}

void Create(Window* w)
{
    auto state = std::make_unique<IpState>();
    for (int i = 0; i < 4; ++i) {
        auto* field = new Field(w->handle, w->widget);
        // Only the first field can be a Tab stop, so Tab treats the control as one stop. The
        // others take the focus by click or from a neighbouring field.
        field->setFocusPolicy((w->style & WS_TABSTOP) && i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        // The control as a whole is named by its label; a reader tells the fields apart.
        field->setAccessibleName(QString("%1 of 4").arg(i + 1));
        state->fields[static_cast<std::size_t>(i)] = field;
        if (i > 0) {
            field->previous = state->fields[static_cast<std::size_t>(i - 1)];
            state->fields[static_cast<std::size_t>(i - 1)]->next = field;
        }
        if (i < 3) {
            auto* dot = new QLabel(".", w->widget);
            dot->setAlignment(Qt::AlignCenter);
            // A click on a dot goes to the control's widget beneath it.
            dot->setAttribute(Qt::WA_TransparentForMouseEvents);
            state->dots[static_cast<std::size_t>(i)] = dot;
        }
    }
    // Focus given to the control as a whole lands in the first field.
    w->widget->setFocusProxy(state->fields[0]);
    // Must come before Layout, which finds the fields through w->control.
    w->control = std::move(state);
    Layout(w);
}

int FilledFields(IpState* s, DWORD* address)
{
    int filled = 0;
    DWORD packed = 0;
    for (Field* f : s->fields) {
        int value = 0;
        if (!f->text().isEmpty()) {
            value = std::min(f->text().toInt(), 255);
            ++filled;
        }
        packed = (packed << 8) | static_cast<DWORD>(value);
    }
    if (address)
        *address = packed;
    return filled;
}

} // namespace

LRESULT IpAddressProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    if (message == WM_CREATE) {
        Create(w);
        return 0;
    }
    // Messages that arrive before WM_CREATE find no state and get the default handling.
    IpState* s = StateOf(w);
    if (!s)
        return DefWindowProcA(handle, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        Layout(w);
        return 0;
    case WM_SETFONT: {
        QFont font;
        if (FontOfMessage(wParam, &font)) {
            for (Field* f : s->fields)
                f->setFont(font);
            for (QLabel* d : s->dots)
                d->setFont(font);
        }
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    case IPM_GETADDRESS:
        return FilledFields(s, reinterpret_cast<DWORD*>(lParam));
    case IPM_ISBLANK:
        return FilledFields(s, nullptr) == 0;
    case IPM_CLEARADDRESS:
        for (Field* f : s->fields)
            f->clear();
        return 0;
    case IPM_SETADDRESS: {
        DWORD a = static_cast<DWORD>(lParam);
        DWORD parts[4] = {FIRST_IPADDRESS(a), SECOND_IPADDRESS(a), THIRD_IPADDRESS(a), FOURTH_IPADDRESS(a)};
        for (std::size_t i = 0; i < 4; ++i)
            s->fields[i]->setText(QString::number(parts[i]));
        return TRUE;
    }
    case WM_GETTEXT: {
        DWORD a = 0;
        FilledFields(s, &a);
        char text[20];
        std::snprintf(text, sizeof(text), "%u.%u.%u.%u", FIRST_IPADDRESS(a), SECOND_IPADDRESS(a), THIRD_IPADDRESS(a),
                      FOURTH_IPADDRESS(a));
        w->text = text;
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    case WM_ENABLE:
        for (Field* f : s->fields)
            f->setEnabled(wParam != 0);
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(handle, &r);
        auto dc = reinterpret_cast<HDC>(wParam);
        HBRUSH brush = AskControlColor(w, WM_CTLCOLOREDIT, dc);
        FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
        // The control frames itself like an edit field.
        HBRUSH frame = CreateSolidBrush(RGB(0, 0, 0));
        // Right and bottom of a RECT are exclusive, so each edge is one pixel thick. Layout keeps
        // the fields off this line.
        RECT edges[4] = {{r.left, r.top, r.right, r.top + 1},
                         {r.left, r.bottom - 1, r.right, r.bottom},
                         {r.left, r.top, r.left + 1, r.bottom},
                         {r.right - 1, r.top, r.right, r.bottom}};
        for (const RECT& e : edges)
            FillRect(dc, &e, frame);
        DeleteObject(frame);
        return TRUE;
    }
    // Background and frame are drawn while erasing, and the fields and dots are widgets that paint
    // themselves.
    case WM_PAINT:
        ValidateWithoutPainting(handle);
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::controls
