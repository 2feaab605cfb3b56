// The detection procedure as a detecting page runs it: on the page's window
// timers and its socket messages (the endpoints notify the page's window
// with WSAAsyncSelect), and with what the page shows of it: the firmware
// version on the version label, the boxes ("Communication Error!..." owned by
// the page, "Please retry this programme again!" from the application) and
// UpgradeContext.actionDone, which closes the busy popup, at every end of
// the search and of the set exchange.
//
// The page routes its messages to it as to the procedure itself:
//   WM_TIMER         -> OnTimer(id)
//   WM_DETECT_NOTIFY -> OnDiscoveryReply(wParam, lParam)
//   WM_SET_NOTIFY    -> OnSetReply(wParam, lParam)
#pragma once

#include "detect/DetectionObserver.h"
#include "detect/DetectionProcedure.h"
#include "detect/ReadReadiness.h"
#include "platform/afxwin.h"

#include <cstdint>

class CSkinLabel;

// What the firmware information page shows when the router answers; the
// language-pack page shows nothing.
struct PageDetectionScreen {
    // Shows the firmware version ("1.00.0%d").
    CSkinLabel* versionLabel = nullptr;
    // Receives the router's firmware build.
    std::int32_t* firmwareBuild = nullptr;
};

// The page's window as the procedure's host.
class WindowDetectionHost : public DetectionHost {
public:
    explicit WindowDetectionHost(CWnd& window) : m_window(window) {}
    bool IsRunning() const override { return m_window.GetSafeHwnd() != nullptr; }
    void SetTimer(UINT_PTR timerId, UINT periodMs) override { m_window.SetTimer(timerId, periodMs, nullptr); }
    void KillTimer(UINT_PTR timerId) override { m_window.KillTimer(timerId); }
    int WatchReadable(SOCKET s, UINT notifyMessage) override
    {
        return WSAAsyncSelect(s, m_window.GetSafeHwnd(), notifyMessage, FD_READ);
    }
    // The sockets library re-arms on every read and stops at the close.
    void ReadTried(SOCKET) override {}
    void StopWatching(SOCKET) override {}

private:
    CWnd& m_window;
};

class PageDetectionObserver : public DetectionObserver {
public:
    PageDetectionObserver(CWnd& page, const PageDetectionScreen& screen) : m_page(page), m_screen(screen) {}
    void OnSearchEnded() override;
    void OnRouterFound(const DeviceRecord& record, const DeviceInfo& info) override;
    void OnSetExchange(SetExchangeResult result) override;
    void OnCommunicationError() override;

private:
    CWnd& m_page;
    PageDetectionScreen m_screen;
};

// Host and observer first, so that the procedure is made with both in place.
class PageDetection : private WindowDetectionHost, private PageDetectionObserver, public DetectionProcedure {
public:
    PageDetection(CWnd& page, const DetectionParameters& parameters, const PageDetectionScreen& screen = {})
        : WindowDetectionHost(page), PageDetectionObserver(page, screen),
          DetectionProcedure(static_cast<WindowDetectionHost&>(*this), static_cast<PageDetectionObserver&>(*this),
                             parameters)
    {
    }
};

// The language-pack page's parameters: everything lives in UpgradeContext
// (detectionPhase, languageIndex, deviceAddress, deviceId, and the address
// typed on the login page, deviceIpText), and failures to start end the
// search so that the busy popup closes.
DetectionParameters LanguagePackDetection();
