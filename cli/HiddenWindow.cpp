#include "cli/HiddenWindow.h"

namespace {

const char* WindowClass()
{
    static const char* name = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "FwuHiddenOwner";
        RegisterClassA(&windowClass);
        return "FwuHiddenOwner";
    }();
    return name;
}

} // namespace

HiddenWindow::HiddenWindow()
{
    // WS_POPUP without WS_VISIBLE: a top-level window nobody ever sees.
    HWND window = CreateWindowExA(0, WindowClass(), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (window)
        SubclassWindow(window);
}

HiddenWindow::~HiddenWindow()
{
    m_handler = nullptr;
    if (m_hWnd)
        ::DestroyWindow(Detach());
}

LRESULT HiddenWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_handler && m_handler(message, wParam, lParam))
        return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}
