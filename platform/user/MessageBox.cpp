// Message boxes: a small dialog of the layer with the text, an icon and the
// buttons of the box's type.
#include "platform/qt/Accessibility.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/Input.h"
#include "platform/qt/MessageQueue.h"
#include "platform/qt/Placement.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Icons.h"
#include "platform/user/MessageBoxSeam.h"
#include "platform/user/WindowHooks.h"
#include "platform/win32/gdi.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <mutex>
#include <vector>

using namespace platform;

namespace {

constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 20;

// Guards the handler, which is read on whatever thread calls MessageBoxA.
std::mutex g_handlerMutex;
platform::testing::MessageBoxHandler g_handler;
// Changed only in ShowBox, which MessageBoxA runs on the UI thread.
std::vector<HWND> g_open;

HICON StandardIcon(UINT type)
{
    QStyle::StandardPixmap which;
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case MB_ICONQUESTION:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    case MB_ICONEXCLAMATION:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case MB_ICONASTERISK:
        which = QStyle::SP_MessageBoxInformation;
        break;
    default:
        return nullptr;
    }
    // Each kind of icon is made once and then shared by later boxes. A failed creation is cached
    // too, as null, and the box then has no icon.
    static std::map<int, HICON> cache;
    auto it = cache.find(which);
    if (it != cache.end())
        return it->second;
    QImage image = QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
    return cache[which] = CreateIconFromImage(image);
}

// The id serves both as the control's id and as the value MessageBoxA returns.
struct BoxButton {
    int id;
    const char* text;
};

// The buttons of each box type, left to right; the first is the default.
std::vector<BoxButton> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL:
        return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL:
        return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    // Covers MB_OK and any type value not listed above.
    default:
        return {{IDOK, "OK"}};
    }
}

bool HasButton(UINT type, int id)
{
    for (const BoxButton& b : ButtonsOf(type))
        if (b.id == id)
            return true;
    return false;
}

// The answer to Escape and to the close box: Cancel where the type has one,
// OK for a box with OK alone, none otherwise (the box stays up).
int CancelAnswer(UINT type)
{
    if (HasButton(type, IDCANCEL))
        return IDCANCEL;
    return (type & MB_TYPEMASK) == MB_OK ? IDOK : 0;
}

// Clicks, Enter and Escape all arrive as WM_COMMAND. Everything else is left to DialogProc, which
// turns the close box into an IDCANCEL command that comes back here.
INT_PTR MessageBoxDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND)
        return FALSE;
    auto type = static_cast<UINT>(GetWindowLongPtrA(dialog, GWL_USERDATA));
    int id = LOWORD(wParam);
    int answer = 0;
    // Tested first because IDCANCEL also comes from boxes without a Cancel button. An MB_OK box
    // then answers IDOK; an MB_YESNO box gets 0 and stays open.
    if (id == IDCANCEL)
        answer = CancelAnswer(type);
    else if (HasButton(type, id))
        answer = id;
    else if (id == IDOK)
        answer = ButtonsOf(type).front().id; // Return with the focus elsewhere: the default button
    if (answer)
        EndDialog(dialog, answer);
    return TRUE;
}

