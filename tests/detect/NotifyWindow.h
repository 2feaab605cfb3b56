// A plain window that records the messages posted to it, standing in for a
// detecting page in socket tests.
#pragma once

#include "detect/ReadReadiness.h"
#include "platform/win32/user.h"

#include <vector>

namespace detect_test {

struct PostedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Read readiness as a page has it: the sockets library posts to a window.
class WindowReadiness : public ReadReadiness {
public:
    explicit WindowReadiness(HWND window = nullptr) : m_window(window) {}
    int WatchReadable(SOCKET s, UINT notifyMessage) override
    {
        return WSAAsyncSelect(s, m_window, notifyMessage, FD_READ);
    }
    void ReadTried(SOCKET) override {}
    void StopWatching(SOCKET) override {}

private:
    HWND m_window;
};

class NotifyWindow {
public:
    NotifyWindow();
    ~NotifyWindow();
    NotifyWindow(const NotifyWindow&) = delete;
    NotifyWindow& operator=(const NotifyWindow&) = delete;

    HWND Handle() const { return m_window; }
    // The endpoints' readiness, posted to this window.
    ReadReadiness& Readiness() { return m_readiness; }
    // Messages in WM_USER's range received so far, oldest first.
    std::vector<PostedMessage> Received() const;
    int Count(UINT message) const;
    void Clear();
    // Runs the event loop until `count` messages of that number have come,
    // or the timeout passes; true when they came.
    bool WaitFor(UINT message, int count, int timeoutMs = 2000) const;
    // Runs the event loop for a while so that stray messages would arrive.
    static void Settle(int ms = 150);

private:
    HWND m_window = nullptr;
    WindowReadiness m_readiness;
};

} // namespace detect_test
