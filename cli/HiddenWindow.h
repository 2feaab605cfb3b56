// A window that is never shown, owning the timers, socket notifications and
// posted messages of the procedures the program runs. Its messages go to one
// handler; what the handler does not take gets the default processing.
#pragma once

#include "platform/afxwin.h"

#include <functional>

class HiddenWindow : public CWnd {
public:
    // True when the handler took the message.
    using Handler = std::function<bool(UINT message, WPARAM wParam, LPARAM lParam)>;

    HiddenWindow();
    ~HiddenWindow() override;
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    void SetHandler(Handler handler) { m_handler = std::move(handler); }
    HWND Handle() const { return m_hWnd; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    Handler m_handler;
};
