// The drop-down list combo box: a QComboBox; the window's height is that of
// the closed box, the template height only sizes the dropped list.
#include "platform/controls/Controls.h"
#include "platform/controls/EmbeddedColors.h"
#include "platform/gdi/PainterDC.h"
#include "platform/qt/HostWidget.h"
#include "platform/win32/gdi.h"

#include <QComboBox>
#include <QPaintEvent>

#include <algorithm>
#include <cstring>

namespace platform::controls {
namespace {

using Combo = ParentColored<QComboBox>;

// The combo widget is a Qt child of the window's host widget, which owns and deletes it; this is a
// plain pointer to it.
class ComboState : public ControlState {
public:
    Combo* combo = nullptr;
    int listHeight = 0;
};

// Null until WM_CREATE has run, and the procedure then leaves messages to the default handler.
ComboState* StateOf(Window* w) { return w->control ? static_cast<ComboState*>(w->control.get()) : nullptr; }

// The 10 extra pixels leave room around the text: a font 13 pixels high gives a closed box of 23.
int ClosedHeight(const QFont& font) { return QFontMetrics(font).height() + 10; }

void Layout(Window* w)
{
    ComboState* s = StateOf(w);
    if (!s)
        return;
    QRect client = w->ClientRectInWidget();
    s->combo->setGeometry(client);
}

void Create(Window* w)
{
    auto state = std::make_unique<ComboState>();
    state->combo = new Combo(w->handle, w->widget);
    // The two low style bits hold the kind of box: 1 and 2 get an editable field, while 0 and
    // CBS_DROPDOWNLIST (3) do not.
    state->combo->setEditable((w->style & 0x3) != CBS_DROPDOWNLIST && (w->style & 0x3) != 0);
    state->combo->setFocusPolicy((w->style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    state->listHeight = w->widget->height();
    // Focus given to the host widget must land on the inner combo, which handles the keys.
    w->widget->setFocusProxy(state->combo);
    HWND handle = w->handle;
    // activated is emitted for a choice by the user, not for setCurrentIndex, so CB_SETCURSEL and
    // CB_ADDSTRING notify nobody. The handle is captured instead of w and looked up again at each
    // signal, so no stored Window pointer is relied on.
    QObject::connect(state->combo, QOverload<int>::of(&QComboBox::activated), state->combo, [handle](int) {
        Window* window = FromHandle(handle);
        if (window && window->parent)
            SendMessageA(window->parent->handle, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(handle));
    });
    // Must precede the Layout call below, which finds the combo through w->control and does
    // nothing without it.
    w->control = std::move(state);
    // An item of a dialog's template is sized by the font it is sent next,
    // which sizes it again to the same height: the toolkit's default font,
    // never shown in it, is then not loaded just to be measured.
    QFont font = w->widget->font();
    if (w->parent && w->parent->templateItemFont)
        FontOfMessage(reinterpret_cast<WPARAM>(w->parent->templateItemFont), &font);
    w->widget->resize(w->widget->width(), ClosedHeight(font));
    Layout(w);
}

std::string ItemText(ComboState* s, int index) { return FromQString(s->combo->itemText(index)); }

} // namespace

LRESULT ComboBoxProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* w = FromHandle(handle);
    if (!w)
        return 0;
    if (message == WM_CREATE) {
        Create(w);
        return 0;
    }
    ComboState* s = StateOf(w);
    if (!s)
        return DefWindowProcA(handle, message, wParam, lParam);
    switch (message) {
    case WM_SIZE:
        Layout(w);
        return 0;
    case WM_SETFONT: {
        QFont font;
        if (FontOfMessage(wParam, &font)) {
            s->combo->setFont(font);
            w->widget->resize(w->widget->width(), ClosedHeight(font));
        }
        return DefWindowProcA(handle, message, wParam, lParam);
    }
    case CB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        QString item = ToQString(text ? text : "");
        int index = s->combo->count();
        // Finds the first item that sorts after the new one, ignoring case. Equal items keep their
        // order of arrival: adding "Pear" to "apple", "pear" gives index 2.
        if (w->style & CBS_SORT) {
            index = 0;
            while (index < s->combo->count() && s->combo->itemText(index).compare(item, Qt::CaseInsensitive) <= 0)
                ++index;
        }
        // Read before the insertion, because Qt selects the first item put into an empty combo.
        // With item 1 selected, inserting at 0 moves the selection to 2, while inserting at 3
        // leaves it at 1.
        int current = s->combo->currentIndex();
        s->combo->insertItem(index, item);
        // Adding items never changes the selection: a fresh list has none.
        s->combo->setCurrentIndex(current < 0 ? -1 : (index <= current ? current + 1 : current));
        return index;
    }
    case CB_GETCOUNT:
        return s->combo->count();
    case CB_SETCURSEL: {
        // A wParam of -1 arrives as a huge unsigned value and the casts bring it back to -1. That
        // clears the selection and still answers CB_ERR, as any index out of range does.
        int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
        if (index < 0 || index >= s->combo->count()) {
            s->combo->setCurrentIndex(-1);
            return CB_ERR;
        }
        s->combo->setCurrentIndex(index);
        return index;
    }
    case CB_GETCURSEL:
        return s->combo->currentIndex() < 0 ? CB_ERR : s->combo->currentIndex();
    // Counts the bytes of the converted text without the closing NUL, so a caller needs one byte
    // more for CB_GETLBTEXT.
    case CB_GETLBTEXTLEN: {
        int index = static_cast<int>(wParam);
        return index < 0 || index >= s->combo->count() ? CB_ERR : static_cast<LRESULT>(ItemText(s, index).size());
    }
    case CB_GETLBTEXT: {
        int index = static_cast<int>(wParam);
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (index < 0 || index >= s->combo->count() || !buffer)
            return CB_ERR;
        std::string text = ItemText(s, index);
        // Copies the closing NUL as well. The message carries no buffer size, so the caller must
        // have made room using CB_GETLBTEXTLEN.
        std::memcpy(buffer, text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    case WM_GETTEXT:
        // The selection lives in the combo, so w->text is brought up to date before the default
        // handler runs; with nothing selected it becomes empty.
        w->text = s->combo->currentIndex() < 0 ? std::string() : ItemText(s, s->combo->currentIndex());
        return DefWindowProcA(handle, message, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return s->combo->currentIndex() < 0 ? 0 : static_cast<LRESULT>(ItemText(s, s->combo->currentIndex()).size());
    case WM_ENABLE:
        s->combo->setEnabled(wParam != 0);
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
