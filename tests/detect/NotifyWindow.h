// A plain window that records the messages posted to it, standing in for a
// detecting page in socket tests.
#pragma once

#include "platform/win32/user.h"

#include <vector>

namespace detect_test {

struct PostedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class NotifyWindow {
public:
    NotifyWindow();
    ~NotifyWindow();
    NotifyWindow(const NotifyWindow&) = delete;
    NotifyWindow& operator=(const NotifyWindow&) = delete;

    HWND Handle() const { return m_window; }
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
};

} // namespace detect_test
