/*
 * A window procedure stores incoming messages in a map keyed by window handle, and NotifyWindow
 * reads its own entry from there. Posted messages reach the procedure only when the event loop
 * runs, which is what WaitFor and Settle do.
 */
#include "tests/detect/NotifyWindow.h"

#include "platform/testing/Testing.h"

#include <map>

namespace detect_test {

namespace {

std::map<HWND, std::vector<PostedMessage>> g_received;

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keeps 0x0400 to 0x7FFF, leaving out system messages below and the WM_APP range above.
    if (message >= WM_USER && message < 0x8000) {
        g_received[window].push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

const char* ClassName()
{
    // The static initialiser registers the class once, however many windows are made.
    static const char* name = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "FwuNotifyWindow";
        RegisterClassA(&windowClass);
        return "FwuNotifyWindow";
    }();
    return name;
}

} // namespace

NotifyWindow::NotifyWindow()
{
    m_window = CreateWindowExA(0, ClassName(), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The member was built with a null window and can get the real handle only now.
    m_readiness = WindowReadiness(m_window);
}

NotifyWindow::~NotifyWindow()
{
    // Handles can be reused, so a leftover entry could show up in a later window.
    g_received.erase(m_window);
    DestroyWindow(m_window);
}

std::vector<PostedMessage> NotifyWindow::Received() const
{
    auto found = g_received.find(m_window);
    return found == g_received.end() ? std::vector<PostedMessage>{} : found->second;
}

int NotifyWindow::Count(UINT message) const
{
    int count = 0;
    for (const PostedMessage& m : Received())
        count += m.message == message;
    return count;
}

void NotifyWindow::Clear()
{
    g_received.erase(m_window);
}

// Messages already recorded count too; call Clear first to wait for new ones.
bool NotifyWindow::WaitFor(UINT message, int count, int timeoutMs) const
{
    return platform::testing::WaitUntil([&] { return Count(message) >= count; }, timeoutMs);
}

void NotifyWindow::Settle(int ms)
{
    platform::testing::ProcessEventsFor(ms);
}

} // namespace detect_test