int ShowBox(HWND ownerHandle, const char* text, const char* caption, UINT type)
{
    // A control given as owner is replaced by its top-level window, the one that is disabled while
    // the box is up.
    Window* owner = TopLevelOf(FromHandle(ownerHandle));
    HWND ownerTop = owner ? owner->handle : nullptr;
    QFont font("Arial");
    font.setPixelSize(12);
    QFontMetrics metrics(font);
    QString qtext = ToQString(text ? text : "");
    // Text wraps at 420 pixels; the large height only leaves room to measure, and just the
    // resulting size is used.
    QRect textRect = metrics.boundingRect(QRect(0, 0, 420, 4000), Qt::TextWordWrap, qtext);
    HICON icon = StandardIcon(type);
    std::vector<BoxButton> buttons = ButtonsOf(type);
    constexpr int buttonWidth = 88;
    constexpr int buttonGap = 8;
    // There is one gap fewer than there are buttons: three take 3 * 96 - 8 = 280 pixels.
    int buttonsWidth = static_cast<int>(buttons.size()) * (buttonWidth + buttonGap) - buttonGap;
    int iconSpace = icon ? 48 : 0;
    // The button row may also run beneath the icon, so the text column needs only the rest: three
    // buttons beside an icon ask for 280 - 48 = 232 pixels.
    int textWidth = std::max({textRect.width(), 160, buttonsWidth - iconSpace});
    int clientWidth = 24 + iconSpace + textWidth + 24;
    // From the top: margin, the taller of text and icon, gap, button, margin. One short line
    // beside an icon gives 20 + 32 + 20 + 28 + 14 = 114.
    int clientHeight = 20 + std::max(textRect.height(), icon ? 32 : 0) + 20 + 28 + 14;

    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, "#32770", caption ? caption : "",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, static_cast<int>(0x80000000), static_cast<int>(0x80000000),
                               clientWidth, clientHeight, ownerTop, nullptr, nullptr, nullptr);
    Window* w = FromHandle(box);
    w->isDialog = true;
    MarkAsAlert(w);
    w->dlgProc = MessageBoxDialogProc;
    // Must be stored before the loop starts, since MessageBoxDialogProc reads the type from here
    // to judge each command.
    SetWindowLongPtrA(box, GWL_USERDATA, static_cast<LONG_PTR>(type));
    LOGFONTA logFont{};
    logFont.lfHeight = -12;
    logFont.lfWeight = 400;
    std::snprintf(logFont.lfFaceName, sizeof(logFont.lfFaceName), "%s", "Arial");
    HFONT hfont = CreateFontIndirectA(&logFont);
    if (icon) {
        HWND iconStatic = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE | SS_ICON, 24, 20, 32, 32, box,
                                          reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kIconId)), nullptr, nullptr);
        SendMessageA(iconStatic, STM_SETIMAGE, 1, reinterpret_cast<LPARAM>(icon));
    }
    HWND label = CreateWindowExA(0, "Static", text ? text : "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                 24 + iconSpace, 20, textWidth + 4, textRect.height() + 4, box,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kTextId)), nullptr, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);
    HWND first = nullptr;
    // Centres the row. A short text without an icon makes the client 208 wide, so a lone OK button
    // starts at (208 - 88) / 2 = 60.
    int x = (clientWidth - buttonsWidth) / 2;
    for (const BoxButton& b : buttons) {
        // While no button exists yet, the one being made is the default; it also gets the initial
        // focus below.
        DWORD kind = first ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON;
        HWND button = CreateWindowExA(0, "Button", b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | kind, x,
                                      clientHeight - 14 - 28, buttonWidth, 28, box,
                                      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(b.id)), nullptr, nullptr);
        SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);
        if (!first)
            first = button;
        x += buttonWidth + buttonGap;
    }

    // Disabling the owner leaves the box itself enabled (EnableWindow keeps
    // owned windows apart), so only what lies behind the box is shut off.
    HWND focusBefore = GetFocus();
    // Remembered so that an owner already disabled, for example by an outer box, stays disabled
    // when this one closes.
    bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled)
        EnableWindow(ownerTop, FALSE);
    ShowWindow(box, SW_SHOW);
    SetFocus(first);
    // A popup placed against its owner never gets the keyboard focus from the
    // compositor: the box takes the program's keys while it is up.
    bool grabsKeys = IsPlacedAgainstOwner(w);
    if (grabsKeys)
        w->widget->grabKeyboard();
    // Listed only while its loop runs. Boxes opened from inside that loop are appended behind it.
    g_open.push_back(box);
    INT_PTR result = RunModalLoop(box);
    g_open.erase(std::remove(g_open.begin(), g_open.end(), box), g_open.end());
    // If the box was destroyed during the loop, its record is gone as well, so the handle is
    // checked before the record is touched.
    if (grabsKeys && FromHandle(box))
        w->widget->releaseKeyboard();
    // The owner is enabled before the box is destroyed, so it can take the activation when the box
    // goes.
    if (ownerWasEnabled && FromHandle(ownerTop))
        EnableWindow(ownerTop, TRUE);
    if (FromHandle(box))
        DestroyWindow(box);
    // The control that had the focus gets it back, as the keyboard left it.
    if (focusBefore && IsWindow(focusBefore) && IsWindowVisible(focusBefore))
        SetFocus(focusBefore);
    // Deleted last, because the label and buttons refer to this font until the box is destroyed.
    DeleteObject(hfont);
    // A result of 0 or less means the box went away without an answer. The caller still gets a
    // button id: the type's cancel answer or, failing that, the first button.
    return result > 0 ? static_cast<int>(result) : CancelAnswer(type) ? CancelAnswer(type) : buttons.front().id;
}

} // namespace

void platform::testing::SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(g_handlerMutex);
    g_handler = std::move(handler);
}

std::vector<HWND> platform::testing::OpenMessageBoxes() { return g_open; }

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    platform::testing::MessageBoxHandler handler;
    {
        std::lock_guard lock(g_handlerMutex);
        // Copied under the lock and called outside it, so a handler may replace itself or open
        // another box without deadlock.
        handler = g_handler;
    }
    if (handler) {
        // The handler runs on the calling thread, and the last field tells it whether that is a
        // worker.
        platform::testing::MessageBoxInfo info{owner, text ? text : "", caption ? caption : "Error", type, !IsUiThread()};
        if (int answer = handler(info))
            return answer;
    }
    int result = IDOK;
    // The lambda writes to this frame by reference, so this relies on RunOnUiThread returning only
    // after the box is closed. A worker thread waits here that long.
    RunOnUiThread([&] { result = ShowBox(owner, text, caption ? caption : "Error", type); });
    return result;
}
