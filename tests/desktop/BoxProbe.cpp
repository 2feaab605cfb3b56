// A shaped owner window and one message box or popup over it, for the
// desktop tests to work with the mouse and keyboard of a real display.
//   desktop-probe box TYPE   shows a box of MB_ type TYPE, prints "answer N"
//   desktop-probe popup      shows a bordered popup owned by the window
//   desktop-probe drag       the owner moves with the mouse held down on it,
//                            as the wizard does when dragged by its skin
// The owner is magenta with rounded corners; a click on it prints
// "owner-click", so a test sees whether the window behind a box takes input.
#include "platform/Startup.h"
#include "platform/win32/gdi.h"
#include "platform/win32/user.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool g_dragByBody = false;

constexpr COLORREF kOwnerColour = RGB(255, 0, 255);
constexpr COLORREF kPopupColour = RGB(0, 200, 0);

void Say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

LRESULT Fill(HWND window, WPARAM dc, COLORREF colour)
{
    RECT r;
    GetClientRect(window, &r);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(reinterpret_cast<HDC>(dc), &r, brush);
    DeleteObject(brush);
    return TRUE;
}

LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        return Fill(window, wParam, kOwnerColour);
    case WM_LBUTTONDOWN:
        Say("owner-click");
        if (g_dragByBody)
            PostMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

LRESULT PopupProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND)
        return Fill(window, wParam, kPopupColour);
    return DefWindowProcA(window, message, wParam, lParam);
}

void Register(const char* name, WNDPROC proc)
{
    WNDCLASSA c{};
    c.lpfnWndProc = proc;
    c.lpszClassName = name;
    RegisterClassA(&c);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "box") == 0 && argc < 3)) {
        std::fprintf(stderr, "usage: desktop-probe box TYPE | popup | drag\n");
        return 2;
    }
    platform::StartApplication(argc, argv);
    g_dragByBody = std::strcmp(argv[1], "drag") == 0;
    Register("ProbeOwner", OwnerProc);
    Register("ProbePopup", PopupProc);
    constexpr int kWidth = 600;
    constexpr int kHeight = 420;
    HWND owner = CreateWindowExA(0, "ProbeOwner", "probe owner", WS_POPUP, 200, 150, kWidth, kHeight, nullptr,
                                 nullptr, nullptr, nullptr);
    SetWindowRgn(owner, CreateRoundRectRgn(0, 0, kWidth, kHeight, 40, 40), TRUE);
    ShowWindow(owner, SW_SHOW);
    if (std::strcmp(argv[1], "box") == 0) {
        UINT type = static_cast<UINT>(std::strtoul(argv[2], nullptr, 0));
        QTimer::singleShot(300, [owner, type] {
            int answer = MessageBoxA(owner, "Probe text of the box.", "Probe box", type | MB_ICONWARNING);
            std::printf("answer %d\n", answer);
            std::fflush(stdout);
            QApplication::exit(0);
        });
    } else if (std::strcmp(argv[1], "popup") == 0) {
        QTimer::singleShot(300, [owner] {
            HWND popup = CreateWindowExA(0, "ProbePopup", "probe popup", WS_POPUP | WS_BORDER,
                                         static_cast<int>(0x80000000), static_cast<int>(0x80000000), 150, 60, owner,
                                         nullptr, nullptr, nullptr);
            ShowWindow(popup, SW_SHOW);
            Say("popup-shown");
        });
    }
    return QApplication::exec();
}
