// The edit control: a QLineEdit filling the window's client area.
#include "platform/controls/Controls.h"
#include "platform/controls/EmbeddedColors.h"
#include "platform/gdi/PainterDC.h"
#include "platform/qt/HostWidget.h"
#include "platform/win32/gdi.h"

#include <QLineEdit>
#include <QPaintEvent>

#include <cstring>

namespace platform::controls {
namespace {

constexpr int kDefaultLimit = 30000;

using LineEdit = ParentColored<QLineEdit>;

// The line edit is a Qt child of the host widget and is deleted with it; the state only points to
// it.
class EditState : public ControlState {
public:
    LineEdit* edit = nullptr;
};

LineEdit* EditOf(Window* w) { return w->control ? static_cast<EditState&>(*w->control).edit : nullptr; }

void Create(Window* w)
{
    auto state = std::make_unique<EditState>();
    state->edit = new LineEdit(w->handle, w->widget);
    state->edit->setFrame(false);
    // Set before the text below, so that an initial text over the limit is cut too.
    state->edit->setMaxLength(kDefaultLimit);
    // Leaves two pixels free on the left and right: a client 100 wide gives a field 96 wide.
    // WM_SIZE uses the same margins, and the two must agree.
    state->edit->setGeometry(w->ClientRectInWidget().adjusted(2, 0, -2, 0));
    if (w->style & ES_PASSWORD)
        state->edit->setEchoMode(QLineEdit::Password);
    state->edit->setFocusPolicy((w->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    state->edit->setText(ToQString(w->text));
    w->widget->setFocusProxy(state->edit);
    HWND handle = w->handle;
    // textEdited reports typing and other edits by the user but not setText, so WM_SETTEXT sends
    // no EN_CHANGE and a parent may set the text from its own handler without a loop.
    QObject::connect(state->edit, &QLineEdit::textEdited, state->edit, [handle] {
        Window* window = FromHandle(handle);
        if (window && window->parent)
            SendMessageA(window->parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), EN_CHANGE),
                         reinterpret_cast<LPARAM>(handle));
    });
    w->control = std::move(state);
}

} // namespace

LRESULT EditProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    if (message == WM_CREATE) {
        Create(w);
        return 0;
    }
    LineEdit* edit = EditOf(w);
    if (!edit)
        return DefWindowProcA(handle, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        edit->setGeometry(w->ClientRectInWidget().adjusted(2, 0, -2, 0));
        return 0;
    case WM_SETTEXT: {
        QString text = ToQString(reinterpret_cast<const char*>(lParam));
        // Cuts to the current limit first, then stores what the field really holds in w->text.
        edit->setText(text.left(edit->maxLength()));
        w->text = FromQString(edit->text());
        return TRUE;
    }
    case WM_GETTEXT: {
        // Typing changes only the Qt field, so its text is copied to w->text before the default
        // handler runs.
        w->text = FromQString(edit->text());
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    case WM_GETTEXTLENGTH:
        return edit->text().size();
    case WM_SETFONT: {
        QFont font;
        if (FontOfMessage(wParam, &font))
            edit->setFont(font);
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    case EM_LIMITTEXT: {
        // Zero asks for the largest limit, which the next line caps: 0 and 50000 both give 32767,
        // while 100 stays 100. Qt cuts text already longer than the new limit.
        int limit = wParam == 0 ? 0x7FFFFFFE : static_cast<int>(wParam);
        edit->setMaxLength(std::min(limit, 32767));
        return 0;
    }
    case EM_GETLIMITTEXT:
        return edit->maxLength();
    case EM_SETPASSWORDCHAR:
        // Only zero or non-zero matters here: the character passed is not used, and Qt picks the
        // mask it shows.
        edit->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
        return 0;
    case WM_ENABLE:
        edit->setEnabled(wParam != 0);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        ValidateWithoutPainting(handle);
        return 0;
    default:
        return DefWindowProcA(handle, message, wParam, lParam);
    }
}

} // namespace platform::controls
