// Message boxes: a small dialog of the layer with the text, an icon and OK.
#include "platform/qt/Accessibility.h"
#include "platform/qt/HostWidget.h"
#include "platform/qt/Input.h"
#include "platform/qt/MessageQueue.h"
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

std::mutex g_handlerMutex;
platform::testing::MessageBoxHandler g_handler;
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
    static std::map<int, HICON> cache;
    auto it = cache.find(which);
    if (it != cache.end())
        return it->second;
    QImage image = QApplication::style()->standardIcon(which).pixmap(32, 32).toImage();
    return cache[which] = CreateIconFromImage(image);
}

INT_PTR MessageBoxDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

int ShowBox(HWND ownerHandle, const char* text, const char* caption, UINT type)
{
    Window* owner = TopLevelOf(FromHandle(ownerHandle));
    HWND ownerTop = owner ? owner->handle : nullptr;
    QFont font("Arial");
    font.setPixelSize(12);
    QFontMetrics metrics(font);
    QString qtext = ToQString(text ? text : "");
    QRect textRect = metrics.boundingRect(QRect(0, 0, 420, 4000), Qt::TextWordWrap, qtext);
    HICON icon = StandardIcon(type);
    int iconSpace = icon ? 48 : 0;
    int textWidth = std::max(textRect.width(), 160);
    int clientWidth = 24 + iconSpace + textWidth + 24;
    int buttonWidth = 88;
    int clientHeight = 20 + std::max(textRect.height(), icon ? 32 : 0) + 20 + 28 + 14;

    HWND box = CreateWindowExA(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, "#32770", caption ? caption : "",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, static_cast<int>(0x80000000), static_cast<int>(0x80000000),
                               clientWidth, clientHeight, ownerTop, nullptr, nullptr, nullptr);
    Window* w = FromHandle(box);
    w->isDialog = true;
    MarkAsAlert(w);
    w->dlgProc = MessageBoxDialogProc;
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
    HWND ok = CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                              (clientWidth - buttonWidth) / 2, clientHeight - 14 - 28, buttonWidth, 28, box,
                              reinterpret_cast<HMENU>(static_cast<std::intptr_t>(IDOK)), nullptr, nullptr);
    SendMessageA(ok, WM_SETFONT, reinterpret_cast<WPARAM>(hfont), FALSE);

    bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
    if (ownerWasEnabled)
        EnableWindow(ownerTop, FALSE);
    ShowWindow(box, SW_SHOW);
    SetFocus(ok);
    g_open.push_back(box);
    INT_PTR result = RunModalLoop(box);
    g_open.erase(std::remove(g_open.begin(), g_open.end(), box), g_open.end());
    if (ownerWasEnabled && FromHandle(ownerTop))
        EnableWindow(ownerTop, TRUE);
    if (FromHandle(box))
        DestroyWindow(box);
    DeleteObject(hfont);
    return result > 0 ? static_cast<int>(result) : IDOK;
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
        handler = g_handler;
    }
    if (handler) {
        platform::testing::MessageBoxInfo info{owner, text ? text : "", caption ? caption : "Error", type, !IsUiThread()};
        if (int answer = handler(info))
            return answer;
    }
    int result = IDOK;
    RunOnUiThread([&] { result = ShowBox(owner, text, caption ? caption : "Error", type); });
    return result;
}
